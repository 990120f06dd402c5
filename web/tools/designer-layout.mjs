// The windows' layouts (.ui) and resource file (.qrc) as tools/ui-layout
// reads them, the one reader of those files for all the build derives from
// them besides uic: a window's size, colour and font, and each control with
// its kind, place, text, font and colour (see tools/ui-layout).

import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

const READER = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../tools/ui-layout");

function read(...words) {
  return JSON.parse(execFileSync("python3", [READER, ...words], { encoding: "utf8" }));
}

export const readLayout = (file) => read("json", file);

// Maps the resource paths of a Qt resource file to its files.
export const readResources = (file) => new Map(Object.entries(read("resources", file)));
