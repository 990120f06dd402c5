// tpm-calc in the browser against the native program: every fixture of cli/
// as results, handout, worksheet and key, the generator with two seeds, and
// runs that fail; the same status, standard output bytes, notes and pages,
// with English notes and with Czech ones.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, loopbackContext } from "../tools/browser.mjs";
import { serve } from "../tools/static-server.mjs";
import { REPOSITORY, SITE } from "./fixture.mjs";

const NATIVE = process.env.TPM_CALC ?? path.join(REPOSITORY, "build/cli/tpm-calc");
const FIXTURES = path.join(REPOSITORY, "cli/fixtures");

// Runs the native tpm-calc in a new folder holding `files`, in the locale
// the module has (C.UTF-8, with `locale` added: Czech notes take
// { LC_MESSAGES: "cs_CZ.UTF-8" }); -> { status, stdout, stderr, files written }.
function runNative(args, files = {}, locale = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tpm-calc-native-"));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    const env = { PATH: process.env.PATH, LANG: "C.UTF-8", ...locale };
    const run = spawnSync(NATIVE, args, { cwd: folder, env, stdio: ["ignore", "pipe", "pipe"] });
    const written = {};
    for (const name of fs.readdirSync(folder)) {
      if (!(name in files)) written[name] = fs.readFileSync(path.join(folder, name));
    }
    return { status: run.status, stdout: run.stdout, stderr: run.stderr.toString("utf8"), files: written };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// tpm.run on the teacher's page, its bytes carried as base64; `options` is
// tpm.run's third argument.
async function runInPage(page, args, files = {}, options = undefined) {
  const encoded = Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString("base64")]));
  const outcome = await page.evaluate(async ({ args, encoded, options }) => {
    const toBytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const toText = (bytes) => {
      let binary = "";
      for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
      return btoa(binary);
    };
    const files = Object.fromEntries(Object.entries(encoded).map(([name, text]) => [name, toBytes(text)]));
    const { status, stdout, stderr, files: written } = await window.tpm.run(args, files, options);
    return { status, stdout: toText(stdout), stderr,
      files: Object.fromEntries(Object.entries(written).map(([name, bytes]) => [name, toText(bytes)])) };
  }, { args, encoded, options });
  return {
    ...outcome,
    stdout: Buffer.from(outcome.stdout, "base64"),
    files: Object.fromEntries(Object.entries(outcome.files).map(([name, text]) => [name, Buffer.from(text, "base64")])),
  };
}

function assertSameRun(inPage, native, what) {
  assert.equal(inPage.status, native.status, `${what}: status`);
  assert.equal(inPage.stderr, native.stderr, `${what}: notes`);
  assert.ok(inPage.stdout.equals(native.stdout), `${what}: standard output differs`);
  assert.deepEqual(Object.keys(inPage.files).sort(), Object.keys(native.files).sort(), `${what}: pages written`);
  for (const [name, bytes] of Object.entries(native.files)) {
    assert.ok(inPage.files[name].equals(bytes), `${what}: ${name} differs`);
  }
}

// Each fixture with the options it is tested with: NAME.args beside it, and
// "--separator ," for the spreadsheet-saved files of teacher/.
function fixtures() {
  const found = [];
  for (const name of fs.readdirSync(FIXTURES).filter((file) => file.endsWith(".csv")).sort()) {
    const args = fs.readFileSync(path.join(FIXTURES, name.replace(/\.csv$/, ".args")), "utf8").trim().split(/\s+/);
    found.push({ name, file: path.join(FIXTURES, name), args });
  }
  const teacher = path.join(FIXTURES, "teacher");
  for (const name of fs.readdirSync(teacher).filter((file) => file.endsWith(".csv")).sort()) {
    found.push({ name, file: path.join(teacher, name), args: ["--separator", ","] });
  }
  return found;
}

const DOCUMENTS = [[], ["--report", "podklady.html"], ["--worksheet", "list.html"], ["--key", "klic.html"]];

let server;
let browser;
let page;
before(async () => {
  if (!fs.existsSync(NATIVE)) throw new Error(`no native tpm-calc at ${NATIVE}: build it (cmake --build --preset default --target tpm-calc)`);
  server = await serve(SITE);
  browser = await launchBrowser();
  const context = await loopbackContext(browser, { locale: "cs-CZ" });
  page = await context.newPage();
  await page.goto(`${server.url}ucitel.html`);
});
after(async () => {
  await browser.close();
  await server.close();
});

test("every fixture, as results, handout, worksheet and key, as the native program makes it", async () => {
  for (const { name, file, args } of fixtures()) {
    const files = { [name]: fs.readFileSync(file) };
    for (const document of DOCUMENTS) {
      const full = [...args, ...document, name];
      assertSameRun(await runInPage(page, full, files), runNative(full, files), full.join(" "));
    }
  }
});

test("generated shifts with two seeds, and a key of them", async () => {
  for (const seed of ["1", "20261215"]) {
    const args = ["--generate", "40", "--seed", seed, "--refused", "2", "--separator", ","];
    const native = runNative(args);
    assertSameRun(await runInPage(page, args), native, args.join(" "));
    const files = { "smeny.csv": native.stdout };
    const key = ["--separator", ",", "--key", "klic.html", "smeny.csv"];
    assertSameRun(await runInPage(page, key, files), runNative(key, files), `key of seed ${seed}`);
  }
});

// Runs that fail, each with its arguments and files.
function failingRuns() {
  const csv = fs.readFileSync(path.join(FIXTURES, "windows1250.csv"));
  return [
    [["--bogus"], {}],
    [["--separator", "1", "x.csv"], { "x.csv": csv }],
    [["chybi.csv"], {}],
    [["--separator", ",", "--key", "x.csv", "x.csv"], { "x.csv": csv }],
    [["--separator", ",", "--key", "k.html", "a.csv", "b.csv"], { "a.csv": csv, "b.csv": csv }],
    [["--generate", "1", "--refused", "3"], {}],
    [["--separator", ",", "--key", "klic.html", "chyba.csv"], { "chyba.csv": Buffer.from("Směna;Tpcs\nA;x\n") }],
    [["--version"], {}],
    [["--help"], {}],
  ];
}

test("failing runs give the status and notes, and throw nothing", async () => {
  for (const [args, files] of failingRuns()) {
    const native = runNative(args, files);
    assertSameRun(await runInPage(page, args, files), native, args.join(" "));
  }
  // Wrong types are the caller's fault: a rejected promise, not a run.
  await assert.rejects(page.evaluate(() => window.tpm.run("--help", {})), /array of texts/);
  await assert.rejects(page.evaluate(() => window.tpm.run(["--help"], {}, { language: "de" })), /"de"/);
});

// What cannot come back from the page's run is refused as natively a file
// that may not be opened is: a page outside the run's folder, a device or a
// folder, an input that is no file; and no input runs without end.
test("pages outside the run's folder, devices and folders are refused, and nothing runs without end", async () => {
  const csv = { "a.csv": fs.readFileSync(path.join(FIXTURES, "windows1250.csv")) };
  const runs = [
    [["--separator", ",", "--key", "../x.html", "a.csv"], /^tpm-calc: cannot write \.\.\/x\.html: /m],
    [["--separator", ",", "--key", "/tmp/x.html", "a.csv"], /^tpm-calc: cannot write \/tmp\/x\.html: /m],
    [["--separator", ",", "--key", "/dev/tty", "a.csv"], /^tpm-calc: cannot write \/dev\/tty: /m],
    [["--separator", ",", "--key", ".", "a.csv"], /^tpm-calc: cannot write \.: /m],
    [["--separator", ",", "--key", "x/", "a.csv"], /^tpm-calc: cannot write x\/: /m],
    [["--separator", ",", "/dev/tty"], /^tpm-calc: cannot open \/dev\/tty: /m],
    [["--header", "no", "/dev/urandom"], /^tpm-calc: cannot open \/dev\/urandom: /m],
    [["--separator", ",", "--class", "/dev/zero"], /^tpm-calc: cannot open \/dev\/zero: /m],
    [["--separator", ",", "."], /^tpm-calc: cannot read \.\n/m],
  ];
  for (const [args, note] of runs) {
    const started = Date.now();
    const run = await runInPage(page, args, csv);
    assert.equal(run.status, 2, args.join(" "));
    assert.match(run.stderr, note, args.join(" "));
    assert.deepEqual(Object.keys(run.files), [], args.join(" "));
    assert.ok(Date.now() - started < 5000, `${args.join(" ")}: ${Date.now() - started} ms`);
  }
  // A page in a folder of the run is written there, and comes back.
  const inside = await runInPage(page, ["--separator", ",", "--key", "/home/teacher/k.html", "a.csv"], csv);
  assert.equal(inside.status, 0, inside.stderr);
  assert.deepEqual(Object.keys(inside.files), ["k.html"]);
  // An input file's name that is a folder is the caller's fault.
  for (const name of ["x/", ".", "a/./b.csv"]) {
    await assert.rejects(page.evaluate((name) => window.tpm.run([name], { [name]: new Uint8Array(1) }), name),
      /cannot be given/, name);
  }
});

test("with { language: \"cs\" } the notes are the native program's under LC_MESSAGES=cs_CZ.UTF-8", async () => {
  const czech = { LC_MESSAGES: "cs_CZ.UTF-8" };
  const runs = fixtures().flatMap(({ name, file, args }) => [[], ["--key", "klic.html"]].map((document) =>
    [[...args, ...document, name], { [name]: fs.readFileSync(file) }]));
  for (const [args, files] of [...runs, ...failingRuns()]) {
    const native = runNative(args, files, czech);
    assertSameRun(await runInPage(page, args, files, { language: "cs" }), native, `${args.join(" ")} in Czech`);
  }
  // Czech indeed, and English without the option.
  const csv = { "a.csv": fs.readFileSync(path.join(FIXTURES, "windows1250.csv")) };
  assert.match((await runInPage(page, ["-s", ",", "a.csv"], csv, { language: "cs" })).stderr, /^tpm-calc: vstup není v UTF-8/);
  assert.match((await runInPage(page, ["-s", ",", "a.csv"], csv)).stderr, /^tpm-calc: the input is not UTF-8/);
});

test("grading the real Moodle course's worksheet and quiz responses, with its class list", async () => {
  const moodle = path.join(FIXTURES, "moodle");
  const files = Object.fromEntries(["worksheet-before-grading.csv", "worksheet-after-upload.csv", "studenti.csv",
    "quiz-responses-qtext-right.csv"].map((name) => [name, fs.readFileSync(path.join(moodle, name))]));
  for (const args of [
    ["--grade", "worksheet-before-grading.csv", "--class", "studenti.csv", "--seed", "7", "--report", "trida.html"],
    ["--grade", "worksheet-after-upload.csv", "--class", "studenti.csv", "--seed", "7"],
    ["--grade", "worksheet-before-grading.csv"],
    ["--grade", "quiz-responses-qtext-right.csv", "--report", "kviz.html"],
  ]) {
    assertSameRun(await runInPage(page, args, files), runNative(args, files), args.join(" "));
    assertSameRun(await runInPage(page, args, files, { language: "cs" }), runNative(args, files, { LC_MESSAGES: "cs_CZ.UTF-8" }),
      `${args.join(" ")} in Czech`);
  }
});

test("each run starts afresh: a page written by one run is not there for the next", async () => {
  const csv = fs.readFileSync(path.join(FIXTURES, "windows1250.csv"));
  const first = await runInPage(page, ["--separator", ",", "--key", "k.html", "a.csv"], { "a.csv": csv });
  assert.deepEqual(Object.keys(first.files), ["k.html"]);
  const second = await runInPage(page, ["--separator", ",", "a.csv"], { "a.csv": csv });
  assert.deepEqual(Object.keys(second.files), []);
  assert.equal(second.status, 0);
});
