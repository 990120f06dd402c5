// The student's check page, kontrola.html, in Chromium: example A's right
// results all marked right; a wrong one marked wrong with its formula and the
// slip named; the rule of a right answer on variants of a class; any text
// marked quickly; a refused variant's question; a variant code from tpm-calc --generate, through the link the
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
  assert.match(await page.textContent("#mistake"), /^Nejspíš: hrubá produkce Qh místo čisté/);
  // The live region says it too, for a screen reader.
  assert.match(await page.textContent("#status"), /^Správně 10 z 11\. První chyba: .*hrubá produkce Qh/);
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
  await page.context().close();
});

// Variants of a class of 300 (seed 7): a lathe whose actual performance
// shows 0,0166 for a nominal 0,02, and one whose actual performance shows
// 0,0090; and the texts of a variant as tpm-calc --variant prints them.
const LATHE = "1G4-Y7G-D08";
const HALF_UNIT = "1ZK-DCG-W0A";

function variantResults(code) {
  const run = spawnSync(NATIVE, ["--variant", code, "--separator", ","], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  const [header, row] = run.stdout.trim().split("\n").map((line) => line.split(";"));
  const at = header.indexOf("outcome") + 1;
  return row.slice(at, at + INDICATORS.length).map((text) => text.trim());
}

const indexOf = (name) => INDICATORS.findIndex((indicator) => indicator.name === name);

async function checkVariant(code, change) {
  const page = await checkPage({ query: `?kod=${code}` });
  const results = variantResults(code);
  for (const [name, text] of Object.entries(change)) results[indexOf(name)] = text;
  const marks = await checkResults(page, results);
  return { page, marks };
}

// Each case: a variant (or example A), results changed from its key, and
// the marks and texts the page shows for them.
const RULE_CASES = [
  // The careful student: 0,0166 / 0,02 is 0,83, right beside the key's 0,8289.
  { code: LATHE, change: { PerformanceUse: "0,8300" }, right: true },
  { code: LATHE, change: { PerformanceUse: "0,8310" }, wrong: "PerformanceUse",
    numbers: "0,0166 / 0,02 = 0,8300 (přesně, bez zaokrouhlování mezivýsledků, 0,8289)" },
  // Both ends of half a unit, as Moodle takes them.
  { code: HALF_UNIT, change: { ActualPerformance: "0,00905" }, right: true },
  { code: HALF_UNIT, change: { ActualPerformance: "0,00895" }, right: true },
  // Example A's averages instead of the product, and per cent with a "%".
  { code: "A", change: { OverallEffectiveness: "0,9092" }, wrong: "OverallEffectiveness", slip: /průměr čtyř poměrů/ },
  { code: "A", change: { OverallEffectiveness: "0,8839" }, wrong: "OverallEffectiveness", slip: /průměr tří činitelů/ },
  { code: "A", change: { OverallEffectiveness: "0,7778", MaintenanceEffectiveness: "0,6806" },
    wrong: "OverallEffectiveness", slip: /záměna s ukazatelem/ },
  { code: "A", change: { OverallEffectiveness: "68,06 %" }, wrong: "OverallEffectiveness", slip: /v procentech/,
    hint: /Znak % sem nepatří.*0,6806/ },
  { code: "A", change: { NetProductionValue: "122 500" }, right: true },
  { code: "A", change: { OperatingTimeUse: "0,88" }, wrong: "OperatingTimeUse", slip: /zaokrouhleno jen na 2 desetinná místa/ },
  { code: "A", change: { ActualPerformance: "0,4504" }, wrong: "ActualPerformance", slip: /useknuto na 4 desetinná místa/ },
];

test("the rule of a right answer: the careful student, half a unit, the slips named", async () => {
  for (const c of RULE_CASES) {
    const label = `${c.code} ${JSON.stringify(c.change)}`;
    let page;
    let marks;
    if (c.code === "A") {
      page = await checkPage();
      await fillShift(page, EXAMPLE_A.texts);
      const results = EXAMPLE_A.expected.map((text) => text.trim());
      for (const [name, text] of Object.entries(c.change)) results[indexOf(name)] = text;
      marks = await checkResults(page, results);
    } else {
      ({ page, marks } = await checkVariant(c.code, c.change));
    }
    if (c.right) {
      assert.deepEqual(marks, INDICATORS.map(() => "right"), label);
    } else {
      assert.equal(marks[indexOf(c.wrong)], "wrong", label);
      assert.match(await page.textContent("#explanation-heading"), /^První chyba/, label);
      if (c.numbers) assert.equal(await page.textContent("#formula-numbers"), c.numbers, label);
      if (c.slip) assert.match(await page.textContent(`#mark-${c.wrong}`), c.slip, label);
      if (c.hint) assert.match(await page.textContent("#mistake"), c.hint, label);
    }
    assert.deepEqual(page.errors, [], label);
    await page.context().close();
  }
});

test("any typed text is marked within 50 ms, whatever its exponent or length", async () => {
  const page = await checkPage();
  await fillShift(page, EXAMPLE_A.texts);
  const results = EXAMPLE_A.expected.map((text) => text.trim());
  for (const [index, { name }] of INDICATORS.entries()) await page.fill(`#res-${name}`, results[index]);
  for (const text of ["1E999999999", "1E-999999999", "1E99999999999999999999", "9".repeat(100000), `0,${"3".repeat(100000)}E99999`, "x".repeat(100000)]) {
    await page.fill("#res-OverallEffectiveness", text);
    const took = await page.evaluate(() => {
      const start = performance.now();
      document.getElementById("submit").click();
      return performance.now() - start;
    });
    assert.ok(took < 50, `${text.slice(0, 20)}…: ${took} ms`);
    assert.match(await page.textContent("#status"), /^Správně 10 z 11\. První chyba: Celková efektivita/);
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("a refused variant asks first whether the indicators can be computed", async () => {
  const page = await checkPage();
  const entries = [...EXAMPLE_A.texts];
  entries[INPUTS.findIndex(({ name }) => name === "Wjm")] = "0";
  await fillShift(page, entries);
  await page.click("#submit");
  assert.equal(await page.isVisible("#refusal-part"), true);
  assert.match(await page.textContent("#refusal-question"), /^Lze pro tyto hodnoty ukazatele spočítat\?/);
  assert.match(await page.textContent("#status"), /Vyberte odpověď/);
  await page.check('#refusal-choices label:has-text("Ano") input');
  await page.click("#submit");
  assert.match(await page.textContent("#status"), /^Špatně\. .*Wjm je nulová/);
  await page.check('#refusal-choices label:has-text("Wjm") input');
  await page.click("#submit");
  assert.match(await page.textContent("#status"), /^Správně\. /);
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

test("?odevzdat: no marks, the line to submit, which tpm-calc --grade reads back as typed", async () => {
  if (!fs.existsSync(NATIVE)) throw new Error(`no native tpm-calc at ${NATIVE}: build it`);
  // Adéla Nováková's variant of the real Moodle course, with her results as she typed them.
  const code = "1MA-5PW-E05";
  const results = ["39180", "29580", "0,2804", "8025", "103523", "0,9069", "0,7550", "0,8550", "0,9675", "0,5664",
    "0.6245"];
  const page = await checkPage({ query: `?kod=${code}&odevzdat` });
  assert.equal(await page.textContent("#submit"), "Připravit řádek k odevzdání");
  assert.equal(await page.isVisible("#submission"), false);
  const marks = await checkResults(page, results.map((text, index) => (index === 3 ? "" : text)));
  assert.deepEqual(marks, INDICATORS.map(() => ""));
  assert.match(await page.textContent("#status"), /až budou vyplněné všechny výsledky/);
  await checkResults(page, results);
  assert.equal(await page.isVisible("#explanation"), false);
  const line = await page.inputValue("#submission-line");
  assert.equal(line, `${code}; ${results.join("; ")}`);
  await page.addScriptTag({ content: AXE });
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations.map(({ id }) => id));
  assert.deepEqual(found, [], "the line offered");
  // The line pasted into the assignment, as Moodle's worksheet gives it back.
  const sheet = fs.readFileSync(path.join(REPOSITORY, "cli/fixtures/moodle/worksheet-before-grading.csv"), "utf8")
    .replace(/"1MA-5PW-E05;[^"]*"/, `"${line}   "`);
  const folder = fs.mkdtempSync(path.join(REPOSITORY, "build", "odevzdat-"));
  try {
    fs.writeFileSync(path.join(folder, "sheet.csv"), sheet);
    const run = spawnSync(NATIVE, ["--grade", path.join(folder, "sheet.csv")], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stdout, /"Participant 1",.*,11,11\.00,Yes,.*"Správně 11 z 11 výsledků \(varianta 1MA-5PW-E05\)\."\n/);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  // After a check with marks, the same line is offered too.
  const checking = await checkPage({ query: `?kod=${code}` });
  await checkResults(checking, results);
  assert.equal(await checking.inputValue("#submission-line"), line);
  assert.deepEqual([...page.errors, ...checking.errors], []);
  await page.context().close();
  await checking.context().close();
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
