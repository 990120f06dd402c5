// The pages heard through Orca, the screen reader students use, in Chromium
// on a desktop of the test's own (web/test/desktop.mjs): what Orca says is
// what it writes to its speech log. Keys go to the desktop as a student's
// do (xdotool), so that Orca sees them; fields are filled by the test.
//   calculator page: "Spočítat" announces the eleven results, each after its
//     caption, in display order; browse mode reads each result beside its
//     caption, and where-am-I there gives both; a clicked result is heard;
//   the message box is heard on opening: a dialog, its caption, its text;
//   title panel: the note "Konec" writes is heard;
//   check page: "Zkontrolovat" announces the summary; browse mode reads it,
//     and each result with its caption and its mark.

import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { COMMAND, ENTRY_FIELDS, INDICATORS, INPUTS, RESULT_LABELS, SITE } from "./fixture.mjs";
import { startDesktop } from "./desktop.mjs";
import { serve } from "../tools/static-server.mjs";
import { workedExamples } from "../tools/test-data.mjs";

const EXAMPLES = workedExamples({ inputs: INPUTS, indicators: INDICATORS });
const EXAMPLE = EXAMPLES.get("A");
const REFUSAL = "Pro zadané honoty nelze spočítat produktivitu údržby!";
const bare = (caption) => caption.replace(/:\s*$/, "");

let server;
let desktop;
before(async () => {
  server = await serve(SITE);
  desktop = await startDesktop();
});
after(async () => {
  await desktop?.stop();
  await server?.close();
});

// Opens the page and waits until Orca has read it out.
async function openPage(address) {
  const page = await desktop.newPage(`${server.url}${address}`);
  await desktop.orca.says(() => {}, null, { seconds: 30, quiet: 2000 });
  return page;
}

// Focuses the button `selector`, waits until Orca has said its name (as a
// student does, who hears where the focus is), then presses a key that Orca
// hears and waits for an utterance that `wanted` accepts.
async function pressOn(page, selector, key, wanted) {
  const name = await page.textContent(selector);
  await desktop.orca.says(() => page.focus(selector), (text) => text.includes(name), { seconds: 20 });
  await desktop.orca.says(() => {}, null, { seconds: 5, quiet: 1000 });
  return desktop.orca.says(() => desktop.key(key), wanted, { seconds: 20 });
}

// Moves through browse mode line by line with `key` until a line has `last`
// (or after `limit` lines); gives each line's utterances as one text.
async function browse(key, last, limit = 40) {
  const lines = [];
  for (let line = 0; line < limit; ++line) {
    const { heard } = await desktop.orca.says(() => desktop.key(key), null, { seconds: 5, quiet: 700 });
    lines.push(heard.join(" "));
    if (lines.at(-1).includes(last)) break;
  }
  return lines;
}

const resultHeard = (text, index) => text.includes(`${INDICATORS[index].caption} ${EXAMPLE.expected[index].trim()}`);

test("calculator page: the results announced in order with their captions, read in browse mode, heard clicked", async () => {
  const page = await openPage("?separator=,");
  await page.click(COMMAND.open);
  for (const [index, text] of EXAMPLE.texts.entries()) await page.fill(ENTRY_FIELDS[index], text);

  const { said, heard } = await pressOn(page, COMMAND.compute, "space", (text) => resultHeard(text, 0));
  const announcement = said ?? "";
  const places = INDICATORS.map((indicator, index) => (resultHeard(announcement, index)
    ? announcement.indexOf(indicator.caption) : -1));
  assert.ok(places.every((place, index) => place >= 0 && (index === 0 || place > places[index - 1])),
    `announced: ${JSON.stringify(heard)}`);

  // From "Spočítat" down through the results: each line its caption and
  // value, and where-am-I on the line both.
  const lines = [];
  const asked = [];
  for (let line = 0; line < 20 && asked.length < INDICATORS.length; ++line) {
    const { heard: read } = await desktop.orca.says(() => desktop.key("Down"), null, { seconds: 5, quiet: 700 });
    lines.push(read.join(" "));
    if (!INDICATORS.some(({ caption }) => lines.at(-1).includes(caption))) continue;
    const { heard: where } = await desktop.orca.says(() => desktop.key("KP_Enter"), null, { seconds: 5, quiet: 1000 });
    asked.push(where.join(" "));
  }
  for (const [index, { caption }] of INDICATORS.entries()) {
    const value = EXAMPLE.expected[index].trim();
    const line = lines.find((text) => text.includes(caption)) ?? "";
    assert.ok(line.includes(value), `browse mode, ${caption}: ${JSON.stringify(lines)}`);
    const where = asked.find((text) => text.includes(caption)) ?? "";
    assert.ok(where.includes(value), `where-am-I, ${caption}: ${JSON.stringify(asked)}`);
  }

  // A click on a result focuses it and is heard.
  for (const index of [0, 4, 10]) {
    const clicked = await desktop.orca.says(() => page.click(RESULT_LABELS[index]), (text) => resultHeard(text, index));
    assert.ok(clicked.said, `clicked ${INDICATORS[index].name}: ${JSON.stringify(clicked.heard)}`);
    assert.ok(await page.evaluate((selector) => document.activeElement.matches(selector), RESULT_LABELS[index]));
  }
  await page.context().close();
});

test("calculator page: the refusal and the error box heard on opening, as a dialog with its caption and text", async () => {
  const page = await openPage("?separator=,");
  await page.click(COMMAND.open);
  const error = Object.assign([...EXAMPLE.texts], { 11: "x" });
  for (const [texts, message] of [[EXAMPLES.get("D").texts, REFUSAL], [error, "'x' is not a valid floating point value."]]) {
    for (const [index, text] of texts.entries()) await page.fill(ENTRY_FIELDS[index], text);
    const { heard } = await pressOn(page, COMMAND.compute, "space", (text) => text.includes(message));
    const opening = heard.join(" ");
    assert.ok(/\btpm\b/.test(opening) && /dialog/.test(opening) && opening.includes(message), JSON.stringify(heard));
    await desktop.orca.says(() => desktop.key("Return"), null, { seconds: 5 });
    await page.waitForFunction(() => !document.getElementById("message-box").open);
  }
  await page.context().close();
});

test("title panel: what Konec says is heard", async () => {
  const page = await openPage("?separator=,");
  const note = "Program je ukončen, stránku můžete zavřít.";
  const { said, heard } = await pressOn(page, COMMAND.exit, "space", (text) => text.includes(note));
  assert.ok(said, `heard: ${JSON.stringify(heard)}`);
  await page.context().close();
});

test("check page: the summary announced and read in browse mode, each result with its caption and mark", async () => {
  const page = await openPage("kontrola.html");
  await page.waitForSelector("body[data-ready]");
  for (const [index, { name }] of INPUTS.entries()) await page.fill(`#in-${name}`, EXAMPLE.texts[index]);
  // All right but the last: 1 too many in its last shown digit.
  const typed = EXAMPLE.expected.map((text) => text.trim());
  typed[10] = typed[10].replace(/\d$/, (digit) => String((Number(digit) + 1) % 10));
  for (const [index, { name }] of INDICATORS.entries()) await page.fill(`#res-${name}`, typed[index]);

  const summary = `Správně 10 z ${INDICATORS.length}.`;
  const { said, heard } = await pressOn(page, "#submit", "space", (text) => text.startsWith(summary.slice(0, -1)));
  assert.ok(said, `announced: ${JSON.stringify(heard)}`);

  const below = await browse("Down", "Správně");
  assert.ok(below.at(-1).includes(summary.slice(0, -1)), `browse mode below: ${JSON.stringify(below)}`);
  const above = await browse("Up", bare(INDICATORS[0].caption), 20);
  for (const [index, { caption }] of INDICATORS.entries()) {
    const line = above.find((text) => text.includes(`${bare(caption)} `)) ?? "";
    const mark = index === 10 ? "špatně" : "správně";
    assert.ok(line.includes(typed[index]) && line.includes(mark), `browse mode, ${caption}: ${JSON.stringify(above)}`);
  }
  await page.context().close();
});
