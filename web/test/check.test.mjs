// The student's check page, kontrola.html, in Chromium: example A's right
// results all marked right; a wrong one marked wrong with its formula and the
// slip named; a variant code from tpm-calc --generate, through the link the
// worksheet's QR code carries, over HTTP and from file://; offline after the
// first visit; axe-core with a marked mistake, wide and on a phone.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";

import { INDICATORS, INPUTS, PHONE, REPOSITORY, SITE, WIDE, startSite, untilServiceWorkerControls } from "./fixture.mjs";
import { workedExamples } from "../tools/test-data.mjs";

const EXAMPLE_A = workedExamples({ inputs: INPUTS, indicators: INDICATORS }).get("A");
const NATIVE = process.env.TPM_CALC ?? path.join(REPOSITORY, "build/cli/tpm-calc");
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let site;
before(async () => { site = await startSite(); });
after(() => site.stop());

async function checkPage({ viewport = WIDE, serviceWorkers = "block", query = "" } = {}) {
  const context = await site.newContext({ viewport, locale: "cs-CZ", serviceWorkers });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(`${site.server.url}kontrola.html${query}`);
  await page.waitForSelector("body[data-ready]", { state: "attached" });
  return page;
}

async function fillShift(page, texts) {
  for (const [index, { name }] of INPUTS.entries()) await page.fill(`#in-${name}`, texts[index]);
}

// Types the results and checks them; -> the marks' classes in display order.
async function checkResults(page, results) {
  for (const [index, { name }] of INDICATORS.entries()) await page.fill(`#res-${name}`, results[index]);
  await page.click("#submit");
  return page.$$eval(".mark", (marks) => marks.map((mark) => mark.className.replace("mark", "").trim()));
}

const withNetAsGross = () => {
  const results = EXAMPLE_A.expected.map((text) => text.trim());
  results[INDICATORS.findIndex(({ name }) => name === "NetProduction")] = "10000";
  return results;
};

test("example A: right results, typed with a point or a comma, are all marked right", async () => {
  const page = await checkPage();
  await fillShift(page, EXAMPLE_A.texts);
  const results = EXAMPLE_A.expected.map((text, index) => (index % 2 ? text.trim().replace(",", ".") : text.trim()));
  assert.deepEqual(await checkResults(page, results), INDICATORS.map(() => "right"));
  assert.equal(await page.textContent("#status"), `Správně ${INDICATORS.length} z ${INDICATORS.length}.`);
  assert.equal(await page.isVisible("#explanation"), false);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("gross production for net: marked wrong, its formula with the shift's numbers, the slip named", async () => {
  const page = await checkPage();
  await fillShift(page, EXAMPLE_A.texts);
  const marks = await checkResults(page, withNetAsGross());
  assert.deepEqual(marks, INDICATORS.map(({ name }) => (name === "NetProduction" ? "wrong" : "right")));
  assert.match(await page.textContent("#explanation-heading"), /^První chyba: Čistá produkce/);
  assert.match(await page.textContent("#formula-symbols"), /= Qh − \(Zchyb \+ Znab\)$/);
  assert.equal(await page.textContent("#formula-numbers"), "10000 − (150 + 50) = 9800");
  assert.match(await page.textContent("#mistake"), /^Nejspíš: hrubá výroba Qh místo čisté/);
  // The live region says it too, for a screen reader.
  assert.match(await page.textContent("#status"), /^Správně 10 z 11\. První chyba: .*hrubá výroba Qh/);
  // Each result field is described by its mark.
  assert.equal(await page.getAttribute("#res-NetProduction", "aria-describedby"), "mark-NetProduction");
  await page.context().close();
});

// The field is the one the core was converting, not one whose text
// the message happens to quote ("1" in Tpcs, "'1'" in Tup).
test("an entry that is no number: the status names the input the core found it in", async () => {
  const page = await checkPage();
  const tup = INPUTS.findIndex(({ name }) => name === "Tup");
  await fillShift(page, INPUTS.map((input, index) => (index === tup ? "'1'" : ["Tpcs", "Wjm", "Qh", "CV"].includes(input.name) ? "1" : "0")));
  await page.click("#submit");
  const status = await page.textContent("#status");
  assert.match(status, /^Chyba v poli .* \(Tup\): ''1'' is not a valid floating point value\.$/);
  assert.equal(await page.evaluate(() => document.activeElement.id), "in-Tup");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// The first shift tpm-calc generates and its code, as the worksheet prints it.
function generatedShift() {
  const run = spawnSync(NATIVE, ["--generate", "1", "--seed", "20261215", "--separator", ","], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  const [header, row] = run.stdout.trim().split("\n").map((line) => line.split(";"));
  const codeAt = header.indexOf("Kód");
  return { code: row[codeAt], texts: row.slice(codeAt + 1) };
}

test("the worksheet's link kontrola.html?kod=CODE fills the shift, over HTTP and from file://", async () => {
  if (!fs.existsSync(NATIVE)) throw new Error(`no native tpm-calc at ${NATIVE}: build it`);
  const { code, texts } = generatedShift();
  const read = (page) => page.$$eval("#inputs input", (fields) => fields.map((field) => field.value));
  const page = await checkPage({ query: `?kod=${code.toLowerCase()}` });
  assert.deepEqual(await read(page), texts);
  assert.equal(await page.inputValue("#code"), code);
  assert.match(await page.textContent("#status"), new RegExp(`^Směna varianty ${code} je načtená`));
  await page.goto(`${pathToFileURL(path.join(SITE, "kontrola.html")).href}?kod=${code}`);
  await page.waitForSelector("body[data-ready]", { state: "attached" });
  assert.deepEqual(await read(page), texts);
  // A mistyped code is told, and the shift stays as it was.
  await page.fill("#code", `${code.slice(0, -1)}${code.endsWith("0") ? "1" : "0"}`);
  await page.press("#code", "Enter");
  assert.match(await page.textContent("#status"), /^Kód varianty má devět znaků/);
  assert.deepEqual(await read(page), texts);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("offline after the first visit", async () => {
  const page = await checkPage({ serviceWorkers: "allow" });
  await untilServiceWorkerControls(page);
  site.server.setOffline(true);
  try {
    await page.context().setOffline(true);
    await page.goto(`${site.server.url}kontrola.html?kod=100-000-00Z`);
    await page.waitForSelector("body[data-ready]", { state: "attached" });
    assert.match(await page.textContent("#status"), /^Směna varianty 100-000-00Z je načtená/);
    await fillShift(page, EXAMPLE_A.texts);
    assert.equal((await checkResults(page, withNetAsGross())).filter((mark) => mark === "right").length, 10);
  } finally {
    site.server.setOffline(false);
    await page.context().close();
  }
});

test("axe-core: no violation with a marked mistake, wide and on a phone; the calculator links the page", async () => {
  for (const viewport of [WIDE, PHONE]) {
    const page = await checkPage({ viewport });
    await fillShift(page, EXAMPLE_A.texts);
    await checkResults(page, withNetAsGross());
    await page.addScriptTag({ content: AXE });
    const found = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map(({ id, nodes }) => ({ id, targets: nodes.map((node) => node.target.join(" ")) })));
    assert.deepEqual(found, [], `${viewport.width} px`);
    await page.context().close();
  }
  const calculator = await site.newPage();
  assert.ok(await calculator.isVisible('a[href="kontrola.html"]'));
  await calculator.context().close();
});
