// The page in Chromium: the panels as the window layouts have them, and the
// calculator's behaviour through its fields, buttons and keys.

import assert from "node:assert/strict";
import path from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import { elementId, fontFamily } from "../tools/panel-html.mjs";
import {
  COMMAND, ENTRY_FIELDS, INDICATORS, INPUTS, PANEL, PHONE, RESULT_LABELS, SITE, WIDE, computeThroughThePage, focusedIs,
  layout, resultTexts, startSite, untilServiceWorkerControls,
} from "./fixture.mjs";
import { workedExamples } from "../tools/test-data.mjs";

const REFUSAL = "Pro zadané honoty nelze spočítat produktivitu údržby!";
const EXAMPLES = workedExamples({ inputs: INPUTS, indicators: INDICATORS });

let site;
before(async () => { site = await startSite(); });
after(() => site.stop());

async function messageBoxText(page) {
  await page.waitForSelector("#message-box[open]");
  return page.textContent("#message-box-text");
}

test("the worked examples through the fields and buttons", async () => {
  const page = await site.newPage();
  for (const [name, { texts, expected }] of EXAMPLES) {
    if (!expected) continue;
    await computeThroughThePage(page, texts);
    assert.deepEqual(await resultTexts(page), expected, `example ${name}`);
  }
  assert.deepEqual(page.errors, []);
});

test("refusal and error boxes are modal and leave the results", async () => {
  const page = await site.newPage();
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  const before = await resultTexts(page);

  await computeThroughThePage(page, EXAMPLES.get("D").texts);
  assert.equal(await messageBoxText(page), REFUSAL);
  assert.equal(await page.textContent("#message-box-caption"), "tpm");
  assert.equal(await page.evaluate(() => document.activeElement.id), "message-box-ok");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("message-box").open);
  assert.deepEqual(await resultTexts(page), before);

  await page.fill(ENTRY_FIELDS[3], "12.5");
  await page.click(COMMAND.compute);
  assert.equal(await messageBoxText(page), "'12.5' is not a valid floating point value.");
  // Nothing behind the box takes a click while it is open.
  await assert.rejects(page.click(COMMAND.clear, { timeout: 300 }));
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("message-box").open);
  assert.deepEqual(await resultTexts(page), before);
  assert.equal(await page.inputValue(ENTRY_FIELDS[3]), "12.5");
});

test("Spočítat shows at the keystroke that fills the last field", async () => {
  const page = await site.newPage();
  await page.click(COMMAND.open);
  const computeShown = () => page.isVisible(COMMAND.compute);
  for (const field of ENTRY_FIELDS.slice(0, 11)) await page.fill(field, "1");
  assert.equal(await computeShown(), false);
  await page.focus(ENTRY_FIELDS[11]);
  await page.keyboard.type(" ");  // a blank counts as filled
  assert.equal(await computeShown(), true);
  await page.keyboard.press("Backspace");
  assert.equal(await computeShown(), false);
  await page.keyboard.type("7");
  assert.equal(await computeShown(), true);
  await page.fill(ENTRY_FIELDS[4], "");
  assert.equal(await computeShown(), false);
});

test("Smazat empties the fields and keeps the results", async () => {
  const page = await site.newPage();
  await computeThroughThePage(page, EXAMPLES.get("B").texts);
  const results = await resultTexts(page);
  await page.click(COMMAND.clear);
  for (const field of ENTRY_FIELDS) assert.equal(await page.inputValue(field), "");
  assert.equal(await page.isVisible(COMMAND.compute), false);
  assert.deepEqual(await resultTexts(page), results);
});

test("Zpět and TPM keep fields, results and focus", async () => {
  const page = await site.newPage();
  await computeThroughThePage(page, EXAMPLES.get("C").texts);
  const results = await resultTexts(page);
  await page.focus(ENTRY_FIELDS[5]);
  await page.click(COMMAND.back);
  assert.equal(await page.isVisible(PANEL.calculator), false);
  assert.ok(await focusedIs(page, COMMAND.open));
  await page.keyboard.press("Enter");
  assert.equal(await page.isVisible(PANEL.title), false);
  for (const [index, text] of EXAMPLES.get("C").texts.entries()) {
    assert.equal(await page.inputValue(ENTRY_FIELDS[index]), text);
  }
  assert.deepEqual(await resultTexts(page), results);
  assert.equal(await page.isVisible(COMMAND.compute), true);
});

test("keyboard: focus order as designed, Enter and Space press buttons", async () => {
  const page = await site.newPage();
  const focused = () => page.evaluate(() => document.activeElement.id);
  assert.ok(await focusedIs(page, COMMAND.exit));  // "Konec" first
  await page.keyboard.press("Tab");
  assert.ok(await focusedIs(page, COMMAND.open));
  await page.keyboard.press("Space");
  assert.ok(await focusedIs(page, COMMAND.back));  // "Zpět" first on the calculator
  for (const field of ENTRY_FIELDS) await page.fill(field, "1");
  await page.focus(COMMAND.back);
  const form = layout("Unit2.ui");
  const order = form.tabOrder.map((name) => elementId(form, { name }));
  for (const expected of order.slice(1)) {
    await page.keyboard.press("Tab");
    assert.equal(await focused(), expected);
    // A field reached with the keyboard has its whole text selected.
    const selection = await page.evaluate(() => {
      const field = document.activeElement;
      return field instanceof HTMLInputElement ? [field.selectionStart, field.selectionEnd] : [0, 1];
    });
    assert.deepEqual(selection, [0, 1], expected);
  }
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.notEqual(ring, "none");
  await page.focus(COMMAND.back);
  await page.keyboard.press("Enter");
  assert.equal(await page.isVisible(PANEL.title), true);
  await page.focus(COMMAND.exit);
  await page.keyboard.press("Enter");  // "Konec": the page says it may be closed
  assert.match(await page.textContent("#exit-note"), /zavřít/);
  // White under the title panel's picture, where the page's style puts it.
  const look = await page.$eval("#exit-note", (note) => [getComputedStyle(note).color, getComputedStyle(note).position]);
  assert.deepEqual(look, ["rgb(255, 255, 255)", "absolute"]);
});

test("every control stands where the layouts put it, in their fonts and colours", async () => {
  const page = await site.newPage();
  for (const file of ["Unit1.ui", "Unit2.ui"]) {
    const form = layout(file);
    await page.evaluate((name) => {
      for (const panel of document.querySelectorAll(".panel")) panel.hidden = panel.id !== name;
      for (const control of document.querySelectorAll(`#${name} [hidden]`)) control.hidden = false;
      return document.fonts.ready;
    }, form.name);
    const ids = form.controls.map((control) => elementId(form, control));
    const measured = await page.evaluate(([form, ids]) => {
      const panel = document.getElementById(form.name).getBoundingClientRect();
      return ids.map((id) => {
        const element = document.getElementById(id);
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return {
          x: box.left - panel.left, y: box.top - panel.top, width: box.width, height: box.height,
          text: element.tagName === "INPUT" ? "" : element.textContent, fontSize: style.fontSize,
          color: style.color, family: style.fontFamily,
        };
      });
    }, [form, ids]);
    form.controls.forEach((control, index) => {
      const seen = measured[index];
      const where = `${form.name} ${control.name}`;
      assert.deepEqual([seen.x, seen.y], [control.rect.x, control.rect.y], where);
      if (control.kind !== "label") assert.deepEqual([seen.width, seen.height], [control.rect.width, control.rect.height], where);
      if (control.kind === "label" && control.text !== "" && file === "Unit2.ui") {
        // FreeSans is a little wider or narrower than the font the layout names.
        assert.ok(Math.abs(seen.width - control.rect.width) <= control.rect.width * 0.15, `${where} ${seen.width}`);
      }
      if (control.kind === "label") assert.equal(seen.text, control.text, where);
      if (control.font) assert.equal(seen.fontSize, `${control.font.pixelSize}px`, where);
      if (control.colour) assert.equal(seen.color, `rgb(${control.colour.join(", ")})`, where);
      assert.equal(seen.family, fontFamily(control.font?.pixelSize ?? form.font.pixelSize), where);
    });
    const size = await page.evaluate((name) => {
      const box = document.getElementById(name).getBoundingClientRect();
      return [box.width, box.height];
    }, form.name);
    assert.deepEqual(size, [form.width, form.height]);
  }
  for (const face of ['11px "TPM Sans Small"', '15px "TPM Sans"', 'bold 19px "TPM Sans"']) {
    assert.ok(await page.evaluate((face) => document.fonts.check(face, "Výpočet"), face), face);
  }
});

test("every field is named by its caption and symbol, every result described by its caption", async () => {
  const page = await site.newPage();
  await page.click(COMMAND.open);
  for (const { name, caption } of INPUTS) {
    const field = page.getByRole("textbox", { name: `${caption}, ${name}`, exact: true });
    assert.equal(await field.getAttribute("data-input"), name);
    assert.equal(await field.getAttribute("inputmode"), "decimal");
  }
  for (const { name, caption } of INDICATORS) {
    const described = await page.locator(`[data-indicator="${name}"]`).evaluate((result) =>
      document.getElementById(result.getAttribute("aria-describedby")).textContent);
    assert.equal(described, caption);
  }
});

test("the separator comes from the browser unless the address names one", async () => {
  const cases = [
    { locale: "cs-CZ", query: "", separator: "," },
    { locale: "en-US", query: "", separator: "." },
    { locale: "en-US", query: "?separator=,", separator: "," },
  ];
  for (const { locale, query, separator } of cases) {
    const page = await site.newPage({ locale, query });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.separator), separator, locale + query);
    assert.match(await page.textContent("#page-separator"), new RegExp(`„\\${separator}“`));
    await computeThroughThePage(page, EXAMPLES.get("A").texts.map((text) => text.replace(",", separator)));
    assert.equal((await resultTexts(page))[2], `0${separator}4505`);
  }
});

test("phone: one column, no horizontal scrolling, large touch targets", async () => {
  const page = await site.newPage({ viewport: PHONE });
  const fits = () => page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  assert.ok(await fits(), "title panel");
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  assert.ok(await fits(), "calculator panel");
  const heights = await page.evaluate((calculator) => [...document.querySelectorAll(
    `${calculator} input, ${calculator} button`)].filter((control) => control.checkVisibility())
    .map((control) => control.getBoundingClientRect().height), PANEL.calculator);
  assert.ok(heights.every((height) => height >= 44), String(heights));
  // Field order top to bottom, the results below the last field.
  const tops = await page.evaluate((selectors) => selectors.map((selector) =>
    document.querySelector(selector).getBoundingClientRect().top), [...ENTRY_FIELDS, ...RESULT_LABELS]);
  assert.deepEqual(tops, [...tops].sort((a, b) => a - b));
  assert.deepEqual((await resultTexts(page))[0], EXAMPLES.get("A").expected[0]);
});

test("works without a network after the first visit", async () => {
  const page = await site.newPage({ serviceWorkers: "allow" });
  await untilServiceWorkerControls(page);
  site.server.setOffline(true);
  try {
    await page.context().setOffline(true);
    await page.reload();
    await page.evaluate(() => window.tpmReady);
    await computeThroughThePage(page, EXAMPLES.get("A").texts);
    assert.deepEqual(await resultTexts(page), EXAMPLES.get("A").expected);
    assert.ok(await page.evaluate(() => document.fonts.check('11px "TPM Sans Small"')));
  } finally {
    site.server.setOffline(false);
  }
});

test("installable: the manifest and the service worker pass Chromium's checks", async () => {
  const page = await site.newPage({ serviceWorkers: "allow" });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.context().newCDPSession(page);
  const { errors } = await session.send("Page.getAppManifest");
  assert.deepEqual(errors, []);
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  // The test's browser context is a private one, which no site may install to.
  assert.deepEqual(installabilityErrors.filter(({ errorId }) => errorId !== "in-incognito"), []);
});

test("works opened from disk", async () => {
  const context = await site.newContext();
  const page = await context.newPage();
  await page.goto(`${pathToFileURL(path.join(SITE, "index.html"))}?separator=,`);
  await page.evaluate(() => window.tpmReady);
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  assert.deepEqual(await resultTexts(page), EXAMPLES.get("A").expected);
  await context.close();
});

// A slow network: the faces and the core come seconds after the rest of the
// page.
test("before its faces and core arrive the page shows its texts and takes typing", async () => {
  const context = await site.newContext({ viewport: WIDE, locale: "cs-CZ" });
  const held = async (pattern) => {
    let release;
    const holding = new Promise((resolve) => { release = resolve; });
    await context.route(pattern, async (route) => {
      await holding;
      await route.fallback();
    });
    return release;
  };
  const releaseFaces = await held(/\.woff2$/);
  const releaseCore = await held(/\/tpm\.js$/);
  const page = await context.newPage();
  await page.goto(`${site.server.url}?separator=,`, { waitUntil: "domcontentloaded" });
  assert.equal(await page.evaluate(() => document.fonts.check('15px "TPM Sans"', "TPM")), false);
  await page.waitForFunction(() => document.activeElement?.dataset.command === "exit");
  // The heading's letters are drawn (in a stand-in face), not held back.
  // Chromium's own capture: Playwright's would wait for the faces.
  const heading = page.locator("#Form1-Label1");
  const browserSide = await context.newCDPSession(page);
  const capture = async () => (await browserSide.send("Page.captureScreenshot",
    { clip: { ...(await heading.boundingBox()), scale: 1 } })).data;
  const drawn = await capture();
  await heading.evaluate((element) => { element.style.color = "transparent"; });
  const blank = await capture();
  await heading.evaluate((element) => { element.style.color = ""; });
  assert.notEqual(drawn, blank);

  // Typed before the core is there, the values are taken; "Spočítat" shows
  // once the core has come and answers at its first press.
  const { texts, expected } = EXAMPLES.get("A");
  await page.click(COMMAND.open);
  for (const [index, text] of texts.entries()) await page.fill(ENTRY_FIELDS[index], text);
  assert.equal(await page.isVisible(COMMAND.compute), false);
  releaseCore();
  await page.waitForSelector(COMMAND.compute, { state: "visible" });
  await page.click(COMMAND.compute);
  assert.deepEqual(await resultTexts(page), expected);

  releaseFaces();
  await page.evaluate(() => document.fonts.ready);
  assert.ok(await page.evaluate(() => document.fonts.check('bold 19px "TPM Sans"', "Výpočet")));
  await context.close();
});

test("a browser that cannot run the core says so instead of loading for ever", async () => {
  for (const broken of ["instantiate"]) {
    const context = await site.newContext();
    await context.addInitScript((name) => {
      WebAssembly[name] = function () { throw new WebAssembly.CompileError("no WebAssembly exceptions"); };
    }, broken);
    const page = await context.newPage();
    await page.goto(`${site.server.url}?separator=,`);
    const failure = await page.evaluate(() => Promise.race([
      window.tpmReady.then(() => "ready", (error) => error.message),
      new Promise((resolve) => setTimeout(resolve, 10000, "still loading")),
    ]));
    assert.equal(failure, "no WebAssembly exceptions", broken);
    assert.equal(await page.textContent("#page-loading"), "Výpočet nelze spustit: no WebAssembly exceptions");
    await context.close();
  }
});

test("a separator of the number grammar in the address is refused with a note; the switch is remembered", async () => {
  for (const asked of ["1", "E", "e", "-", "+", "%20", ",,"]) {
    const page = await site.newPage({ query: `?separator=${asked}` });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.separator), ",", asked);
    assert.ok(await page.isVisible("#separator-refused"), asked);
    assert.match(await page.textContent("#separator-refused"), /nelze použít/);
    await computeThroughThePage(page, EXAMPLES.get("A").texts);
    assert.deepEqual(await resultTexts(page), EXAMPLES.get("A").expected, asked);
    await page.context().close();
  }
  // English: "." until the switch chooses ","; the choice outlives a reload.
  const page = await site.newPage({ locale: "en-US", query: "" });
  assert.equal(await page.isVisible("#separator-refused"), false);
  assert.match(await page.textContent("#page-separator"), /„\.“/);
  await page.click("#separator-switch");
  assert.match(await page.textContent("#page-separator"), /„,“ \(podle vaší volby\)/);
  await page.reload();
  await page.evaluate(() => window.tpmReady);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.separator), ",");
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  assert.deepEqual(await resultTexts(page), EXAMPLES.get("A").expected);
  // The address's separator gives way to the switch, which takes it out.
  await page.goto(`${site.server.url}?separator=.`);
  await page.evaluate(() => window.tpmReady);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.separator), ".");
  await page.click("#separator-switch");
  assert.equal(await page.evaluate(() => [document.documentElement.dataset.separator, location.search].join()), ",,");
});

// Pastes `text` into the field `selector` as a browser does.
function paste(page, selector, text) {
  return page.$eval(selector, (field, text) => {
    field.focus();
    const data = new DataTransfer();
    data.setData("text/plain", text);
    field.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

test("a row pasted from a spreadsheet fills the field and the ones after it", async () => {
  const page = await site.newPage();
  await page.click(COMMAND.open);
  const { texts, expected } = EXAMPLES.get("A");
  await paste(page, ENTRY_FIELDS[0], `${texts.join("\t")}\r\n`);
  for (const [index, text] of texts.entries()) assert.equal(await page.inputValue(ENTRY_FIELDS[index]), text);
  assert.equal(await page.isVisible(COMMAND.compute), true);
  await page.click(COMMAND.compute);
  assert.deepEqual(await resultTexts(page), expected);
  // From the eleventh field: two values taken, the rest left out.
  await paste(page, ENTRY_FIELDS[10], "7;8;9");
  assert.deepEqual([await page.inputValue(ENTRY_FIELDS[10]), await page.inputValue(ENTRY_FIELDS[11])], ["7", "8"]);
  assert.equal(await page.inputValue(ENTRY_FIELDS[9]), texts[9]);
});

test("results of earlier values are marked after Smazat, a refusal or an error, until the next results", async () => {
  const page = await site.newPage();
  const marked = () => page.evaluate((selectors) => selectors.map((selector) => {
    const label = document.querySelector(selector);
    const note = document.getElementById("results-stale");
    const described = (label.getAttribute("aria-describedby") ?? "").split(" ").includes(note?.id);
    return Boolean(described && note.checkVisibility() && note.textContent && label.classList.contains("stale"));
  }), RESULT_LABELS);
  const all = (value) => Array(RESULT_LABELS.length).fill(value);
  await page.click(COMMAND.open);
  await page.click(COMMAND.clear);
  assert.deepEqual(await marked(), all(false), "no results yet");
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  assert.deepEqual(await marked(), all(false));
  await page.click(COMMAND.clear);
  assert.deepEqual(await marked(), all(true), "after Smazat");
  await computeThroughThePage(page, EXAMPLES.get("A").texts);
  assert.deepEqual(await marked(), all(false));
  for (const texts of [EXAMPLES.get("D").texts, Object.assign([...EXAMPLES.get("A").texts], { 0: "x" })]) {
    await computeThroughThePage(page, EXAMPLES.get("A").texts);
    await computeThroughThePage(page, texts);
    await page.keyboard.press("Escape");
    assert.deepEqual(await marked(), all(true), texts[0]);
  }
});

test("phone: Smazat stands apart from Spočítat and can be undone until a field changes", async () => {
  const page = await site.newPage({ viewport: PHONE });
  const { texts } = EXAMPLES.get("A");
  await computeThroughThePage(page, texts);
  const [clear, compute] = await Promise.all([COMMAND.clear, COMMAND.compute].map((selector) =>
    page.$eval(selector, (button) => button.getBoundingClientRect().toJSON())));
  assert.ok(compute.top - clear.bottom >= 2 * compute.height, `${clear.bottom} ${compute.top}`);
  const fieldTexts = () => Promise.all(ENTRY_FIELDS.map((field) => page.inputValue(field)));

  // Undone from the keyboard: Tab goes from Smazat to Vrátit; the focus
  // returns to Smazat.
  await page.focus(COMMAND.clear);
  await page.keyboard.press("Enter");
  assert.deepEqual(await fieldTexts(), Array(12).fill(""));
  await page.keyboard.press("Tab");
  assert.ok(await focusedIs(page, "#clear-undo-button"));
  await page.waitForTimeout(1000);
  await page.keyboard.press("Enter");
  assert.deepEqual(await fieldTexts(), texts);
  assert.ok(await focusedIs(page, COMMAND.clear));
  assert.equal(await page.isVisible("#clear-undo"), false);
  assert.equal(await page.isVisible(COMMAND.compute), true);
  assert.equal(await page.isVisible("#results-stale"), false);

  // Offered however long it takes to reach, until a field changes.
  await page.click(COMMAND.clear);
  await page.clock.install();
  await page.clock.runFor(60000);
  assert.equal(await page.isVisible("#clear-undo"), true);
  await page.fill(ENTRY_FIELDS[0], "1");
  assert.equal(await page.isVisible("#clear-undo"), false);
  assert.deepEqual(await fieldTexts(), ["1", ...Array(11).fill("")]);
  await page.context().close();
});

test("the first visit downloads each file once and stores the page once", async () => {
  // Without the loopback filter: intercepting requests turns the browser's
  // cache off, which the worker takes the page's files from. The page asks
  // for its own files only.
  const context = await site.browser.newContext({ serviceWorkers: "allow", locale: "cs-CZ" });
  const page = await context.newPage();
  const start = site.server.requests.length;
  await page.goto(site.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const counts = new Map();
  for (const path of site.server.requests.slice(start)) counts.set(path, (counts.get(path) ?? 0) + 1);
  const twice = [...counts].filter(([path, count]) => count > 1 && path !== "/sw.js");
  assert.deepEqual(twice, []);
  const stored = await page.evaluate(async () => {
    const names = await caches.keys();
    const store = await caches.open(names[0]);
    return (await store.keys()).map((request) => new URL(request.url).pathname);
  });
  assert.ok(stored.includes("/") && !stored.includes("/index.html"), String(stored));
  await context.close();
});

test("a message box with a long text keeps its caption and button in view", async () => {
  const page = await site.newPage({ viewport: PHONE });
  const long = "9".repeat(5000) + "x";
  await computeThroughThePage(page, Object.assign([...EXAMPLES.get("A").texts], { 0: long }));
  await page.waitForSelector("#message-box[open]");
  const inView = await page.evaluate(() => ["message-box-caption", "message-box-ok"].map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return box.top >= 0 && box.bottom <= window.innerHeight;
  }));
  assert.deepEqual(inView, [true, true]);
  assert.equal(await page.textContent("#message-box-text"), `'${long}' is not a valid floating point value.`);
});

test("opened from disk, the page logs no errors", async () => {
  const context = await site.newContext();
  const page = await context.newPage();
  const logged = [];
  page.on("console", (message) => { if (message.type() === "error") logged.push(message.text()); });
  await page.goto(`${pathToFileURL(path.join(SITE, "index.html"))}?separator=,`);
  await page.evaluate(() => Promise.all([window.tpmReady, document.fonts.ready]));
  assert.deepEqual(logged, []);
  await context.close();
});
