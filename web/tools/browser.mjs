// Debian's Chromium, headless, driven by playwright-core: no browser of its
// own is downloaded, and nothing but the loopback address is reached.

import { chromium } from "playwright-core";

export const CHROMIUM = process.env.TPM_CHROMIUM ?? "/usr/bin/chromium";

const FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];

// playwright-core starts the browser with a new, empty profile folder.
export function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, args: FLAGS, headless: true });
}

// A browser context that lets requests go only to the loopback address and
// to files.
export async function loopbackContext(browser, options = {}) {
  const context = await browser.newContext(options);
  await context.route(/.*/, (route) => {
    const { protocol, hostname } = new URL(route.request().url());
    const local = protocol === "file:" || protocol === "data:" || hostname === "127.0.0.1" || hostname === "localhost";
    return local ? route.continue() : route.abort("blockedbyclient");
  });
  return context;
}
