// The worksheet's QR codes read from paper: a class of 30, its worksheet made
// by the native tpm-calc and on the teacher's page (the same bytes), printed
// by Chromium to PDF, each page rendered to an image and its QR code read by
// zbarimg; every link opens that student's shift on the check page served
// from 127.0.0.1.

import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import { REPOSITORY, WIDE, startSite } from "./fixture.mjs";

const NATIVE = process.env.TPM_CALC ?? path.join(REPOSITORY, "build/cli/tpm-calc");
const STUDENTS = 30;

let site;
let work;
let list;
before(async () => {
  if (!fs.existsSync(NATIVE)) throw new Error(`no native tpm-calc at ${NATIVE}`);
  site = await startSite();
  work = fs.mkdtempSync(path.join(os.tmpdir(), "tpm-worksheet-qr-"));
  list = path.join(work, "studenti.csv");
  const names = ["Šárka Veselá", "Čeněk Šťastný", "Řehoř Žák", "Žofie Čížková", "Ondřej Úlehla"];
  const rows = Array.from({ length: STUDENTS }, (_, i) => `${names[i % names.length]};A24${String(i + 1).padStart(3, "0")}`);
  fs.writeFileSync(list, `Jméno a příjmení;Osobní číslo\n${rows.join("\n")}\n`);
});
after(async () => {
  await site.stop();
  fs.rmSync(work, { recursive: true, force: true });
});

function native(args) {
  const run = spawnSync(NATIVE, ["--separator", ",", ...args], { env: { PATH: process.env.PATH, LANG: "C.UTF-8" } });
  assert.equal(run.status, 0, run.stderr.toString());
  return run.stdout.toString();
}

// Each student's code and twelve entry texts, in the list's order.
function classShifts() {
  const [header, ...rows] = native(["--class", list, "--seed", "7"]).trim().split("\n").map((line) => line.split(";"));
  assert.equal(header[1], "Kód");
  return rows.map((row) => ({ code: row[1] }));
}

// Whether a page image (PGM, 150 dpi) has ink in the band from `from` to
// `to` millimetres above its foot.
function inkInBand(file, from, to) {
  const data = fs.readFileSync(file);
  const [magic, width, height, depth] = data.toString("latin1", 0, 64).split(/\s+/, 4);
  assert.equal(magic, "P5");
  const start = data.indexOf(Buffer.from(`${depth}\n`), magic.length) + depth.length + 1;
  const row = (mm) => Number(height) - Math.round((mm / 25.4) * 150);
  for (let y = row(to); y < row(from); ++y) {
    for (let x = 0; x < Number(width); ++x) if (data[start + y * Number(width) + x] < 200) return true;
  }
  return false;
}

// The links of the QR codes of an HTML page, page by page as Chromium prints
// it; no page has ink just above its bottom margin (10 mm), where the top of
// the next page's first line would show.
async function printedLinks(html, name) {
  const file = path.join(work, `${name}.html`);
  fs.writeFileSync(file, html);
  const page = await (await site.newContext()).newPage();
  await page.goto(pathToFileURL(file).href);
  const pdf = path.join(work, `${name}.pdf`);
  await page.pdf({ path: pdf, preferCSSPageSize: true });
  await page.context().close();
  execFileSync("pdftoppm", ["-r", "150", "-gray", pdf, path.join(work, name)]);
  const images = fs.readdirSync(work).filter((f) => f.startsWith(`${name}-`) && f.endsWith(".pgm")).sort();
  for (const image of images) assert.equal(inkInBand(path.join(work, image), 9.5, 12), false, `${image}: ink at its foot`);
  return images.map((image) => {
    const read = spawnSync("zbarimg", ["--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", path.join(work, image)]);
    return read.stdout.toString().trim().split("\n").filter(Boolean);
  });
}

// Opens each link in Chromium and gives the code the check page loaded and its twelve fields.
async function openedShifts(links) {
  const page = await (await site.newContext({ viewport: WIDE, locale: "cs-CZ" })).newPage();
  const opened = [];
  for (const link of links) {
    await page.goto(link);
    await page.waitForSelector("body[data-ready]", { state: "attached" });
    opened.push({
      status: await page.textContent("#status"),
      texts: await page.$$eval("#inputs input", (fields) => fields.map((field) => field.value)),
    });
  }
  await page.context().close();
  return opened;
}

// The twelve entry texts each student's page prints, page by page.
function printedEntries(html) {
  return html.split('<div class="page student">').slice(1)
    .map((page) => [...page.matchAll(/<td class="entry">([^<]*)<\/td>/g)].map((match) => match[1]));
}

test("every QR code of a class's worksheet, native and from the teacher's page, opens that student's shift", async () => {
  const shifts = classShifts();
  assert.equal(shifts.length, STUDENTS);
  const address = `${site.server.url}kontrola.html`;
  const sheet = path.join(work, "listy.html");
  native(["--class", list, "--seed", "7", "--site", address, "--worksheet", sheet]);
  const nativeSheet = fs.readFileSync(sheet, "utf8");

  // The teacher's page: its site field holds its own address; the same page.
  const page = await (await site.newContext({ viewport: WIDE, locale: "cs-CZ" })).newPage();
  await page.goto(`${site.server.url}ucitel.html`);
  assert.equal(await page.inputValue("#site"), address);
  await page.setInputFiles("#file", list);
  await page.waitForFunction(() => document.getElementById("file-chosen").textContent.startsWith("Vybráno"));
  await page.check("#class-list");
  await page.fill("#separator", ",");
  await page.fill("#seed", "7");
  await page.check('input[name="what"][value="worksheet"]');
  await page.click("#make");
  await page.waitForFunction(() => !/^(Pracuji|Zatím)/.test(document.getElementById("status").textContent));
  assert.match(await page.textContent("#status"), /^Pracovní list je hotový/, await page.textContent("#notes"));
  const pageSheet = await page.$eval("#preview", (frame) => frame.srcdoc);
  await page.context().close();
  assert.equal(pageSheet, nativeSheet, "the teacher's page makes the native worksheet");

  for (const [name, html] of [["native", nativeSheet], ["teacher", pageSheet]]) {
    const links = await printedLinks(html, name);
    assert.equal(links.length, STUDENTS, `${name}: a page per student`);
    links.forEach((onPage, i) => assert.deepEqual(onPage, [`${address}?kod=${shifts[i].code}`], `${name}: page ${i + 1}`));
    if (name === "teacher") continue;  // the same links: opened once
    const opened = await openedShifts(links.map((onPage) => onPage[0]));
    opened.forEach(({ status, texts }, i) => {
      assert.match(status, new RegExp(`^Směna varianty ${shifts[i].code} je načtená`), `student ${i + 1}`);
      assert.deepEqual(texts, printedEntries(nativeSheet)[i], `student ${i + 1}`);
    });
  }
});

// The class's key as Chromium lays it out for print: every column head
// within its column, the name column headed as the list heads it, no unit
// said twice.
test("the key's heads stay within their columns", async () => {
  const key = path.join(work, "klic.html");
  native(["--class", list, "--seed", "7", "--key", key]);
  const html = fs.readFileSync(key, "utf8");
  assert.match(html, /<thead><tr><th>Jméno<\/th><th class="code">Kód varianty<\/th>/);
  assert.match(html, /<th>Čistá produkce za směnu v Kč<\/th>/);
  const page = await (await site.newContext()).newPage();
  await page.goto(pathToFileURL(key).href);
  await page.emulateMedia({ media: "print" });
  await page.setViewportSize({ width: 1046, height: 720 });  // A4 landscape less the margins, at 96 dpi
  const overflowing = await page.$$eval("th", (heads) => heads
    .filter((head) => head.scrollWidth > head.clientWidth + 1).map((head) => head.textContent));
  await page.context().close();
  assert.deepEqual(overflowing, []);
});
