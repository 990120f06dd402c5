#!/usr/bin/env node
// load.mjs SITE_DIR: the web site's budget figures.
//   size         every file as the server sends it (gzip for text, pictures
//                and fonts as they are), added up;
//   load         from navigation to a usable calculator page (its controls
//                bound and shown, so that its first frame takes typing and a
//                press of "Spočítat" is answered as soon as the core is
//                there) and to the core ready, in headless Chromium with an
//                empty cache, beside two pages loaded in turn with it (their
//                load events): a plain static page as large as what the
//                calculator page transfers, and a reference page of 3 KB, a
//                form of twelve fields bound by a plain script; the two
//                ratios to them; and the first contentful paint of each, the
//                frame in which a student first sees it;
//   computation  one tpm.compute of a worked example, averaged over a batch;
//   teacher      the teacher's page and its tpm-calc module as sent, and the
//                time from choosing a file of 1,000 shifts to its key shown
//                in the preview (the frame that first draws it): the first
//                time (the module loads then) and once more.

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser } from "../tools/browser.mjs";
import { describeSite } from "../tools/site-core.mjs";
import { serve } from "../tools/static-server.mjs";
import { workedExamples } from "../tools/test-data.mjs";

const RUNS = 21;
const BATCH = 20000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const TEACHER_FILES = ["ucitel.html", "tpm-calc.js"];
const TEACHER_RUNS = 7;
const sentSize = (site, file) => zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;

// Milliseconds from choosing `shifts` as the file to the key shown, for a
// run on a page just opened (or, `settled`, on one open for two seconds, as
// long as a teacher takes to read it: its module loaded and warmed up) and
// for a second one on the same page.
async function timeKey(browser, url, shifts, settled) {
  const context = await browser.newContext({ serviceWorkers: "block", locale: "cs-CZ" });
  const page = await context.newPage();
  await page.goto(`${url}ucitel.html`);
  if (settled) {
    await page.waitForFunction(() => window.tpmCalc);
    await page.waitForTimeout(2000);
  }
  const times = [];
  for (let run = 0; run < 2; ++run) {
    await page.evaluate(() => {
      window.keyShown = new Promise((resolve) => {
        document.getElementById("file").addEventListener("change", () => {
          const start = performance.now();
          performance.clearMarks("tpm-result-shown");
          new PerformanceObserver((list, observer) => {
            const shown = list.getEntriesByName("tpm-result-shown")[0];
            if (!shown) return;
            observer.disconnect();
            resolve(shown.startTime - start);
          }).observe({ entryTypes: ["mark"] });
        }, { once: true });
      });
    });
    await page.setInputFiles("#file", { name: `smeny-${run}.csv`, mimeType: "text/csv", buffer: shifts });
    await page.waitForFunction((name) => document.getElementById("file-chosen").textContent.includes(name), `smeny-${run}.csv`);
    await page.click("#make");
    times.push(await page.evaluate(() => window.keyShown));
  }
  await context.close();
  return times;
}

// 1,000 shifts as tpm-calc generates them, through the page's own module.
async function thousandShifts(browser, url) {
  const context = await browser.newContext({ serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(`${url}ucitel.html`);
  const bytes = await page.evaluate(async () =>
    [...(await window.tpm.run(["--generate", "1000", "--seed", "1", "--separator", ","], {})).stdout]);
  await context.close();
  return Buffer.from(bytes);
}

function transferSizes(site) {
  let raw = 0;
  let sent = 0;
  for (const file of fs.readdirSync(site)) {
    const body = fs.readFileSync(path.join(site, file));
    raw += body.length;
    sent += /\.(png|woff2)$/.test(file) ? body.length : zlib.gzipSync(body, { level: 9 }).length;
  }
  return { raw, sent };
}

// A page with no script work of the same size on the wire: one HTML file and
// one never-run script of random letters, as long as makes it `bytes` once
// the server has compressed it.
function referenceSite(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tpm-reference-"));
  const html = '<!DOCTYPE html><html lang="cs"><meta charset="utf-8"><title>Reference</title><p>Reference</p><script src="filler.js"></script></html>';
  const filler = (length) => {
    const letters = Buffer.alloc(length);
    for (let index = 0; index < length; ++index) letters[index] = 97 + Math.floor(Math.random() * 26);
    return `/*${letters.toString("latin1")}*/`;
  };
  const target = Math.max(bytes - zlib.gzipSync(html, { level: 9 }).length, 0);
  const sample = filler(target);
  const script = filler(Math.round((target * target) / zlib.gzipSync(sample, { level: 9 }).length));
  fs.writeFileSync(path.join(folder, "index.html"), html);
  fs.writeFileSync(path.join(folder, "filler.js"), script);
  return folder;
}

// What the calculator page transfers as it loads (its document and every
// file it asks for, bodies as sent), measured on one load.
async function pageTransfer(browser, url) {
  const context = await browser.newContext({ serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  const bytes = await page.evaluate(async () => {
    await window.tpmReady;
    await document.fonts.ready;
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    return entries.reduce((sum, entry) => sum + entry.encodedBodySize, 0);
  });
  await context.close();
  return bytes;
}

async function timeLoad(browser, url, marks = []) {
  // No request filter here: it would sit in every request's way. The pages
  // ask for nothing but their own files.
  const context = await browser.newContext({ serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  const time = await page.evaluate(pageTimes, marks);
  await context.close();
  return time;
}

// A small calculator page of the plain kind: twelve labelled fields, a
// button and a result, bound by a script file of its own; 3 KB on disk.
const REFERENCE_BYTES = 3 * 1024;
function referenceFormSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tpm-form-"));
  const fields = Array.from({ length: 12 }, (_, index) =>
    `<p><label for="f${index}">Hodnota ${index + 1}</label> <input id="f${index}" name="f${index}" inputmode="decimal"></p>`);
  const script = 'document.getElementById("form").addEventListener("submit", (event) => {\n'
    + '  event.preventDefault();\n'
    + '  let sum = 0;\n'
    + '  for (const input of event.target.querySelectorAll("input")) sum += Number(input.value.replace(",", ".")) || 0;\n'
    + '  document.getElementById("result").textContent = String(sum);\n'
    + '});\n';
  const page = (padding) => '<!DOCTYPE html><html lang="cs"><head><meta charset="utf-8"><title>Výpočet</title>'
    + '<meta name="viewport" content="width=device-width, initial-scale=1">'
    + `<style>body{font-family:sans-serif;margin:2em}label{display:inline-block;width:10em}${padding}</style></head>`
    + `<body><h1>Výpočet</h1><form id="form">${fields.join("")}<p><button>Spočítat</button></p>`
    + '<p>Výsledek: <output id="result"></output></p></form><script src="form.js"></script></body></html>';
  const bare = page("").length + script.length;
  fs.writeFileSync(path.join(folder, "index.html"), page(`/*${"x".repeat(Math.max(REFERENCE_BYTES - bare - 4, 0))}*/`));
  fs.writeFileSync(path.join(folder, "form.js"), script);
  return folder;
}

// Milliseconds from navigation, measured in the page: to the load event's
// end, to the first contentful paint, and to each performance mark of
// `marks` (waited for).
async function pageTimes(marks) {
  await new Promise((resolve) => (document.readyState === "complete" ? resolve() : addEventListener("load", resolve)));
  const entry = (type, name) => new Promise((resolve) => {
    const find = () => performance.getEntriesByName(name, type)[0];
    if (find()) resolve(find().startTime);
    else new PerformanceObserver((list, observer) => {
      if (!find()) return;
      observer.disconnect();
      resolve(find().startTime);
    }).observe({ type, buffered: true });
  });
  const painted = await entry("paint", "first-contentful-paint");
  const marked = [];
  for (const name of marks) marked.push(await entry("mark", name));
  return [performance.getEntriesByType("navigation")[0].loadEventEnd, painted, ...marked];
}

// The calculator page's marks: usable ("tpm-usable") and its core ready
// ("tpm-interactive").
const CALCULATOR_MARKS = ["tpm-usable", "tpm-interactive"];

async function main(site) {
  const example = workedExamples(await describeSite(site)).get("A").texts;
  const { raw, sent } = transferSizes(site);
  const teacherSent = TEACHER_FILES.map((file) => sentSize(site, file));
  const calculatorSent = sent - teacherSent[0] - teacherSent[1];
  const server = await serve(site);
  const browser = await launchBrowser();
  let reference = null;
  let referenceServer = null;
  const form = referenceFormSite();
  const formServer = await serve(form);
  try {
    const pageSent = await pageTransfer(browser, `${server.url}?separator=,`);
    reference = referenceSite(pageSent);
    referenceServer = await serve(reference);
    // The three pages load in turn, so that all meet the same load of the
    // machine.
    const calculatorRuns = [];
    const plainRuns = [];
    const formRuns = [];
    for (let run = 0; run < RUNS; ++run) {
      calculatorRuns.push(await timeLoad(browser, `${server.url}?separator=,`, CALCULATOR_MARKS));
      plainRuns.push(await timeLoad(browser, referenceServer.url));
      formRuns.push(await timeLoad(browser, formServer.url));
    }
    const column = (runs, index) => median(runs.map((times) => times[index]));
    const [painted, usable, interactive] = [1, 2, 3].map((index) => column(calculatorRuns, index));
    const [plain, plainPainted] = [0, 1].map((index) => column(plainRuns, index));
    const [formLoad, formPainted] = [0, 1].map((index) => column(formRuns, index));

    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${server.url}?separator=,`);
    const perCall = await page.evaluate(async ([texts, batch]) => {
      const tpm = await window.tpmReady;
      const timings = [];
      for (let round = 0; round < 7; ++round) {
        const start = performance.now();
        for (let index = 0; index < batch; ++index) tpm.compute(texts, ",");
        timings.push(((performance.now() - start) * 1000) / batch);
      }
      return timings.sort((a, b) => a - b)[3];
    }, [example, BATCH]);

    console.log(`site size: ${(sent / 1024).toFixed(1)} KB as sent (gzip), ${(raw / 1024).toFixed(1)} KB on disk`);
    console.log(`navigation to the calculator page usable: ${usable.toFixed(0)} ms, to its core ready: `
      + `${interactive.toFixed(0)} ms (medians of ${RUNS})`);
    console.log(`plain static page of the same size as the calculator page loads (${(pageSent / 1024).toFixed(1)} KB as sent), load event: ${plain.toFixed(0)} ms (median of ${RUNS})`);
    console.log(`reference page, a ${REFERENCE_BYTES / 1024} KB form bound by a plain script, load event: `
      + `${formLoad.toFixed(0)} ms (median of ${RUNS})`);
    console.log(`usable calculator page to the reference page: ${(usable / formLoad).toFixed(2)} (target at most 1); `
      + `to the plain page of its size: ${(usable / plain).toFixed(2)} (target at most 1.5)`);
    console.log(`first contentful paint: calculator page ${painted.toFixed(0)} ms, reference page ${formPainted.toFixed(0)} ms, `
      + `plain page ${plainPainted.toFixed(0)} ms (medians of ${RUNS}); calculator page to the reference page: `
      + `${(painted / formPainted).toFixed(2)}, to the plain page: ${(painted / plainPainted).toFixed(2)}`);
    console.log(`tpm.compute, worked example A: ${perCall.toFixed(2)} µs per call`);

    const shifts = await thousandShifts(browser, server.url);
    const first = [];
    const settled = [];
    const again = [];
    for (let run = 0; run < TEACHER_RUNS; ++run) {
      first.push((await timeKey(browser, server.url, shifts, false))[0]);
      const [cold, warm] = await timeKey(browser, server.url, shifts, true);
      settled.push(cold);
      again.push(warm);
    }
    console.log(`the site less the teacher's page and module: ${(calculatorSent / 1024).toFixed(1)} KB as sent`);
    console.log(`teacher's page: ${(teacherSent[0] / 1024).toFixed(1)} KB, its tpm-calc module: ${(teacherSent[1] / 1024).toFixed(1)} KB as sent (gzip)`);
    console.log(`1,000 shifts (${(shifts.length / 1024).toFixed(0)} KB) chosen to key shown, medians of ${TEACHER_RUNS}: `
      + `${median(first).toFixed(0)} ms at once after opening the page, ${median(settled).toFixed(0)} ms on a page `
      + `open for 2 s, ${median(again).toFixed(0)} ms for a second file`);
  } finally {
    await browser.close();
    await server.close();
    await referenceServer?.close();
    await formServer.close();
    fs.rmSync(form, { recursive: true, force: true });
    if (reference) fs.rmSync(reference, { recursive: true, force: true });
  }
}

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: load.mjs SITE_DIR");
  process.exit(2);
}
await main(path.resolve(site));
