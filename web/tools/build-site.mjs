#!/usr/bin/env node
// build-site.mjs CORE_JS OUT_DIR: assembles the static site.
//   CORE_JS  the core's loader from emscripten, its tpm-core.wasm beside it,
//            and tpm-calc's, tpm-calc.js and tpm-calc.wasm, in its folder
//   OUT_DIR  the site folder, made anew
// The two panels are generated from the desktop program's window layouts
// (ui/Unit1.ui, ui/Unit2.ui), so a caption changed there changes the page;
// the core, run under Node, says which widgets show its inputs and indicators.
// Beside it: the teacher's page (ucitel.html) and the student's check page (kontrola.html).

import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

import { readLayout, readResources } from "./designer-layout.mjs";
import { panelCss, panelHtml } from "./panel-html.mjs";
import { describeSite } from "./site-core.mjs";

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const source = (...parts) => path.join(repository, ...parts);
// Debian's fonts-freefont-ttf and fonts-dejavu-extra.
const FREEFONT = "/usr/share/fonts/truetype/freefont";
const DEJAVU = "/usr/share/fonts/truetype/dejavu";
// Latin with the Czech letters, typographic quotes and dashes, the euro sign.
const FONT_CHARACTERS = "U+0020-007E,U+00A0-017F,U+2013-2014,U+2018-201E,U+2026,U+20AC";

// The site's theme colour: the windows' own, their layouts' background.
const THEME_COLOUR = `#${readLayout(source("ui/Unit1.ui")).background
  .map((channel) => channel.toString(16).padStart(2, "0")).join("")}`;

// A file of web/src (a page, a style sheet, a script) with each mark
// /*FROM name.js*/ or <!--FROM name.html--> in it replaced by the file
// web/src/name: what several of the site's pages or scripts need, written
// once (the pages' common head, a function); then each mark /*THEME_COLOUR*/
// by THEME_COLOUR.
function siteSource(file) {
  return fs.readFileSync(source("web/src", file), "utf8")
    .replace(/\/\*FROM ([\w-]+\.js)\*\/|<!--FROM ([\w-]+\.html)-->/g, (mark, script, page) => {
      const shared = source("web/src", script ?? page);
      if (!fs.existsSync(shared)) throw new Error(`${file}: ${mark} names no file of web/src`);
      return fs.readFileSync(shared, "utf8").trim();
    })
    .replaceAll("/*THEME_COLOUR*/", THEME_COLOUR);
}

function pngSize(file) {
  const header = fs.readFileSync(file).subarray(16, 24);
  return { width: header.readUInt32BE(0), height: header.readUInt32BE(4) };
}

// Pictures of the layouts, copied beside the page under their own names.
function collectImages(layouts, outDir) {
  const resources = readResources(source("ui/resources/resources.qrc"));
  const images = new Map();
  for (const layout of layouts) {
    const forForm = new Map();
    for (const control of layout.controls.filter((candidate) => candidate.kind === "image")) {
      const file = resources.get(control.pixmap.path);
      if (!file) throw new Error(`${control.name}: no resource ${control.pixmap.path}`);
      const from = source("ui/resources", file);
      const name = path.basename(file);
      fs.copyFileSync(from, path.join(outDir, name));
      // What the picture says to a screen reader: its accessible name in the layout.
      const imageAlt = control.accessibleName;
      if (!imageAlt) throw new Error(`${control.name}: the layout gives its picture no accessible name`);
      forForm.set(control.name, { imageFile: name, imageAlt, imageSize: pngSize(from) });
    }
    images.set(layout.name, forForm);
  }
  return images;
}

function subsetFont(from, to) {
  execFileSync("pyftsubset", [from, `--unicodes=${FONT_CHARACTERS}`, "--flavor=woff2", "--layout-features=*",
    `--output-file=${to}`], { stdio: ["ignore", "ignore", "pipe"] });
}

// The program's icon drawn at these sizes (tools/make_pictures).
const ICON_SIDES = [48, 128, 192, 512];

// The program's name, in the page's title and the manifest.
const PROGRAM_NAME = "TPM – výpočet ukazatelů produktivity";

function writeManifest(outDir) {
  const manifest = {
    name: PROGRAM_NAME,
    short_name: "TPM",
    lang: "cs",
    start_url: "./",
    scope: "./",
    display: "standalone",
    background_color: THEME_COLOUR,
    theme_color: THEME_COLOUR,
    icons: ICON_SIDES.map((side) => ({ src: `icon-${side}.png`, sizes: `${side}x${side}`, type: "image/png" })),
  };
  fs.writeFileSync(path.join(outDir, "manifest.webmanifest"), `${JSON.stringify(manifest, null, 2)}\n`);
  for (const side of ICON_SIDES) {
    fs.copyFileSync(source(`packaging/icons/tpm-${side}.png`), path.join(outDir, `icon-${side}.png`));
  }
}

// The windows the page shows, each as a panel with the commands its buttons
// give; the calculator window shows the core's inputs and indicators.
const WINDOWS = [
  { file: "ui/Unit1.ui", panel: "title", commands: { Button1: "exit", Button2: "open" } },
  { file: "ui/Unit2.ui", panel: "calculator", commands: { Button3: "back", Button4: "clear", Button5: "compute" } },
];

function writePage(layouts, bindings, outDir) {
  const panels = layouts.map((layout, index) => panelHtml(layout, bindings[index])).join("\n");
  const styles = layouts.map(panelCss).join("") + siteSource("style.css");
  // The page's own script runs at the end of the body, where every control
  // it binds is there; it waits for the core through window.tpmReady.
  const script = siteSource("page.js");
  const page = siteSource("index.html")
    .replace("/*TITLE*/", () => PROGRAM_NAME)
    .replace("<!--PANELS-->", () => panels)
    .replace("/*STYLES*/", () => styles)
    .replace("/*PAGE_SCRIPT*/", () => script);
  fs.writeFileSync(path.join(outDir, "index.html"), page);
}

// ucitel.html: the teacher's page, its style and script inside.
const TEACHER_TITLE = "TPM – nástroje pro učitele";

// Its form takes tpm-calc's options from their table, tpm-calc-options.json.
function writeTeacherPage(optionsJson, outDir) {
  const options = JSON.stringify(JSON.parse(fs.readFileSync(optionsJson, "utf8")));
  const script = siteSource("ucitel.js");
  if (!script.includes("/*CALC_OPTIONS*/")) throw new Error("ucitel.js: no place for tpm-calc's options");
  const page = siteSource("ucitel.html")
    .replace("/*TITLE*/", () => TEACHER_TITLE)
    .replace("/*STYLES*/", () => siteSource("ucitel.css"))
    .replace("/*PAGE_SCRIPT*/", () => script.replace("/*CALC_OPTIONS*/", () => options));
  fs.writeFileSync(path.join(outDir, "ucitel.html"), page);
}

// kontrola.html: the student's check page, its style and script inside; it
// runs on tpm-check.js, the core with the answer check.
const CHECK_TITLE = "TPM – kontrola výsledků";

function writeCheckPage(outDir) {
  const styles = ["ucitel.css", "kontrola.css"].map(siteSource).join("");
  const page = siteSource("kontrola.html")
    .replace("/*TITLE*/", () => CHECK_TITLE)
    .replace("/*STYLES*/", () => styles)
    .replace("/*PAGE_SCRIPT*/", () => siteSource("kontrola.js"));
  fs.writeFileSync(path.join(outDir, "kontrola.html"), page);
}

// Writes outFile: emscripten's loader loaderJs, then `before` (other
// scripts the API needs), then the script api of web/src with the
// WebAssembly module that lies beside the loader put in as base64, at
// "/*WASM*/"; or at "/*WASM_DEFLATED*/", compressed first (zlib's format),
// which the server's compression of base64 text does far less well.
function writeModuleScript(loaderJs, api, outFile, before = "") {
  const loader = fs.readFileSync(loaderJs, "utf8");
  const wasm = fs.readFileSync(loaderJs.replace(/\.js$/, ".wasm"));
  const script = siteSource(api);
  const encodings = { '"/*WASM*/"': (bytes) => bytes, '"/*WASM_DEFLATED*/"': (bytes) => zlib.deflateSync(bytes, { level: 9 }) };
  const place = Object.keys(encodings).find((mark) => script.includes(mark));
  if (!place) throw new Error(`${api}: no place for the WebAssembly module`);
  const carried = encodings[place](wasm).toString("base64");
  fs.writeFileSync(outFile, `${loader}\n${before}${script.replace(place, () => JSON.stringify(carried))}`);
}

// The QR code generator's JavaScript edition (npm nayuki-qr-code-generator,
// an ES module) as the value TpmQrCodegen of a classic script.
function qrLibrary() {
  const file = source("web/node_modules/nayuki-qr-code-generator/index.js");
  const library = fs.readFileSync(file, "utf8");
  const exported = "export default qrcodegen;";
  if (!library.includes(exported)) throw new Error(`${file}: not the QR code generator expected`);
  return `const TpmQrCodegen = (function () {\n${library.replace(exported, "return qrcodegen;")}\n})();\n`;
}

// The ZIP writer, which also inflates tpm-calc's module (npm fflate, its UMD
// build), as the value TpmZip of a classic script: its wrapper is given no
// module system and a `self` of its own to put itself on.
function zipLibrary() {
  const file = source("web/node_modules/fflate/umd/index.js");
  const library = fs.readFileSync(file, "utf8");
  if (!library.includes(".fflate=f()")) throw new Error(`${file}: not the ZIP library expected`);
  return `const TpmZip = (function () {\nconst module = undefined, define = undefined, self = {};\n${library}\nreturn self.fflate;\n})();\n`;
}

// tpm-calc.js: tpm-calc's loader, the QR code generator, the ZIP library and
// tpm-calc's API, loaded by the teacher's page alone.
function writeCalcScript(calcJs, outDir) {
  writeModuleScript(calcJs, "tpm-calc-api.js", path.join(outDir, "tpm-calc.js"), qrLibrary() + zipLibrary());
}

// The files of the teacher's page, which the service worker stores only once
// that page has been used.
const TEACHER_FILES = ["ucitel.html", "tpm-calc.js"];

// tpm.js: the core's loader and the API (tpm-core.js). tpm-check.js: the
// same from the check page's build of the core (tpm-check-core.js beside
// it), which adds tpm.variant and tpm.check.
function writeScripts(coreJs, outDir) {
  writeModuleScript(coreJs, "tpm-api.js", path.join(outDir, "tpm.js"));
  writeModuleScript(path.join(path.dirname(coreJs), "tpm-check-core.js"), "tpm-api.js", path.join(outDir, "tpm-check.js"));
}

// The service worker lists every other file of the site, the page under its
// folder's address ("./") only; its store is named after their contents.
function writeServiceWorker(outDir) {
  const files = fs.readdirSync(outDir).filter((file) => !TEACHER_FILES.includes(file)).sort();
  const hash = createHash("sha256");
  for (const file of TEACHER_FILES) hash.update(file).update(fs.readFileSync(path.join(outDir, file)));
  for (const file of files) hash.update(file).update(fs.readFileSync(path.join(outDir, file)));
  const worker = fs.readFileSync(source("web/src/sw.js"), "utf8")
    .replace("/*VERSION*/", hash.digest("hex").slice(0, 16))
    .replace("/*FILES*/", JSON.stringify(files.map((file) => (file === "index.html" ? "./" : file))))
    .replace("/*TEACHER_FILES*/", JSON.stringify(TEACHER_FILES));
  fs.writeFileSync(path.join(outDir, "sw.js"), worker);
}

async function main([coreJs, outDir]) {
  if (!coreJs || !outDir) {
    console.error("usage: build-site.mjs CORE_JS OUT_DIR");
    process.exit(2);
  }
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const layouts = WINDOWS.map(({ file }) => readLayout(source(file)));
  const images = collectImages(layouts, outDir);
  writeScripts(coreJs, outDir);
  const { inputs, indicators } = await describeSite(outDir);
  const bindings = WINDOWS.map(({ panel, commands }, index) => ({
    panel, commands, images: images.get(layouts[index].name),
    ...(panel === "calculator" ? { inputs, indicators } : {}),
  }));
  subsetFont(path.join(FREEFONT, "FreeSans.ttf"), path.join(outDir, "freesans.woff2"));
  subsetFont(path.join(FREEFONT, "FreeSansBold.ttf"), path.join(outDir, "freesans-bold.woff2"));
  subsetFont(path.join(DEJAVU, "DejaVuSansCondensed.ttf"), path.join(outDir, "dejavu-sans-condensed.woff2"));
  writeManifest(outDir);
  writePage(layouts, bindings, outDir);
  writeCalcScript(path.join(path.dirname(coreJs), "tpm-calc.js"), outDir);
  writeTeacherPage(path.join(path.dirname(coreJs), "tpm-calc-options.json"), outDir);
  writeCheckPage(outDir);
  writeServiceWorker(outDir);
}

await main(process.argv.slice(2));
