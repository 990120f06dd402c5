// The site's own tpm.js run under Node, in a context of its own that looks
// like a page to it: the site build asks it for the calculator's description
// and the tests, pictures and benchmark find the page's controls by it.

import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";

// Resolves to tpm.describe() of the site in `siteDir` (made in this realm,
// so that it compares equal to data made here).
export async function describeSite(siteDir) {
  const tpmJs = path.join(siteDir, "tpm.js");
  if (!fs.existsSync(tpmJs)) throw new Error(`no ${tpmJs}: run make web`);
  const page = vm.createContext({ atob, TextDecoder, TextEncoder, WebAssembly });
  page.window = page;
  vm.runInContext(fs.readFileSync(tpmJs, "utf8"), page, { filename: tpmJs });
  return structuredClone((await page.tpmReady).describe());
}
