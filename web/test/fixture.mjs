// What the browser tests share: the built site served on the loopback
// address, Debian's Chromium, and the window layouts the page is made from.

import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { launchBrowser, loopbackContext } from "../tools/browser.mjs";
import { readLayout } from "../tools/designer-layout.mjs";
import { serve } from "../tools/static-server.mjs";

export const REPOSITORY = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const SITE = path.resolve(process.env.TPM_SITE ?? path.join(REPOSITORY, "build-web/site"));

export const WIDE = { width: 1000, height: 700 };
export const PHONE = { width: 390, height: 844 };

export function layout(file) {
  return readLayout(fs.readFileSync(path.join(REPOSITORY, "ui", file), "utf8"));
}

// The entry fields and result labels in the calculator's order.
export const ENTRY_FIELDS = Array.from({ length: 12 }, (_, index) => `#Form2-Edit${index + 1}`);
export const RESULT_LABELS = Array.from({ length: 11 }, (_, index) => `#Form2-Label${index + 31}`);

// Starts the server and the browser once per test file.
export async function startSite() {
  if (!fs.existsSync(path.join(SITE, "index.html"))) throw new Error(`no site in ${SITE}: run make web`);
  const server = await serve(SITE);
  const browser = await launchBrowser();
  return {
    server,
    browser,
    newContext(options = {}) {
      return loopbackContext(browser, options);
    },
    async newPage({ viewport = WIDE, locale = "cs-CZ", query = "?separator=,", serviceWorkers = "block" } = {}) {
      const context = await loopbackContext(browser, { viewport, locale, serviceWorkers });
      const page = await context.newPage();
      page.errors = [];
      page.on("pageerror", (error) => page.errors.push(error.message));
      await page.goto(`${server.url}${query}`);
      await page.evaluate(() => Promise.all([window.tpmReady, document.fonts.ready]));
      return page;
    },
    async stop() {
      await browser.close();
      await server.close();
    },
  };
}

// Opens the calculator panel, types the twelve texts and presses "Spočítat".
export async function computeThroughThePage(page, texts) {
  if (await page.isVisible("#Form1")) await page.click("#Form1-Button2");
  for (const [index, text] of texts.entries()) await page.fill(ENTRY_FIELDS[index], text);
  await page.click("#Form2-Button5");
}

export function resultTexts(page) {
  return page.evaluate((selectors) => selectors.map((selector) => document.querySelector(selector).textContent),
    RESULT_LABELS);
}
