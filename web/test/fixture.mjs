// What the browser tests share: the built site served on the loopback
// address, Debian's Chromium, the window layouts the page is made from, and
// the core's description of the calculator, by which the page's controls are
// found.

import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { launchBrowser, loopbackContext } from "../tools/browser.mjs";
import { readLayout } from "../tools/designer-layout.mjs";
import { COMMAND, PANEL, indicatorSelector, inputSelector } from "../tools/page-controls.mjs";
import { describeSite } from "../tools/site-core.mjs";
import { serve } from "../tools/static-server.mjs";

export const REPOSITORY = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const SITE = path.resolve(process.env.TPM_SITE ?? path.join(REPOSITORY, "build-web/site"));

export const WIDE = { width: 1000, height: 700 };
export const PHONE = { width: 390, height: 844 };

export function layout(file) {
  return readLayout(path.join(REPOSITORY, "ui", file));
}

// The calculator's inputs and indicators as the site's core describes them.
export const { inputs: INPUTS, indicators: INDICATORS } = await describeSite(SITE);

// The entry fields and result labels in the calculator's order, the panels
// and the buttons, by the names the site build stamps on them.
export const ENTRY_FIELDS = INPUTS.map(({ name }) => inputSelector(name));
export const RESULT_LABELS = INDICATORS.map(({ name }) => indicatorSelector(name));
export { COMMAND, PANEL };

// Whether the focused element is the one `selector` names.
export function focusedIs(page, selector) {
  return page.evaluate((selector) => document.activeElement.matches(selector), selector);
}

// Waits until the site's service worker is active and controls `page`.
export function untilServiceWorkerControls(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
    }
  });
}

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
  if (await page.isVisible(PANEL.title)) await page.click(COMMAND.open);
  for (const [index, text] of texts.entries()) await page.fill(ENTRY_FIELDS[index], text);
  await page.click(COMMAND.compute);
}

export function resultTexts(page) {
  return page.evaluate((selectors) => selectors.map((selector) => document.querySelector(selector).textContent),
    RESULT_LABELS);
}
