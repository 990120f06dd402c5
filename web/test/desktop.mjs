// A desktop session of the test's own for hearing the pages through Orca:
// an X server (Xvfb, on the first free display), a D-Bus session bus, the
// accessibility bus, Orca (web/test/orca-speech.py, which writes what it
// says), and Debian's Chromium in a window with its accessibility tree on.
// Nothing is shared with the user's own desktop or another test run: each
// session has its own display, buses, home folder and Orca.
//
//   const desktop = await startDesktop();
//   const page = await desktop.newPage(url);
//   const heard = await desktop.orca.says(() => desktop.key("KP_Enter"), (text) => text.includes("25200"));
//   await desktop.stop();
// TPM_ORCA_DEBUG=FILE writes Orca's debug output (why it said what it said)
// to FILE.

import { execFile, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { CHROMIUM, loopbackContext } from "../tools/browser.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const run = promisify(execFile);
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The first line a child writes to the stream, within `seconds`.
function firstLine(stream, what, seconds = 20) {
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error(`${what} did not start`)), seconds * 1000);
    stream.on("data", (chunk) => {
      text += chunk;
      const end = text.indexOf("\n");
      if (end < 0) return;
      clearTimeout(timer);
      stream.removeAllListeners("data");
      resolve(text.slice(0, end).trim());
    });
  });
}

// "SPEECH OUTPUT: 'Produktivní čas směny: 25200'{...}" or "... '...' [{...}]"
const SPOKEN = /^SPEECH OUTPUT: '(.*?)'\s?(?:[{[]|$)/;

// What Orca says, line by line as it says it.
class Speech {
  constructor(stream) {
    this.said = [];
    let pending = "";
    stream.setEncoding("utf8");
    stream.on("data", (chunk) => {
      const lines = (pending + chunk).split("\n");
      pending = lines.pop();
      for (const line of lines) {
        const found = SPOKEN.exec(line);
        if (found) this.said.push(found[1]);
      }
    });
  }

  // What Orca has said since the last call.
  utterances() {
    return this.said.splice(0);
  }

  // Runs the action and waits for an utterance that `wanted` accepts; gives
  // { said: that utterance or null, heard: everything said meanwhile }.
  // Without `wanted`, waits until Orca has been silent for `quiet` ms.
  async says(action, wanted = null, { seconds = 10, quiet = 1500 } = {}) {
    this.utterances();
    await action();
    const heard = [];
    const deadline = Date.now() + seconds * 1000;
    let lastHeard = Date.now();
    while (Date.now() < deadline) {
      const news = this.utterances();
      if (news.length) lastHeard = Date.now();
      for (const text of news) {
        heard.push(text);
        if (wanted?.(text)) return { said: text, heard };
      }
      if (!wanted && Date.now() - lastHeard > quiet) break;
      await pause(50);
    }
    return { said: null, heard };
  }
}

// Each child runs in a process group of its own, with what it starts (the
// accessibility bus's daemon, the services the buses start), and the whole
// group is ended. Orca ignores SIGTERM while it shuts its speech down;
// nothing of a test's session needs an orderly end.
function stopProcess(child) {
  try {
    process.kill(-child.pid, "SIGKILL");
  } catch {
    // already gone
  }
}

export async function startDesktop() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "tpm-desktop-"));
  const children = [];
  const started = (child) => {
    children.push(child);
    return child;
  };
  const own = { detached: true };
  try {
    // The display number Xvfb found free, on its file descriptor 3.
    const xvfb = started(spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
      { ...own, stdio: ["ignore", "ignore", "ignore", "pipe"] }));
    const display = `:${await firstLine(xvfb.stdio[3], "Xvfb")}`;
    const bus = started(spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"],
      { ...own, stdio: ["ignore", "pipe", "ignore"], env: { ...process.env, HOME: home } }));
    const address = await firstLine(bus.stdout, "the D-Bus session bus");
    const env = {
      ...process.env, DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: address, HOME: home, XDG_RUNTIME_DIR: home,
      XDG_CONFIG_HOME: path.join(home, ".config"), LANG: "cs_CZ.UTF-8",
    };
    delete env.WAYLAND_DISPLAY;
    started(spawn("/usr/libexec/at-spi-bus-launcher", ["--launch-immediately"], { ...own, stdio: "ignore", env }));
    const debug = process.env.TPM_ORCA_DEBUG ? ["--debug-file", process.env.TPM_ORCA_DEBUG] : [];
    const orca = started(spawn("/usr/bin/python3",
      [path.join(HERE, "orca-speech.py"), "--user-prefs", path.join(home, "orca"), ...debug],
      { ...own, stdio: ["ignore", "pipe", "ignore"], env }));
    const speech = new Speech(orca.stdout);
    // Orca is listening once it has said so.
    const { said } = await speech.says(() => {}, (text) => text.length > 0, { seconds: 60 });
    if (!said) throw new Error("Orca did not start");
    const browser = await chromium.launch({
      executablePath: CHROMIUM, headless: false, env,
      args: ["--no-sandbox", "--disable-gpu", "--ozone-platform=x11", "--force-renderer-accessibility",
        "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-quic", "--start-maximized", "--lang=cs", "--disable-features=Translate"],
    });
    const key = (...names) => run("xdotool", ["key", "--delay", "60", ...names], { env });
    return {
      orca: speech,
      key,
      async newPage(url, { viewport = { width: 1200, height: 900 } } = {}) {
        const context = await loopbackContext(browser, { viewport, locale: "cs-CZ", serviceWorkers: "block" });
        const page = await context.newPage();
        await page.goto(url);
        await page.bringToFront();
        return page;
      },
      async stop() {
        await browser.close().catch(() => {});
        for (const child of children.reverse()) stopProcess(child);
        fs.rmSync(home, { recursive: true, force: true });
      },
    };
  } catch (error) {
    for (const child of children.reverse()) stopProcess(child);
    fs.rmSync(home, { recursive: true, force: true });
    throw error;
  }
}
