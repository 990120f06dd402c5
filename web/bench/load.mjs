#!/usr/bin/env node
// load.mjs SITE_DIR: the web site's budget figures.
//   size         every file as the server sends it (gzip for text, pictures
//                and fonts as they are), added up;
//   load         from navigation to an interactive calculator (the core and
//                the font loaded), in headless Chromium with an empty cache,
//                beside a plain static page as large as what the calculator
//                page transfers (its load event), loaded in turn with it;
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

async function timeLoad(browser, url, measure) {
  // No request filter here: it would sit in every request's way. The pages
  // ask for nothing but their own files.
  const context = await browser.newContext({ serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  const time = await page.evaluate(measure);
  await context.close();
  return time;
}

async function main(site) {
  const example = workedExamples(await describeSite(site)).get("A").texts;
  const { raw, sent } = transferSizes(site);
  const teacherSent = TEACHER_FILES.map((file) => sentSize(site, file));
  const calculatorSent = sent - teacherSent[0] - teacherSent[1];
  const server = await serve(site);
  const browser = await launchBrowser();
  let reference = null;
  let referenceServer = null;
  try {
    const pageSent = await pageTransfer(browser, `${server.url}?separator=,`);
    reference = referenceSite(pageSent);
    referenceServer = await serve(reference);
    // The two pages load in turn, so that both meet the same load of the
    // machine.
    const interactiveTimes = [];
    const plainTimes = [];
    for (let run = 0; run < RUNS; ++run) {
      interactiveTimes.push(await timeLoad(browser, `${server.url}?separator=,`, async () => {
        await new Promise((resolve) => (document.readyState === "complete" ? resolve() : addEventListener("load", resolve)));
        await window.tpmReady;
        await document.fonts.ready;
        await new Promise((resolve) => setTimeout(resolve, 0));
        return performance.getEntriesByName("tpm-interactive")[0].startTime;
      }));
      plainTimes.push(await timeLoad(browser, referenceServer.url, async () => {
        await new Promise((resolve) => (document.readyState === "complete" ? resolve() : addEventListener("load", resolve)));
        await new Promise((resolve) => setTimeout(resolve, 0));
        return performance.getEntriesByType("navigation")[0].loadEventEnd;
      }));
    }
    const interactive = median(interactiveTimes);
    const plain = median(plainTimes);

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
    console.log(`navigation to interactive calculator: ${interactive.toFixed(0)} ms (median of ${RUNS})`);
    console.log(`plain static page of the same size as the calculator page loads (${(pageSent / 1024).toFixed(1)} KB as sent), load event: ${plain.toFixed(0)} ms (median of ${RUNS})`);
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
    if (reference) fs.rmSync(reference, { recursive: true, force: true });
  }
}

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: load.mjs SITE_DIR");
  process.exit(2);
}
await main(path.resolve(site));
