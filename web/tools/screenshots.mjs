#!/usr/bin/env node
// screenshots.mjs SITE_DIR OUT_DIR: the README's pictures of the page, the
// calculator with worked example A computed, at a desktop width
// (web-desktop.png) and at a phone's (web-phone.png, the whole page).

import path from "node:path";

import { launchBrowser, loopbackContext } from "./browser.mjs";
import { COMMAND, inputSelector } from "./page-controls.mjs";
import { describeSite } from "./site-core.mjs";
import { serve } from "./static-server.mjs";
import { workedExamples } from "./test-data.mjs";
const SHOTS = [
  { file: "web-desktop.png", viewport: { width: 1000, height: 600 }, fullPage: false },
  { file: "web-phone.png", viewport: { width: 390, height: 844 }, fullPage: true },
];

const [site, outDir] = process.argv.slice(2);
if (!site || !outDir) {
  console.error("usage: screenshots.mjs SITE_DIR OUT_DIR");
  process.exit(2);
}
const description = await describeSite(site);
const exampleA = workedExamples(description).get("A").texts;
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
} finally {
  await browser.close();
  await server.close();
}
