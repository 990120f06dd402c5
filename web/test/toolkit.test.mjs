// The teacher's page in Chromium: a dropped Windows-1250 file made into a key
// and a worksheet equal to the native program's, printed to as many pages;
// a class list made into a Moodle quiz and a key; downloads; failures told; keyboard, screen reader (axe-core) and phone;
// from disk, and without a network once used; the calculator page left as
// it was.

import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import { PHONE, REPOSITORY, SITE, WIDE, startSite, untilServiceWorkerControls } from "./fixture.mjs";

const NATIVE = process.env.TPM_CALC ?? path.join(REPOSITORY, "build/cli/tpm-calc");
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const CP1250 = path.join(REPOSITORY, "cli/fixtures/teacher/jednotky_strednik_cp1250.csv");

let site;
let work;
before(async () => {
  if (!fs.existsSync(NATIVE)) throw new Error(`no native tpm-calc at ${NATIVE}`);
  site = await startSite();
  work = fs.mkdtempSync(path.join(os.tmpdir(), "tpm-toolkit-"));
});
after(async () => {
  await site.stop();
  fs.rmSync(work, { recursive: true, force: true });
});

async function teacherPage({ viewport = WIDE, serviceWorkers = "block" } = {}) {
  const context = await site.newContext({ viewport, locale: "cs-CZ", serviceWorkers, acceptDownloads: true });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(`${site.server.url}ucitel.html`);
  return page;
}

// Drops `file` on the drop zone, as a file dragged from the desktop.
async function dropFile(page, file) {
  const transfer = await page.evaluateHandle(({ name, bytes }) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], name, { type: "text/csv" }));
    return data;
  }, { name: path.basename(file), bytes: [...fs.readFileSync(file)] });
  await page.dispatchEvent("#drop-zone", "drop", { dataTransfer: transfer });
  await page.waitForFunction(() => document.getElementById("file-chosen").textContent.startsWith("Vybráno"));
}

// Chooses what to make, presses "Vytvořit" and waits for the outcome line.
async function make(page, what) {
  await page.check(`input[name="what"][value="${what}"]`);
  await page.click("#make");
  await page.waitForFunction(() => !/^(Pracuji|Zatím)/.test(document.getElementById("status").textContent));
  return page.textContent("#status");
}

function nativePage(option, input, name) {
  const run = spawnSync(NATIVE, ["--separator", ",", option, path.join(work, name), input],
    { env: { PATH: process.env.PATH, LANG: "C.UTF-8" } });
  assert.equal(run.status, 0, run.stderr.toString());
  return fs.readFileSync(path.join(work, name));
}

// The pages Chromium prints of an HTML document, in the page size it asks for.
async function printedPages(html, name) {
  const page = await (await site.newContext()).newPage();
  const file = path.join(work, name);
  fs.writeFileSync(file, html);
  await page.goto(pathToFileURL(file).href);
  const pdf = path.join(work, `${name}.pdf`);
  await page.pdf({ path: pdf, preferCSSPageSize: true });
  await page.context().close();
  return Number(/^Pages:\s+(\d+)/m.exec(execFileSync("pdfinfo", [pdf]).toString())[1]);
}

// The form is made from tpm-calc's option table: every named choice offered
// with a Czech caption, the numbers' largest values, and nothing else.
test("the form offers what tpm-calc's options take, each choice captioned", async () => {
  const options = JSON.parse(fs.readFileSync(path.join(REPOSITORY, "build-web/core/web/tpm-calc-options.json"), "utf8"));
  const page = await teacherPage();
  const offered = (id) => page.$$eval(`#${id} option`, (items) => items.map((item) => [item.value, item.textContent]));
  for (const name of ["delimiter", "header", "encoding"]) {
    const shown = (await offered(name)).filter(([value]) => value !== "");
    assert.deepEqual(shown.map(([value]) => value), options[name].choices, name);
    for (const [value, caption] of shown) assert.notEqual(caption, value, `${name} ${value}: no caption of its own`);
  }
  assert.equal(await page.$eval("#count", (input) => input.max), options.generate.most);
  assert.equal(await page.$eval("#refused", (input) => input.max), options.refused.most);
  assert.match(await page.textContent("#refused-hint"), new RegExp(`^0 až ${options.refused.most} `));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("a dropped Windows-1250 file: key and worksheet as the native program makes them, printed to as many pages", async () => {
  const page = await teacherPage();
  await dropFile(page, CP1250);
  const cases = [
    { what: "key", option: "--key", file: "klic.html", done: /^Klíč je hotový/ },
    { what: "worksheet", option: "--worksheet", file: "pracovni-list.html", done: /^Pracovní list je hotový/ },
  ];
  for (const { what, option, file, done } of cases) {
    assert.match(await make(page, what), done);
    const native = nativePage(option, CP1250, file);
    const shown = await page.$eval("#preview", (frame) => frame.srcdoc);
    assert.equal(shown, native.toString("utf8"), `${what}: the preview is the native page`);
    // "Done" is said once the page is on the screen, read whole.
    assert.ok(await page.isVisible("#preview"), `${what}: the preview is shown`);
    assert.equal(await page.$eval("#preview", (frame) => frame.contentDocument.readyState), "complete");
    assert.equal(await printedPages(shown, `page-${file}`), await printedPages(native, `native-${file}`), `${what}: pages`);
    // The download is the page's bytes, under its name.
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    assert.equal(download.suggestedFilename(), file);
    assert.ok(fs.readFileSync(await download.path()).equals(native), `${what}: the download differs`);
    // Printing prints the preview alone.
    await page.$eval("#preview", (frame) => { frame.contentWindow.print = () => { window.printedPreview = true; }; });
    await page.click("#print");
    assert.equal(await page.evaluate(() => window.printedPreview), true);
  }
  // tpm-calc's note on the encoding, as it writes it for a Czech user.
  assert.match(await page.textContent("#notes"),
    /^tpm-calc: vstup není v UTF-8; čte se jako Windows-1250 \(jiné kódování zvolte přepínačem --encoding\)\n/);
  // The option it names is said by the page's own field for it.
  assert.match(await page.textContent("#notes"), /\(--encoding je na této stránce pole „Kódování souboru“\.\)\n$/);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("results as CSV, generated shifts used as the input, a failure told with tpm-calc's notes", async () => {
  const page = await teacherPage();
  await page.check('input[name="what"][value="generate"]');
  await page.fill("#count", "12");
  await page.fill("#seed", "5");
  await page.fill("#refused", "1");
  assert.match(await make(page, "generate"), /^Směny jsou vygenerované/);
  const generated = spawnSync(NATIVE, ["--separator", ",", "--delimiter", "semicolon", "--generate", "12", "--seed", "5",
    "--refused", "1"], { env: { PATH: process.env.PATH, LANG: "C.UTF-8" } }).stdout;
  assert.equal(await page.textContent("#text-preview"), generated.toString("utf8"));
  await page.click("#use-generated");
  assert.match(await page.textContent("#file-chosen"), /smeny\.csv/);
  assert.match(await make(page, "csv"), /^Výsledky jsou hotové/);
  assert.match(await page.textContent("#text-preview"), /^Směna;Kód;Výsledek;[^]*;odmítnuto;/);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  assert.equal(download.suggestedFilename(), "vysledky.csv");
  // A record with an error gives no key: tpm-calc stops and says why.
  const wrong = path.join(work, "chyba.csv");
  fs.writeFileSync(wrong, "Směna;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV\nA;x;1;1;1;1;1;1;1;1;1;1;1\n");
  await dropFile(page, wrong);
  assert.match(await make(page, "key"), /^Nepodařilo se; důvod je v poznámkách/);
  assert.ok(await page.isVisible("#notes"));
  assert.match(await page.textContent("#notes"), /^tpm-calc: /);
  assert.equal(await page.isVisible("#result-part"), false);
  // A separator tpm-calc refuses is a failure with its note, not a crash.
  await page.fill("#separator", "1");
  assert.match(await make(page, "csv"), /^Nepodařilo se/);
  assert.match(await page.textContent("#notes"), /--separator přijímá .* \(viz tpm-calc --help\)/);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("a class list: a Moodle quiz and a key by name and code, as the native program makes them", async () => {
  const list = path.join(work, "studenti.csv");
  fs.writeFileSync(list, "Příjmení a jméno;Osobní číslo\nNováková Jana;101\nDvořák Petr <b>;102\nÚlehla Ondřej;103\n");
  const page = await teacherPage();
  await dropFile(page, list);
  assert.equal(await page.isVisible("#seed"), false);
  await page.check("#class-list");
  assert.equal(await page.isVisible("#count"), false, "a class list sets the count");
  await page.fill("#seed", "7");
  await page.fill("#refused", "1");
  const native = (option, file) => {
    const out = path.join(work, file);
    const run = spawnSync(NATIVE, ["--separator", ",", option, out, "--class", list, "--seed", "7", "--refused", "1"],
      { env: { PATH: process.env.PATH, LANG: "C.UTF-8" } });
    assert.equal(run.status, 0, run.stderr.toString());
    return fs.readFileSync(out);
  };
  assert.match(await make(page, "moodle"), /^Kvíz pro Moodle je hotový/);
  assert.equal(await page.textContent("#text-preview"), native("--moodle", "kviz.xml").toString("utf8"));
  assert.equal(await page.isVisible("#print"), false);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  assert.equal(download.suggestedFilename(), "kviz.xml");
  assert.match(await make(page, "key"), /^Klíč je hotový/);
  assert.equal(await page.$eval("#preview", (frame) => frame.srcdoc), native("--key", "klic.html").toString("utf8"));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("grading: Moodle's worksheet and the class list give the filled worksheet and the report, as the native program", async () => {
  const moodle = path.join(REPOSITORY, "cli/fixtures/moodle");
  const sheet = path.join(moodle, "worksheet-before-grading.csv");
  const list = path.join(moodle, "studenti.csv");
  const report = path.join(work, "trida.html");
  const run = spawnSync(NATIVE, ["--grade", sheet, "--class", list, "--seed", "7", "--report", report],
    { env: { PATH: process.env.PATH, LANG: "C.UTF-8", LC_MESSAGES: "cs_CZ.UTF-8" } });
  assert.equal(run.status, 0, run.stderr.toString());
  const page = await teacherPage();
  await page.setInputFiles("#sheet", sheet);
  await page.setInputFiles("#grading-class", list);
  await page.fill("#grading-seed", "7");
  await page.click("#grade");
  await page.waitForFunction(() => !/^(Pracuji|Zatím)/.test(document.getElementById("grading-status").textContent));
  assert.match(await page.textContent("#grading-status"), /^Hotovo: stáhněte vyplněnou tabulku/);
  assert.equal(await page.textContent("#grading-notes"), run.stderr.toString());
  assert.equal(await page.$eval("#class-report-preview", (frame) => frame.srcdoc), fs.readFileSync(report, "utf8"));
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-sheet")]);
  assert.equal(download.suggestedFilename(), "worksheet-before-grading-hodnoceno.csv");
  assert.ok(fs.readFileSync(await download.path()).equals(run.stdout), "the filled worksheet differs from the native one");
  assert.deepEqual(await violations(page), [], "graded");
  await page.context().close();
});

// Every document of a class in one click, as one run of tpm-calc
// makes them from one drawing; the seed used stays in the field across a
// reload, and the page says that the same seed gives the same variants.
test("a class list: all documents in one click, each and as one ZIP, the seed kept", async () => {
  const list = path.join(work, "trida.csv");
  fs.writeFileSync(list, "Příjmení a jméno;Osobní číslo\nNováková Jana;101\nDvořák Petr;102\nÚlehla Ondřej;103\n");
  const page = await teacherPage();
  await dropFile(page, list);
  await page.check("#class-list");
  assert.match(await page.textContent("#seed-hint"), /^Seed je číslo, ze kterého generátor směny vylosuje: stejný seed dá stejné varianty/);
  await page.fill("#seed", "7");
  await page.fill("#refused", "1");
  assert.match(await make(page, "all"), /^Všechny dokumenty jsou hotové/);
  assert.match(await page.textContent("#seed-used"), /^Použitý seed: 7\. Se stejným seedem a seznamem/);
  const files = { worksheet: "pracovni-list.html", key: "klic.html", moodle: "kviz.xml", report: "podklady.html", csv: "vysledky.csv" };
  // The page's own address for the QR codes, and the results in Czech.
  const args = ["--separator", ",", "--class", list, "--seed", "7", "--refused", "1",
    "--site", `${site.server.url}kontrola.html`, "--language", "cs"];
  for (const [option, file] of Object.entries(files)) args.push(`--${option}`, path.join(work, `native-${file}`));
  const run = spawnSync(NATIVE, args, { env: { PATH: process.env.PATH, LANG: "C.UTF-8" } });
  assert.equal(run.status, 0, run.stderr.toString());
  const native = (file) => fs.readFileSync(path.join(work, `native-${file}`));
  // The same bytes as the native run's, the worksheet's QR codes included.
  const same = (bytes, file) => bytes.equals(native(file));
  assert.ok(same(Buffer.from(await page.$eval("#preview", (frame) => frame.srcdoc)), files.worksheet), "the preview");
  // One download each, as the native run wrote them.
  const buttons = await page.$$("#downloads button");
  assert.equal(buttons.length, Object.keys(files).length);
  for (const button of buttons) {
    const [download] = await Promise.all([page.waitForEvent("download"), button.click()]);
    assert.ok(same(fs.readFileSync(await download.path()), download.suggestedFilename()), download.suggestedFilename());
  }
  // And all of them in one ZIP that an unzipper reads, its checksums right.
  const [zipped] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  assert.equal(zipped.suggestedFilename(), "dokumenty.zip");
  const unpacked = path.join(work, "unpacked");
  const unzip = spawnSync("python3", ["-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
    + "assert z.testzip() is None\nprint('\\n'.join(z.namelist()))\nz.extractall(sys.argv[2])", await zipped.path(), unpacked]);
  assert.equal(unzip.status, 0, unzip.stderr.toString());
  assert.deepEqual(unzip.stdout.toString().trim().split("\n"), Object.values(files));
  for (const file of Object.values(files)) assert.ok(same(fs.readFileSync(path.join(unpacked, file)), file), file);
  // The seed stays after a reload.
  await page.reload();
  assert.equal(await page.inputValue("#seed"), "7");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// At the first visit the seed is drawn, shown and kept; an emptied field gets a new one at the next run.
test("the seed is shown from the first visit and remembered", async () => {
  const page = await teacherPage();
  const first = await page.inputValue("#seed");
  assert.match(first, /^\d+$/);
  await page.reload();
  assert.equal(await page.inputValue("#seed"), first);
  await page.check('input[name="what"][value="generate"]');
  await page.fill("#seed", "");
  await page.fill("#count", "2");
  assert.match(await make(page, "generate"), /^Směny jsou vygenerované/);
  const used = await page.inputValue("#seed");
  assert.match(used, /^\d+$/);
  assert.equal(await page.textContent("#seed-used"), `Použitý seed: ${used}. Se stejným seedem vzniknou znovu tytéž varianty.`);
  await page.reload();
  assert.equal(await page.inputValue("#seed"), used);
  await page.context().close();
});

test("keyboard alone: choose a file, make a key, reach the download", async () => {
  const page = await teacherPage();
  await page.focus("#file");
  await page.setInputFiles("#file", CP1250);
  await page.waitForFunction(() => document.getElementById("file-chosen").textContent.startsWith("Vybráno"));
  await page.focus("#make");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => /^Klíč/.test(document.getElementById("status").textContent));
  await page.focus("#print");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "download");
  await page.context().close();
});

async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.addScriptTag({ content: AXE });
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .map(({ id, impact, nodes }) => ({ id, impact, targets: nodes.map((node) => node.target.join(" ")) })));
}

test("axe-core finds nothing in each state, wide and on a phone, in every colour mode; the phone needs no sideways scrolling", async () => {
  for (const viewport of [WIDE, PHONE]) {
    for (const media of [{}, { contrast: "more" }, { forcedColors: "active" }]) {
      const page = await teacherPage({ viewport });
      await page.emulateMedia(media);
      const where = `${viewport.width} px ${JSON.stringify(media)}`;
      assert.deepEqual(await violations(page), [], `${where}, opened`);
      await dropFile(page, CP1250);
      await make(page, "key");
      assert.deepEqual(await violations(page), [], `${where}, key made`);
      await make(page, "generate");
      assert.deepEqual(await violations(page), [], `${where}, shifts generated`);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `${where}: too wide`);
      await page.context().close();
    }
  }
});

test("opened from disk, it makes a key", async () => {
  const context = await site.newContext({ locale: "cs-CZ" });
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.join(SITE, "ucitel.html")).href);
  await page.setInputFiles("#file", CP1250);
  await page.waitForFunction(() => document.getElementById("file-chosen").textContent.startsWith("Vybráno"));
  assert.match(await make(page, "key"), /^Klíč je hotový/);
  await context.close();
});

test("the calculator neither loads nor stores the teacher's files; once used, the teacher's page works offline", async () => {
  const earlier = site.server.requests.length;
  const calculator = await site.newPage({ serviceWorkers: "allow" });
  await calculator.evaluate(() => navigator.serviceWorker.ready);
  const stored = () => calculator.evaluate(async () => {
    const names = [];
    for (const key of await caches.keys()) {
      for (const request of await (await caches.open(key)).keys()) names.push(new URL(request.url).pathname);
    }
    return names;
  });
  assert.ok(!(await stored()).some((name) => /ucitel|tpm-calc/.test(name)));
  assert.ok(!site.server.requests.slice(earlier).some((name) => /tpm-calc\.js|ucitel/.test(name)));
  assert.ok(await calculator.isVisible('a[href="ucitel.html"]'));

  // The teacher's page, in the same browser: used once, then the network is cut.
  const page = await calculator.context().newPage();
  await page.goto(`${site.server.url}ucitel.html`);
  await untilServiceWorkerControls(page);
  await dropFile(page, CP1250);
  assert.match(await make(page, "key"), /^Klíč je hotový/);
  await page.waitForFunction(async () => {
    const store = await caches.open((await caches.keys())[0]);
    return Boolean(await store.match("tpm-calc.js")) && Boolean(await store.match("ucitel.html"));
  });
  site.server.setOffline(true);
  try {
    await page.context().setOffline(true);
    await page.reload();
    await dropFile(page, CP1250);
    assert.match(await make(page, "worksheet"), /^Pracovní list je hotový/);
  } finally {
    site.server.setOffline(false);
    await page.context().close();
  }
});

test("a module that cannot load is told, and the page goes on", async () => {
  const context = await site.newContext({ locale: "cs-CZ", serviceWorkers: "block" });
  await context.route(/tpm-calc\.js$/, (route) => route.abort());
  const page = await context.newPage();
  await page.goto(`${site.server.url}ucitel.html`);
  await page.setInputFiles("#file", CP1250);
  await page.waitForFunction(() => document.getElementById("file-chosen").textContent.startsWith("Vybráno"));
  assert.match(await make(page, "key"), /^Program tpm-calc se nepodařilo načíst/);
  assert.equal(await page.isEnabled("#make"), true);
  await context.close();
});
