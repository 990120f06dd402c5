// The test data the web page's tests, pictures and benchmark share with the
// core's tests (GoogleTest, calc/testing/test_data.h): the tab-separated
// tables of calc/testing/.

import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TABLES = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../calc/testing");

// A field with its escapes ("\t", "\uXXXX", "\\") replaced.
function unescaped(field) {
  return field.replace(/\\(t|u[0-9A-Fa-f]{4}|.)/g, (_, escape) => {
    if (escape === "t") return "\t";
    if (escape.length === 5) return String.fromCodePoint(parseInt(escape.slice(1), 16));
    return escape;
  });
}

// The rows of calc/testing/`name` as objects keyed by the header's column
// names; "#" lines and empty lines are skipped.
export function readDataTable(name) {
  const file = path.join(TABLES, name);
  const lines = fs.readFileSync(file, "utf8").split("\n").filter((line) => line !== "" && !line.startsWith("#"));
  const [columns, ...rows] = lines.map((line) => line.split("\t").map(unescaped));
  return rows.map((fields) => {
    if (fields.length !== columns.length) throw new Error(`${file}: a row of ${fields.length} fields: ${fields}`);
    return Object.fromEntries(columns.map((column, index) => [column, fields[index]]));
  });
}

// A value as the tables write it, a decimal number or a quotient of two
// ("2/3"), in double arithmetic: the API gives the double the calculator
// stores.
export function tableValue(text) {
  const [numerator, denominator] = text.split("/").map(Number);
  return denominator === undefined ? numerator : numerator / denominator;
}

// The worked examples: name -> { texts: the entry texts in field order,
// expected: the result texts in display order, or null when refused }, by
// the core's description of the inputs and indicators.
export function workedExamples({ inputs, indicators }) {
  return new Map(readDataTable("worked_examples.tsv").map((row) => {
    const expected = indicators.map(({ name }) => row[name]);
    return [row.name, { texts: inputs.map(({ name }) => row[name]), expected: expected[0] ? expected : null }];
  }));
}
