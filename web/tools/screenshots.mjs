#!/usr/bin/env node
// screenshots.mjs SITE_DIR OUT_DIR: the guides' pictures of the pages, the
// calculator with worked example A computed, at a desktop width
// (web-desktop.png) and at a phone's (web-phone.png, the whole page); and of
// the teacher's page with the key of a Windows-1250 file made, whole at a
// desktop width (teacher-desktop.png), its top on a phone (teacher-phone.png);
// and of the check page with example A checked, net production given as the
// gross one: the marks and the explanation of the mistake (check-page.png).

import path from "node:path";
import { fileURLToPath } from "node:url";

import { launchBrowser, loopbackContext } from "./browser.mjs";
import { COMMAND, inputSelector } from "./page-controls.mjs";
import { describeSite } from "./site-core.mjs";
import { serve } from "./static-server.mjs";
import { workedExamples } from "./test-data.mjs";
const SHOTS = [
  { file: "web-desktop.png", viewport: { width: 1000, height: 600 }, fullPage: false },
  { file: "web-phone.png", viewport: { width: 390, height: 844 }, fullPage: true },
];

const TEACHER_SHOTS = [
  { file: "teacher-desktop.png", viewport: { width: 1000, height: 700 }, fullPage: true },
  { file: "teacher-phone.png", viewport: { width: 390, height: 844 }, fullPage: false },
];
const SITE_SHOWN = "https://vyuka.example.org/tpm/kontrola.html";
const SHIFTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)),
  "../../cli/fixtures/teacher/jednotky_strednik_cp1250.csv");

async function teacherShot(browser, url, { file, viewport, fullPage }) {
  const context = await loopbackContext(browser, { viewport, locale: "cs-CZ", serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(`${url}ucitel.html`);
  // The page fills in the address it is served from; a school's stands in
  // for the test server's.
  await page.fill("#site", SITE_SHOWN);
  await page.setInputFiles("#file", SHIFTS);
  await page.waitForFunction(() => document.getElementById("file-chosen").textContent.startsWith("Vybráno"));
  await page.click("#make");
  await page.waitForFunction(() => /^Klíč/.test(document.getElementById("status").textContent));
  await page.evaluate(() => document.activeElement.blur());
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: path.join(outDir, file), fullPage });
  await context.close();
}

// The check page's part from the results down, example A typed in and its
// right results but the net production, given as the gross production.
async function checkShot(browser, url, exampleA, expected, description) {
  const context = await loopbackContext(browser, { viewport: { width: 1000, height: 900 }, locale: "cs-CZ", serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(`${url}kontrola.html`);
  await page.waitForSelector("body[data-ready]", { state: "attached" });
  for (const [index, { name }] of description.inputs.entries()) await page.fill(`#in-${name}`, exampleA[index]);
  for (const [index, { name }] of description.indicators.entries()) {
    await page.fill(`#res-${name}`, name === "NetProduction" ? exampleA[description.inputs.findIndex((input) => input.name === "Qh")] : expected[index].trim());
  }
  await page.click("#submit");
  await page.evaluate(() => document.activeElement.blur());
  const top = await page.$eval("#results-part", (part) => part.getBoundingClientRect().top + window.scrollY);
  const bottom = await page.$eval("#outcome", (part) => part.getBoundingClientRect().bottom + window.scrollY);
  await page.screenshot({ path: path.join(outDir, "check-page.png"), fullPage: true,
    clip: { x: 0, y: Math.max(0, top - 16), width: 1000, height: bottom - top + 32 } });
  await context.close();
}

const [site, outDir] = process.argv.slice(2);
if (!site || !outDir) {
  console.error("usage: screenshots.mjs SITE_DIR OUT_DIR");
  process.exit(2);
}
const description = await describeSite(site);
const { texts: exampleA, expected: expectedA } = workedExamples(description).get("A");
const server = await serve(site);
const browser = await launchBrowser();
try {
  for (const { file, viewport, fullPage } of SHOTS) {
    const context = await loopbackContext(browser, { viewport, locale: "cs-CZ", serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => Promise.all([window.tpmReady, document.fonts.ready]));
    await page.click(COMMAND.open);
    for (const [index, { name }] of description.inputs.entries()) await page.fill(inputSelector(name), exampleA[index]);
    await page.click(COMMAND.compute);
    await page.evaluate(() => document.activeElement.blur());
    await page.screenshot({ path: path.join(outDir, file), fullPage });
    await context.close();
  }
  for (const shot of TEACHER_SHOTS) await teacherShot(browser, server.url, shot);
  await checkShot(browser, server.url, exampleA, expectedA, description);
} finally {
  await browser.close();
  await server.close();
}
