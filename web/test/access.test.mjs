// Every student reaches every result: the page checked by axe-core in
// Chromium in its designed colours, asked for more contrast and with forced
// colours; a phone that opens at the top; the page's landmarks and headings.

import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import { after, before, test } from "node:test";

import {
  COMMAND, ENTRY_FIELDS, INDICATORS, INPUTS, PANEL, PHONE, RESULT_LABELS, WIDE, computeThroughThePage, startSite,
} from "./fixture.mjs";
import { workedExamples } from "../tools/test-data.mjs";

const EXAMPLES = workedExamples({ inputs: INPUTS, indicators: INDICATORS });
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let site;
before(async () => { site = await startSite(); });
after(() => site.stop());

// axe-core's violations of the page as it stands, as "rule (impact): where".
async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.addScriptTag({ content: AXE });
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map(({ id, impact, nodes }) => ({ id, impact, targets: nodes.map((node) => node.target.join(" ")) })));
  return found;
}

// The states a student meets: the title panel, the calculator with results,
// the results marked as earlier ones, and the message box.
async function eachState(page, check) {
  await check("title panel");
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  await check("results");
  await page.click(COMMAND.clear);
  await check("results of earlier values");
  await computeThroughThePage(page, EXAMPLES.get("D").texts);
  await page.waitForSelector("#message-box[open]");
  await check("message box");
}

const MODES = [
  { name: "designed colours", media: {}, allowed: ["color-contrast"] },
  { name: "prefers-contrast: more", media: { contrast: "more" }, allowed: [] },
  { name: "forced colours", media: { forcedColors: "active" }, allowed: [] },
];

for (const { name, media, allowed } of MODES) {
  test(`axe-core: no serious or critical violation, ${name}`, async () => {
    for (const viewport of [WIDE, PHONE]) {
      const page = await site.newPage({ viewport });
      await page.emulateMedia(media);
      await eachState(page, async (state) => {
        const found = (await violations(page)).filter(({ id }) => !allowed.includes(id));
        const where = `${name}, ${viewport.width} px, ${state}`;
        // Of minor and moderate findings only the designed colours' contrast may remain.
        assert.deepEqual(found, [], `${where}: ${JSON.stringify(found)}`);
      });
      await page.context().close();
    }
  });
}

test("the page names the program; each panel is a region named by its heading; no tabindex", async () => {
  const page = await site.newPage();
  assert.match(await page.title(), /^TPM – /);
  for (const panel of [PANEL.title, PANEL.calculator]) {
    const named = await page.$eval(panel, (section) => {
      const heading = section.querySelector("h1");
      return [section.getAttribute("aria-labelledby") === heading.id, heading.textContent.trim() !== ""];
    });
    assert.deepEqual(named, [true, true], panel);
  }
  assert.equal(await page.locator("[tabindex]").count(), 0);
  assert.equal(await page.locator("h1:visible").count(), 1);
});

test("phone: the calculator opens at its top with the first field in view; back, the title shows whole", async () => {
  const page = await site.newPage({ viewport: PHONE });
  const inView = (selector) => page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return box.top >= 0 && box.bottom <= window.innerHeight;
  });
  await page.click(COMMAND.open);
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  assert.ok(await inView(ENTRY_FIELDS[0]));
  assert.ok(await inView(`${PANEL.calculator} h1`));
  // Tab goes on in the designed order: from Zpět to the first field.
  assert.ok(await page.evaluate((back) => document.activeElement.matches(back), COMMAND.back));
  await page.keyboard.press("Tab");
  assert.ok(await page.evaluate((first) => document.activeElement.matches(first), ENTRY_FIELDS[0]));
  // Far down the page, then back to the title panel.
  await page.focus(ENTRY_FIELDS[11]);
  await page.click(COMMAND.back);
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  assert.ok(await inView(`${PANEL.title} h1`));
  // Back on the calculator, at its top again, Zpět (clicked last) focused.
  await page.click(COMMAND.open);
  assert.ok(await page.evaluate((back) => document.activeElement.matches(back), COMMAND.back));
  assert.equal(await page.evaluate(() => window.scrollY), 0);
});

test("the links and the separator switch: targets of 24 px at least, with the panel's focus ring", async () => {
  for (const viewport of [WIDE, PHONE]) {
    const page = await site.newPage({ viewport });
    const links = page.locator(".page-note a");
    assert.equal(await links.count(), 2);
    for (const box of await links.evaluateAll((all) => all.map((link) => link.getBoundingClientRect().toJSON()))) {
      assert.ok(box.height >= 24 && box.width >= 24, `${viewport.width} px: ${JSON.stringify(box)}`);
    }
    const ring = async (selector) => {
      await page.focus(selector);
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.press("Tab");
      return page.$eval(selector, (control) => {
        const style = getComputedStyle(control);
        return [control === document.activeElement, style.outlineStyle, style.outlineWidth, style.outlineColor, style.boxShadow];
      });
    };
    const panelRing = await ring(COMMAND.exit);
    for (const selector of ["#separator-switch", '.page-note a[href="kontrola.html"]', '.page-note a[href="ucitel.html"]']) {
      assert.deepEqual(await ring(selector), panelRing, `${viewport.width} px: ${selector}`);
    }
    await page.context().close();
  }
});

test("a result a click has focused shows the focus ring, and Tab passes the results by", async () => {
  const page = await site.newPage();
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  const result = RESULT_LABELS[4];
  await page.click(result);
  const shown = await page.$eval(result, (label) =>
    [label === document.activeElement, getComputedStyle(label).outlineStyle, getComputedStyle(label).outlineWidth]);
  assert.deepEqual(shown, [true, "solid", "2px"]);
  await page.focus(COMMAND.back);
  for (let step = 0; step < 20; ++step) {
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.dataset.indicator), undefined);
  }
  assert.equal(await page.locator("[tabindex]").count(), 0);
  await page.context().close();
});
