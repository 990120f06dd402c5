// The JavaScript API over the case tables it shares with the core's tests,
// in the browser.

import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { INDICATORS, INPUTS, layout, startSite } from "./fixture.mjs";
import { readDataTable, tableValue, workedExamples } from "../tools/test-data.mjs";

const EXAMPLES = workedExamples({ inputs: INPUTS, indicators: INDICATORS });

let site;
let page;
before(async () => {
  site = await startSite();
  page = await site.newPage();
});
after(() => site.stop());

const callIn = (target) => (name, ...args) => target.evaluate(([name, args]) => {
  try {
    return { value: window.tpm[name](...args) };
  } catch (error) {
    return { thrown: error.message, type: error.name };
  }
}, [name, args]);
const call = (name, ...args) => callIn(page)(name, ...args);

test("compute gives the worked examples to the character", async () => {
  assert.ok(EXAMPLES.size >= 4);
  for (const [name, { texts, expected }] of EXAMPLES) {
    const { value } = await call("compute", texts, ",");
    if (expected) {
      assert.deepEqual(value, { kind: "ok", texts: expected }, `example ${name}`);
    } else {
      assert.deepEqual(value, { kind: "refused", message: "Pro zadané honoty nelze spočítat produktivitu údržby!" },
        `example ${name}`);
    }
  }
});

test("compute reports failures as the error box shows them", async () => {
  const texts = EXAMPLES.get("B").texts;
  const cases = [
    [3, "12.5", "'12.5' is not a valid floating point value."],
    [8, "1E400", "Floating point overflow."],
    [0, " ", "' ' is not a valid floating point value."],
  ];
  for (const [field, text, message] of cases) {
    const changed = Object.assign([...texts], { [field]: text });
    assert.deepEqual((await call("compute", changed, ",")).value, { kind: "error", message });
  }
  // The same texts with the point as separator.
  const withPoint = EXAMPLES.get("A").texts.map((text) => text.replace(",", "."));
  assert.equal((await call("compute", withPoint, ".")).value.texts[2], "0.4505");
});

test("compute and the conversions check their arguments", async () => {
  assert.match((await call("compute", ["1"], ",")).thrown, /twelve texts/);
  assert.match((await call("compute", Array(12).fill("1"), ",,")).thrown, /one character/);
  assert.match((await call("format", "%4.4f", 1, ",")).thrown, /a form is/);
  assert.equal((await call("format", "10.1", -0.25, ",")).value, "      -0,3");
  assert.match((await call("floatToStr", "1", ",")).thrown, /number/);
  // An array with holes is refused as any other wrong list of texts.
  const holed = (await call("compute", Array(12).fill("1").map((text, index) => (index === 5 ? undefined : text)), ","));
  assert.deepEqual(holed.type, "TypeError");
  const sparse = await page.evaluate(() => {
    const texts = new Array(12);
    texts[0] = "1";
    try {
      window.tpm.compute(texts, ",");
      return "accepted";
    } catch (error) {
      return `${error.name}: ${error.message}`;
    }
  });
  assert.equal(sparse, "TypeError: compute takes twelve texts");
});

test("a separator that the number grammar uses is refused", async () => {
  const texts = EXAMPLES.get("A").texts;
  for (const separator of ["1", "0", "E", "e", "-", "+", " ", "\t", ",,", ""]) {
    const { thrown, type } = await call("compute", texts, separator);
    assert.equal(type, "TypeError", JSON.stringify(separator));
    assert.equal(thrown, "the separator is one character that is no digit, sign, space or exponent letter");
    assert.equal((await call("separatorUsable", separator)).value, false);
    assert.equal((await call("strToFloat", "1", separator)).type, "TypeError");
  }
  for (const separator of [",", ".", "\u066B", "/"]) assert.equal((await call("separatorUsable", separator)).value, true);
});

test("NaN and the infinities get the errors the calculator's arithmetic raises", async () => {
  const cases = [[NaN, "Invalid floating point operation."], [Infinity, "Floating point overflow."],
    [-Infinity, "Floating point overflow."]];
  for (const [value, message] of cases) {
    assert.deepEqual(await call("floatToStr", value, ","), { thrown: message, type: "Error" }, String(value));
    assert.deepEqual(await call("format", "4.4", value, ","), { thrown: message, type: "Error" }, String(value));
  }
});

test("describe names the inputs and indicators; the fields' events are the calculator's", async () => {
  const { inputs, indicators } = (await call("describe")).value;
  assert.deepEqual([inputs.length, inputs[0].name, inputs[11].name], [12, "Tpcs", "CV"]);
  assert.deepEqual([indicators.length, indicators[4].name], [11, "NetProductionValue"]);
  const window = layout("Unit2.ui");
  for (const { caption, captionLabel } of [...inputs, ...indicators]) {
    assert.equal(window.controls.find((control) => control.name === captionLabel).text, caption);
  }
  const filled = Array(12).fill("1");
  // A blank counts as filled; an empty field hides the button.
  assert.deepEqual((await call("inputChanged", Object.assign([...filled], { 3: " " }), "Tpu")).value, { computeButtonVisible: true });
  assert.deepEqual((await call("inputChanged", Object.assign([...filled], { 3: "" }), "Tpu")).value, { computeButtonVisible: false });
  assert.deepEqual((await call("clearInputs", filled)).value, { texts: Array(12).fill(""), computeButtonVisible: false });
  assert.match((await call("inputChanged", filled, "Edit1")).thrown, /no input is named Edit1/);
  assert.match((await call("clearInputs", ["1"])).thrown, /twelve texts/);
});

test("strToFloat reads the entry grammar", async () => {
  for (const { text, value } of readDataTable("str_to_float_accepted.tsv")) {
    assert.ok(Object.is((await call("strToFloat", text, ",")).value, tableValue(value)), `'${text}'`);
  }
  for (const { text } of readDataTable("str_to_float_rejected.tsv")) {
    assert.equal((await call("strToFloat", text, ",")).thrown, `'${text}' is not a valid floating point value.`);
  }
  assert.equal((await call("strToFloat", "12\u066B5", "\u066B")).value, 12.5);
});

test("floatToStr and format write the display forms", async () => {
  for (const { value, text } of readDataTable("float_to_str.tsv")) {
    assert.equal((await call("floatToStr", tableValue(value), ",")).value, text, value);
  }
  for (const row of readDataTable("format_fixed.tsv")) {
    for (const form of ["4.4", "4.0", "7.0"]) {
      assert.equal((await call("format", form, tableValue(row.value), ",")).value, row[form], `${form} ${row.value}`);
    }
  }
});

test("variant and check, on the check page only: a code's shift, a refused shift's reason, arguments checked", async () => {
  assert.equal(await page.evaluate(() => "variant" in window.tpm || "check" in window.tpm), false);
  const call = callIn(await site.newPage({ query: "kontrola.html" }));
  const { value: shift } = await call("variant", "100 000 00z", ",");
  assert.equal(shift.code, "100-000-00Z");
  assert.equal(shift.texts.length, INPUTS.length);
  assert.match((await call("variant", "100-000-00Y", ",")).thrown, /^Kód varianty/);
  const refused = [...EXAMPLES.values()].find(({ expected }) => !expected);
  const { value: check } = await call("check", refused.texts, INDICATORS.map(() => "1"), ",");
  assert.equal(check.outcome, "refused");
  assert.match(check.message, /nelze ukazatele spočítat, protože: /);
  assert.deepEqual(check.marks, INDICATORS.map(() => "empty"));
  assert.equal((await call("check", refused.texts, ["1"], ",")).type, "TypeError");
  assert.equal((await call("variant", 7, ",")).type, "TypeError");
});
