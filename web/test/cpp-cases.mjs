// Reads the case tables of the core's C++ tests, so that the JavaScript API
// is checked against the very cases the core is: a table is the initializer
// `const Case cases[] = { {...}, ... };` inside one TEST, and the worked
// examples are the constants of calc/worked_examples.h.

import fs from "node:fs";
import path from "node:path";

import { REPOSITORY } from "./fixture.mjs";

function readSource(file) {
  return fs.readFileSync(path.join(REPOSITORY, file), "utf8");
}

// A C++ string literal at `source[start]` (the opening quote); returns the
// text and where it ends. Literals with raw bytes ("\xD9") give null text.
function stringLiteral(source, start) {
  let text = "";
  let raw = false;
  let index = start + 1;
  while (source[index] !== '"') {
    if (source[index] === "\\") {
      const escape = source[index + 1];
      if (escape === "u") {
        text += String.fromCodePoint(parseInt(source.slice(index + 2, index + 6), 16));
        index += 6;
        continue;
      }
      if (escape === "x") raw = true;
      text += { t: "\t", n: "\n", '"': '"', "\\": "\\", 0: "\0" }[escape] ?? "";
      index += 2;
      continue;
    }
    text += source[index++];
  }
  return { value: raw ? null : text, end: index + 1 };
}

// Numbers as the tests write them: literals with an optional L, and simple
// quotients such as 2.0 / 3 or Extended(1) / 10, evaluated in double
// arithmetic (the API gives the double the calculator stores).
function numberValue(expression) {
  const cleaned = expression.replace(/(\d)L\b/g, "$1").replace(/\bExtended\(/g, "(").trim();
  if (!/^[-+0-9.eE/* ()]+$/.test(cleaned)) return { expression: expression.trim() };
  return Function(`"use strict"; return (${cleaned});`)();
}

// Parses `{ a, b, {c, d} }` starting at the brace; returns the items.
function bracedList(source, start) {
  const items = [];
  let index = start + 1;
  let pending = "";
  const flush = () => {
    if (pending.trim()) items.push(numberValue(pending));
    pending = "";
  };
  while (index < source.length) {
    const character = source[index];
    if (character === '"') {
      const { value, end } = stringLiteral(source, index);
      items.push(value);
      index = end;
    } else if (character === "{") {
      const { items: inner, end } = bracedList(source, index);
      items.push(inner);
      index = end;
    } else if (character === "}") {
      flush();
      return { items, end: index + 1 };
    } else if (character === ",") {
      flush();
      index += 1;
    } else if (source.startsWith("//", index)) {
      index = source.indexOf("\n", index);
    } else {
      pending += character;
      index += 1;
    }
  }
  throw new Error("unclosed brace");
}

// The rows of the `cases` table inside TEST(suite, name) of a test file.
export function caseTable(file, suite, name) {
  const source = readSource(file);
  const testStart = source.indexOf(`TEST(${suite}, ${name})`);
  if (testStart < 0) throw new Error(`${file}: no TEST(${suite}, ${name})`);
  const tableStart = source.indexOf("cases[] = {", testStart);
  return bracedList(source, source.indexOf("{", tableStart)).items;
}

// The worked examples of calc/worked_examples.h: name -> { texts: twelve
// entry texts, expected: the eleven result texts, or null when refused }.
export function workedExamples() {
  const source = readSource("calc/worked_examples.h");
  const examples = new Map();
  for (const match of source.matchAll(/WorkedExample kExample[A-Z]\s*\{/g)) {
    const [name, texts, results] = bracedList(source, match.index + match[0].length - 1).items;
    examples.set(name, { texts, expected: results.length ? results : null });
  }
  return examples;
}
