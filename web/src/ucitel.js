// The teacher's page: a file of shifts in, tpm-calc's pages and CSV out, all
// inside the browser. window.tpm.run(args, files, options) runs tpm-calc as the
// command line does (web/src/tpm-calc-api.js); its module, tpm-calc.js, is
// loaded after the page has shown, so the page itself opens at once.
(function () {
  "use strict";

  // tpm-calc.js as a classic script: it loads from file:// too.
  let calcLoading = null;
  function loadCalc() {
    calcLoading ??= new Promise((resolve, reject) => {
      const script = Object.assign(document.createElement("script"), { src: "tpm-calc.js" });
      script.onload = () => (window.tpmCalc ? resolve(window.tpmCalc) : reject(new Error("tpm-calc.js")));
      script.onerror = () => {
        calcLoading = null;
        script.remove();
        reject(new Error("tpm-calc.js"));
      };
      document.head.append(script);
    });
    return calcLoading;
  }

  // tpm-calc's options, put here from their table when the site is built:
  // each by its long name, with its named choices and a number's largest value.
  const OPTIONS = /*CALC_OPTIONS*/;
  function flag(name) {
    if (!Object.hasOwn(OPTIONS, name)) throw new Error(`tpm-calc has no option --${name}`);
    return `--${name}`;
  }

  window.tpm = Object.freeze({
    run: (args, files, options) => loadCalc().then((calc) => calc.run(args, files, options)),
  });
  // The page is Czech, and so are tpm-calc's notes on it.
  const CZECH = Object.freeze({ language: "cs" });

  // Once the page has shown, the module loads while the teacher reads it, so
  // that the first run need not wait for it; choosing a file starts it too.
  // A small key made then gets the browser to optimise the code a key runs.
  function warmUp(calc) {
    return calc.run([flag("generate"), "100", flag("separator"), ","], {}, CZECH)
      .then((shifts) => calc.run([flag("separator"), ",", flag("key"), "k.html", "s.csv"], { "s.csv": shifts.stdout },
        CZECH));
  }
  window.addEventListener("load", () => {
    const start = () => loadCalc().then(warmUp).catch(() => {});
    if (typeof requestIdleCallback === "function") requestIdleCallback(start, { timeout: 2000 });
    else setTimeout(start, 200);
  });

  const $ = (id) => document.getElementById(id);
  const form = $("toolkit");
  const fileInput = $("file");
  const dropZone = $("drop-zone");
  const statusLine = $("status");
  const preview = $("preview");
  const textPreview = $("text-preview");

  // What each choice makes: a page, by tpm-calc's option of the choice's
  // name, and the name the page gets; or the CSV it writes to standard output;
  // or all the documents of a class in one run of tpm-calc, from one drawing.
  const KINDS = {
    key: { page: true, file: "klic.html", done: "Klíč je hotový." },
    worksheet: { page: true, file: "pracovni-list.html", done: "Pracovní list je hotový." },
    report: { page: true, file: "podklady.html", done: "Podklady jsou hotové." },
    csv: { file: "vysledky.csv", done: "Výsledky jsou hotové." },
    moodle: { page: true, file: "kviz.xml", done: "Kvíz pro Moodle je hotový.", text: true },
    generate: { file: "smeny.csv", done: "Směny jsou vygenerované." },
    all: { file: "dokumenty.zip", done: "Všechny dokumenty jsou hotové.", parts: ["worksheet", "key", "moodle", "report", "csv"] },
  };
  // The type a made file is downloaded as.
  const typeOf = (kind) => `${KINDS[kind].page && !KINDS[kind].text ? "text/html" : KINDS[kind].text ? "application/xml" : "text/csv"};charset=utf-8`;

  // The controls bound to an option by data-option take their choices and
  // largest value from the table; the choices' captions are the page's.
  const CAPTIONS = {
    delimiter: { semicolon: "středník ;", comma: "čárka ,", tab: "tabulátor" },
    header: { auto: "poznat samo", yes: "ano", no: "ne" },
    encoding: { "utf-8": "UTF-8", "windows-1250": "Windows-1250", "iso-8859-2": "ISO-8859-2" },
  };
  const control = (name) => document.querySelector(`[data-option="${name}"]`);
  for (const element of document.querySelectorAll("[data-option]")) {
    const option = OPTIONS[element.dataset.option];
    if (!option) throw new Error(`tpm-calc has no option --${element.dataset.option}`);
    for (const choice of option.choices ?? []) {
      element.append(new Option(CAPTIONS[element.dataset.option]?.[choice] ?? choice, choice));
    }
    if (option.most && element.type === "number") element.max = option.most;
  }
  for (const element of document.querySelectorAll("[data-most-of]")) element.textContent = OPTIONS[element.dataset.mostOf].most;

  // The decimal separator of the browser's regional settings, as the
  // calculator page takes it; tpm-calc says when it cannot be one.
  /*FROM regional-separator.js*/
  $("separator").value = regionalSeparator(() => true);
  // The worksheet's QR codes lead to the check page published beside this one.
  if (/^https?:$/.test(location.protocol)) $("site").value = new URL("kontrola.html", location.href).href;

  // The chosen file: its name and bytes.
  let chosen = null;
  function choose(name, bytes) {
    chosen = { name, bytes };
    $("file-chosen").textContent = `Vybráno: ${name} (${bytes.length.toLocaleString("cs-CZ")} B)`;
    loadCalc().catch(() => {});
  }
  async function chooseFile(file) {
    if (file) choose(file.name, new Uint8Array(await file.arrayBuffer()));
  }
  fileInput.addEventListener("change", () => chooseFile(fileInput.files[0]));
  dropZone.addEventListener("dragover", (event) => {
    event.preventDefault();
    dropZone.classList.add("dragging");
  });
  dropZone.addEventListener("dragleave", () => dropZone.classList.remove("dragging"));
  dropZone.addEventListener("drop", (event) => {
    event.preventDefault();
    dropZone.classList.remove("dragging");
    chooseFile(event.dataTransfer.files[0]);
  });

  // The seed shown stays across reloads: the one last used, or at the first
  // visit one drawn at random, so that two courses do not share variants.
  const SEED_KEY = "tpm-ucitel-seed";
  const remembered = () => {
    try {
      return localStorage.getItem(SEED_KEY);
    } catch (ignored) {
      return null;  // storage refused (a private window, a file:// page in some browsers)
    }
  };
  function rememberSeed(seed) {
    try {
      localStorage.setItem(SEED_KEY, seed);
    } catch (ignored) {
      // kept for this visit only
    }
  }
  const freshSeed = () => String(crypto.getRandomValues(new Uint32Array(1))[0] % 1000000);
  $("seed").value = remembered() ?? freshSeed();
  rememberSeed($("seed").value);
  $("seed").addEventListener("change", () => rememberSeed($("seed").value.trim()));

  const what = () => form.elements.what.value;
  // A class list takes the generator's seed and refused shifts; generating
  // takes the count too.
  const classList = () => what() !== "generate" && $("class-list").checked;
  function showParts() {
    const generating = what() === "generate";
    $("generate-part").hidden = !generating && !classList();
    $("input-part").hidden = generating;
    $("count").hidden = $("count-label").hidden = !generating;
    for (const id of ["header", "encoding"]) $(id).disabled = generating;
  }
  form.addEventListener("change", (event) => {
    if (event.target.name === "what" || event.target.id === "class-list") showParts();
  });
  showParts();

  // The command line for the form as it stands; the input is "vstup.csv",
  // a class list goes under its own name, which names the Moodle category
  // (unless that name could read as an option or a folder).
  const INPUT_NAME = "vstup.csv";
  const plainName = (name) => /^[^-/\\][^/\\]*$/.test(name) && !/^\.\.?$/.test(name);
  const inputName = () => (classList() && chosen && plainName(chosen.name) ? chosen.name : INPUT_NAME);
  function commandLine(kind) {
    const args = [];
    const valueOf = (name) => (name === "separator" ? control(name).value : control(name).value.trim());
    // Each option named with its control's value; "if set": unless it is empty.
    const give = (...names) => names.forEach((name) => args.push(flag(name), valueOf(name)));
    const giveIfSet = (...names) => names.filter((name) => valueOf(name) !== "").forEach((name) => give(name));
    give("separator", "delimiter");
    if (kind === "generate") {
      give("generate");
      giveIfSet("seed", "refused");
      return args;
    }
    give("header");
    giveIfSet("encoding");
    if (KINDS[kind].page) args.push(flag(kind), KINDS[kind].file);
    for (const part of KINDS[kind].parts ?? []) args.push(flag(part), KINDS[part].file);
    const makes = (what) => kind === what || (KINDS[kind].parts ?? []).includes(what);
    if (makes("worksheet")) giveIfSet("site");
    // The results for a Czech teacher's spreadsheet: Czech header and outcomes.
    if (makes("csv")) args.push(flag("language"), "cs");
    if (classList()) {
      args.push(flag("class"), inputName());
      giveIfSet("seed", "refused");
    } else {
      args.push(inputName());
    }
    return args;
  }

  // After the frame that first draws what has just been shown.
  const afterNextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // A page goes into the preview hidden and shows once it has been read
  // whole: shown while the browser reads it, a key of a thousand shifts
  // would be laid out again at every step of its growing table.
  function showPage(text) {
    preview.hidden = true;
    const loaded = new Promise((resolve) => preview.addEventListener("load", resolve, { once: true }));
    preview.srcdoc = text;
    return loaded.then(() => {
      preview.hidden = false;
      return afterNextFrame();
    });
  }

  // A ZIP archive of `files` ({ name, bytes }), stored uncompressed: the
  // documents are downloaded at one click, whatever the browser allows. The
  // writer comes with tpm-calc.js, loaded before any document is made.
  function zip(files) {
    const entries = Object.fromEntries(files.map(({ name, bytes }) => [name, [bytes, { level: 0 }]]));
    return new Blob([TpmZip.zipSync(entries)], { type: "application/zip" });
  }

  function download(name, blob) {
    const link = Object.assign(document.createElement("a"), { href: URL.createObjectURL(blob), download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  let made = null;  // { name, bytes, type }, or for all documents { name, files: [{ name, bytes, type }] }
  // Resolves when the result is on the screen.
  function showResult(kind, bytes, files = null) {
    const shown = files ? "worksheet" : kind;
    const html = Boolean(KINDS[shown].page) && !KINDS[shown].text;
    made = files ? { name: KINDS[kind].file, files } : { name: KINDS[kind].file, bytes, type: typeOf(kind) };
    $("download-name").textContent = files ? `vše (${made.name})` : made.name;
    const list = $("downloads");
    list.replaceChildren(...(files ?? []).map((file) => {
      const button = Object.assign(document.createElement("button"), { type: "button", textContent: `Stáhnout ${file.name}` });
      button.addEventListener("click", () => download(file.name, new Blob([file.bytes], { type: file.type })));
      return button;
    }));
    list.hidden = !files;
    $("print").hidden = !html;
    $("use-generated").hidden = kind !== "generate";
    const text = new TextDecoder().decode(bytes);
    textPreview.hidden = html;
    $("result-part").hidden = false;
    if (html) {
      textPreview.textContent = "";
      return showPage(text);
    }
    preview.hidden = true;
    preview.removeAttribute("srcdoc");
    textPreview.textContent = text;
    return afterNextFrame();
  }

  // tpm-calc's notes name its options; each option the page has a field for
  // is said by that field's caption too.
  function showNotes(stderr) {
    const fields = [...new Set(stderr.match(/--[a-z]+/g) ?? [])].flatMap((option) => {
      const field = control(option.slice(2));
      const caption = field && document.querySelector(`label[for="${field.id}"]`);
      return caption ? [`${option} je na této stránce pole „${caption.textContent}“`] : [];
    });
    $("notes").textContent = fields.length > 0 ? `${stderr}(${fields.join("; ")}.)\n` : stderr;
    $("notes-part").hidden = stderr === "";
  }

  async function make(event) {
    event.preventDefault();
    const kind = what();
    if (kind !== "generate" && !chosen) {
      statusLine.textContent = "Nejdřív vyberte soubor se směnami.";
      fileInput.focus();
      return;
    }
    statusLine.textContent = "Pracuji…";
    $("make").disabled = true;
    // A run that draws variants always names its seed, so that the seed it
    // used stays in the field and is remembered.
    const drawing = kind === "generate" || classList();
    if (drawing && $("seed").value.trim() === "") $("seed").value = freshSeed();
    const seed = $("seed").value.trim();
    try {
      const files = kind === "generate" ? {} : { [inputName()]: chosen.bytes };
      const outcome = await window.tpm.run(commandLine(kind), files, CZECH);
      showNotes(outcome.stderr);
      const parts = (KINDS[kind].parts ?? []).map((part) => ({
        name: KINDS[part].file, bytes: outcome.files[KINDS[part].file], type: typeOf(part),
      }));
      const bytes = KINDS[kind].parts ? parts[0].bytes : KINDS[kind].page ? outcome.files[KINDS[kind].file] : outcome.stdout;
      if (outcome.status === 0 && bytes && parts.every((part) => part.bytes)) {
        if (drawing) rememberSeed(seed);
        $("seed-used").textContent = drawing
          ? `Použitý seed: ${seed}. Se stejným seedem${classList() ? " a seznamem" : ""} vzniknou znovu tytéž varianty.`
          : "";
        $("seed-used").hidden = !drawing;
        await showResult(kind, bytes, KINDS[kind].parts ? parts : null);
        statusLine.textContent = `${KINDS[kind].done} Náhled je níže.`;
        performance.mark("tpm-result-shown");  // make bench-web
      } else {
        $("result-part").hidden = true;
        $("seed-used").hidden = true;
        made = null;
        statusLine.textContent = "Nepodařilo se; důvod je v poznámkách níže.";
      }
    } catch (error) {
      statusLine.textContent = "Program tpm-calc se nepodařilo načíst: stránka ještě nebyla použita s připojením "
        + "k internetu, nebo tento prohlížeč neumí WebAssembly. Otevřete ji znovu s připojením, případně v novějším prohlížeči.";
    } finally {
      $("make").disabled = false;
    }
  }
  form.addEventListener("submit", make);

  $("download").addEventListener("click", () => {
    if (!made) return;
    download(made.name, made.files ? zip(made.files) : new Blob([made.bytes], { type: made.type }));
  });
  $("print").addEventListener("click", () => preview.contentWindow.print());
  $("use-generated").addEventListener("click", () => {
    if (!made) return;
    choose(made.name, made.bytes);
    form.elements.what.value = "key";
    showParts();
    statusLine.textContent = `Soubor ${made.name} je vybraný jako soubor se směnami.`;
    $("make").focus();
  });

  // Grading: Moodle's grading worksheet (or a quiz's responses) and the class
  // list, graded by tpm-calc --grade; the filled worksheet and the report.
  const grading = (() => {
    const SHEET = "tabulka.csv";
    const LIST = "seznam.csv";
    const REPORT = "trida.html";
    const picked = {};
    const pick = (id) => $(id).addEventListener("change", async () => {
      const file = $(id).files[0];
      picked[id] = file ? { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) } : undefined;
      loadCalc().catch(() => {});
    });
    pick("sheet");
    pick("grading-class");
    let results = null;  // { sheet, report }

    // The worksheet under its own name, which the report shows (unless it could read as an option or a folder).
    const sheetName = () => (plainName(picked.sheet.name) && picked.sheet.name !== LIST ? picked.sheet.name : SHEET);
    function commandLine() {
      const args = [flag("grade"), sheetName()];
      if (picked["grading-class"]) {
        args.push(flag("class"), LIST, flag("delimiter"), control("delimiter").value);
        if (control("encoding").value) args.push(flag("encoding"), control("encoding").value);
        for (const [id, name] of [["grading-seed", "seed"], ["grading-refused", "refused"]]) {
          if ($(id).value.trim() !== "") args.push(flag(name), $(id).value.trim());
        }
      }
      return [...args, flag("report"), REPORT];
    }

    async function grade(event) {
      event.preventDefault();
      const status = $("grading-status");
      if (!picked.sheet) {
        status.textContent = "Nejdřív vyberte tabulku známek z Moodlu.";
        $("sheet").focus();
        return;
      }
      status.textContent = "Pracuji…";
      $("grade").disabled = true;
      try {
        const files = { [sheetName()]: picked.sheet.bytes };
        if (picked["grading-class"]) files[LIST] = picked["grading-class"].bytes;
        const outcome = await window.tpm.run(commandLine(), files, CZECH);
        $("grading-notes").textContent = outcome.stderr;
        $("grading-notes-part").hidden = outcome.stderr === "";
        const report = outcome.files[REPORT];
        if (outcome.status !== 0 || !report) {
          $("graded-part").hidden = true;
          results = null;
          status.textContent = "Nepodařilo se; důvod je v poznámkách níže.";
          return;
        }
        results = { sheet: outcome.stdout.length > 0 ? outcome.stdout : null, report };
        $("download-sheet").hidden = !results.sheet;
        $("graded-part").hidden = false;
        const preview = $("class-report-preview");
        const loaded = new Promise((resolve) => preview.addEventListener("load", resolve, { once: true }));
        preview.srcdoc = new TextDecoder().decode(report);
        await loaded;
        status.textContent = results.sheet
          ? "Hotovo: stáhněte vyplněnou tabulku a nahrajte ji do Moodlu (co zaškrtnout, říkají poznámky); přehled třídy je níže."
          : "Hotovo: přehled třídy je níže.";
      } catch (error) {
        status.textContent = "Program tpm-calc se nepodařilo načíst: stránka ještě nebyla použita s připojením "
          + "k internetu, nebo tento prohlížeč neumí WebAssembly.";
      } finally {
        $("grade").disabled = false;
      }
    }

    $("grading").addEventListener("submit", grade);
    // The filled worksheet keeps the name Moodle gave it, marked as graded.
    $("download-sheet").addEventListener("click", () => results?.sheet
      && download(picked.sheet.name.replace(/(\.csv)?$/i, "-hodnoceno.csv"), new Blob([results.sheet], { type: "text/csv;charset=utf-8" })));
    $("download-class-report").addEventListener("click", () => results
      && download(REPORT, new Blob([results.report], { type: "text/html;charset=utf-8" })));
    $("print-class-report").addEventListener("click", () => $("class-report-preview").contentWindow.print());
    return $("grading");
  })();

  // Kept for use without a connection once the page has been used: the
  // service worker stores this page and tpm-calc.js when told.
  if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    });
    const keep = () => navigator.serviceWorker.ready
      .then((registration) => registration.active && registration.active.postMessage("keep-teacher-files"))
      .catch(() => {});
    form.addEventListener("submit", keep, { once: true });
    grading.addEventListener("submit", keep, { once: true });
  }
})();
