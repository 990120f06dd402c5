// window.tpmCalc: tpm-calc, compiled to WebAssembly, run as the command line
// runs it. The teacher's page loads this script only when it first needs it
// (web/src/ucitel.js) and offers it as window.tpm.run.
//
//   tpmCalc.run(args, files, options) -> a promise of { status, stdout, stderr, files }
//     args    the command-line arguments, e.g.
//             ["--separator", ",", "--key", "klic.html", "smeny.csv"]
//     files   input files by name: an object or a Map of name -> Uint8Array
//     options optional; { language: "cs" } writes the notes in Czech (the
//             run gets LC_MESSAGES=cs_CZ.UTF-8 beside LANG=C.UTF-8, so the
//             decimal separator stays "."); without it, or with
//             { language: "en" }, they are English
//     status  the exit status: 0, or 2 when the run failed
//     stdout  the bytes written to standard output (Uint8Array)
//     stderr  the notes written to standard error, as text
//     files   the files the run wrote or changed, by name (Uint8Array)
//   Every run is a fresh instance of the module with its own file system:
//   nothing of one run reaches the next. The run may write only in its
//   folder, and read only files: a page outside it, a device or a folder as
//   input or page is refused as a file it may not open (status 2 and a note),
//   so that every page written is one of `files` and no input runs without
//   end. Standard input is empty; the
//   environment is the "C.UTF-8" locale, so the decimal separator is "."
//   unless --separator gives one. A run that stops inside the module (a trap,
//   an abort, memory exhausted) resolves with status 134 and a note on
//   stderr. Arguments of the wrong type reject with a TypeError.
(function () {
  "use strict";

  // Where the input files are put and the run starts; names are relative to it.
  const FOLDER = "/home/teacher";
  // The status a shell shows for a program that aborted.
  const STOPPED = 134;

  // The WebAssembly module, compressed (zlib's format) and put here as
  // base64 when the site is built; inflated by the ZIP library (npm fflate,
  // put before this script).
  const CALC_WASM_DEFLATED = "/*WASM_DEFLATED*/";
  /*FROM base64-bytes.js*/

  // The worksheet's QR codes, drawn by the QR code generator whose C++
  // edition the native tpm-calc uses (put before this script when the site is
  // built): the modules as "0" and "1", row by row.
  function qrModules(text) {
    const qr = TpmQrCodegen.QrCode.encodeText(text, TpmQrCodegen.QrCode.Ecc.LOW);
    let bits = "";
    for (let y = 0; y < qr.size; ++y) for (let x = 0; x < qr.size; ++x) bits += qr.getModule(x, y) ? "1" : "0";
    return bits;
  }

  // Compiled once, as soon as this script runs, and instantiated for every run.
  const compiled = Promise.resolve().then(() => WebAssembly.compile(TpmZip.unzlibSync(base64Bytes(CALC_WASM_DEFLATED))));
  compiled.catch(() => {});  // told by the run that awaits it

  // Bytes written one at a time by the module's standard streams.
  function byteSink() {
    let bytes = new Uint8Array(4096);
    let length = 0;
    return {
      put(byte) {
        if (length === bytes.length) {
          const larger = new Uint8Array(bytes.length * 2);
          larger.set(bytes);
          bytes = larger;
        }
        bytes[length++] = byte & 0xFF;
      },
      take: () => bytes.slice(0, length),
    };
  }

  // Everything outside the run's folder read-only, and every node that is
  // neither a folder nor a file (devices, /proc) closed: the run's own
  // standard streams are open already.
  function closeOutside(FS) {
    const visit = (path) => {
      if (path === FOLDER) return;
      const mode = FS.lstat(path).mode;
      if (FS.isLink(mode)) return;
      if (FS.isDir(mode)) {
        const inside = FOLDER.startsWith(`${path === "/" ? "" : path}/`);
        if (!inside && path.startsWith("/proc")) {
          FS.chmod(path, 0);
          return;
        }
        for (const name of FS.readdir(path)) {
          if (name !== "." && name !== "..") visit(`${path === "/" ? "" : path}/${name}`);
        }
        FS.chmod(path, 0o555);
      } else if (!FS.isFile(mode)) {
        FS.chmod(path, 0);
      }
    };
    visit("/");
  }

  function checkedInput(args, files, options) {
    if (!Array.isArray(args) || args.some((arg) => typeof arg !== "string")) {
      throw new TypeError("tpm.run takes the arguments as an array of texts");
    }
    if (![undefined, "en", "cs"].includes(options?.language)) {
      throw new TypeError(`tpm.run: the language ${JSON.stringify(options.language)} is neither "cs" nor "en"`);
    }
    const entries = files instanceof Map ? [...files] : Object.entries(files ?? {});
    for (const [name, bytes] of entries) {
      if (!(bytes instanceof Uint8Array)) throw new TypeError(`tpm.run: the file ${name} is no Uint8Array`);
      if (name === "" || name.split("/").some((part) => part === ".." || part === "." || part === "")) {
        throw new TypeError(`tpm.run: a file name such as ${JSON.stringify(name)} cannot be given`);
      }
    }
    return entries;
  }

  function putInputs(FS, entries) {
    FS.mkdirTree(FOLDER);
    for (const [name, bytes] of entries) {
      const slash = name.lastIndexOf("/");
      if (slash > 0) FS.mkdirTree(`${FOLDER}/${name.slice(0, slash)}`);
      FS.writeFile(`${FOLDER}/${name}`, bytes);
    }
    FS.chdir(FOLDER);
  }

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let index = 0; index < a.length; ++index) if (a[index] !== b[index]) return false;
    return true;
  }

  // The files under the folder that the run made or changed, by name.
  function writtenFiles(FS, inputs) {
    // The host reads every file, whatever permissions the run gave it.
    FS.ignorePermissions = true;
    const written = {};
    const visit = (folder, prefix) => {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = `${folder}/${name}`;
        const mode = FS.stat(path).mode;
        if (FS.isDir(mode)) {
          visit(path, `${prefix}${name}/`);
        } else if (FS.isFile(mode)) {
          const bytes = FS.readFile(path);
          if (!sameBytes(inputs.get(`${prefix}${name}`), bytes)) written[`${prefix}${name}`] = bytes;
        }
      }
    };
    visit(FOLDER, "");
    return written;
  }

  async function run(args, files, options) {
    const entries = checkedInput(args, files, options);
    const czech = options?.language === "cs";
    const inputs = new Map(entries);
    const module = await compiled;
    const out = byteSink();
    const err = byteSink();
    let stopped = null;
    let instance = null;
    try {
      instance = await createTpmCalc({
        instantiateWasm(imports, receiveInstance) {
          WebAssembly.instantiate(module, imports).then((made) => receiveInstance(made, module));
          return {};
        },
        noInitialRun: true,
        qrModules,
        stdin: () => null,
        stdout: out.put,
        stderr: err.put,
        print() {},
        printErr() {},
        quit(status, reason) { throw reason; },
        preRun: [(calc) => {
          calc.ENV.LANG = "C.UTF-8";
          if (czech) calc.ENV.LC_MESSAGES = "cs_CZ.UTF-8";
          putInputs(calc.FS, entries);
        }],
      });
    } catch (error) {
      stopped = error;
    }
    let status = STOPPED;
    if (instance) {
      try {
        closeOutside(instance.FS);
        status = instance.callMain(args);
      } catch (error) {
        stopped = error;
      }
    }
    let stderr = new TextDecoder().decode(err.take());
    if (stopped) {
      status = STOPPED;
      const reason = stopped && stopped.message ? stopped.message : stopped;
      stderr += czech ? `tpm-calc: běh se zastavil uvnitř programu (${reason})\n`
        : `tpm-calc: the run stopped inside the program (${reason})\n`;
    }
    let written = {};
    try {
      if (instance) written = writtenFiles(instance.FS, inputs);
    } catch (ignored) {
      // a run that stopped may leave no file system to read
    }
    return { status, stdout: out.take(), stderr, files: written };
  }

  const root = typeof window !== "undefined" ? window : globalThis;
  root.tpmCalc = Object.freeze({ run });
})();
