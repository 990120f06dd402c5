// The site's own tpm.js run under Node, in a context of its own that looks
// like a page to it: the site build asks it for the calculator's description
// and the tests compare the page with it.

import fs from "node:fs";
import vm from "node:vm";

// Resolves to window.tpm of the script `tpmJs` (a built site's tpm.js).
export function loadSiteCore(tpmJs) {
  if (!fs.existsSync(tpmJs)) throw new Error(`no ${tpmJs}: run make web`);
  const page = vm.createContext({ atob, TextDecoder, TextEncoder, WebAssembly });
  page.window = page;
  vm.runInContext(fs.readFileSync(tpmJs, "utf8"), page, { filename: tpmJs });
  return page.tpmReady;
}
