#!/usr/bin/env node
// screenshots.mjs SITE_DIR OUT_DIR: the README's pictures of the page, the
// calculator with worked example A computed, at a desktop width
// (web-desktop.png) and at a phone's (web-phone.png, the whole page).

import path from "node:path";

import { launchBrowser, loopbackContext } from "./browser.mjs";
import { serve } from "./static-server.mjs";

const EXAMPLE_A = ["28800", "1800", "1800", "1200", "900", "600", "300", "0,5", "10000", "150", "50", "12,5"];
const SHOTS = [
  { file: "web-desktop.png", viewport: { width: 1000, height: 600 }, fullPage: false },
  { file: "web-phone.png", viewport: { width: 390, height: 844 }, fullPage: true },
];

const [site, outDir] = process.argv.slice(2);
if (!site || !outDir) {
  console.error("usage: screenshots.mjs SITE_DIR OUT_DIR");
  process.exit(2);
}
const server = await serve(site);
const browser = await launchBrowser();
try {
  for (const { file, viewport, fullPage } of SHOTS) {
    const context = await loopbackContext(browser, { viewport, locale: "cs-CZ", serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => Promise.all([window.tpmReady, document.fonts.ready]));
    await page.click("#Form1-Button2");
    for (const [index, text] of EXAMPLE_A.entries()) await page.fill(`#Form2-Edit${index + 1}`, text);
    await page.click("#Form2-Button5");
    await page.evaluate(() => document.activeElement.blur());
    await page.screenshot({ path: path.join(outDir, file), fullPage });
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
