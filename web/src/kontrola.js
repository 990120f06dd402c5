// The check page: a student's shift (from a variant code, the link's ?kod=,
// or typed in), their eleven results, and the core's check of them
// (tpm.check in web/src/tpm-api.js): marks, and for the first wrong result
// its formula with the shift's numbers and the likely slip. The page holds
// no rule of its own: captions, shifts, tolerances and slips come from tpm-check.js.
(function () {
  "use strict";

  // The decimal separator of the entry texts the page sends and shows.
  const SEPARATOR = ",";
  const $ = (id) => document.getElementById(id);
  const statusLine = $("status");
  let tpm = null;

  const MARK_TEXTS = { right: "✓ správně", wrong: "✗ špatně", unreadable: "✗ není to číslo", empty: "nevyplněno" };

  function field(parent, id, labelText, extra) {
    const label = Object.assign(document.createElement("label"), { htmlFor: id, textContent: labelText });
    const input = Object.assign(document.createElement("input"), {
      id, type: "text", inputMode: "decimal", autocomplete: "off", spellcheck: false,
    });
    parent.append(label, extra ? extra(input) : input);
    return input;
  }

  function buildFields() {
    const { inputs, indicators } = tpm.describe();
    for (const { name, caption } of inputs) field($("inputs"), `in-${name}`, `${caption} (${name})`);
    for (const { name, title, unit } of indicators) {
      field($("results"), `res-${name}`, unit ? `${title} [${unit}]` : title, (input) => {
        const row = Object.assign(document.createElement("div"), { className: "result-row" });
        const mark = Object.assign(document.createElement("span"), { id: `mark-${name}`, className: "mark" });
        input.setAttribute("aria-describedby", mark.id);
        row.append(input, mark);
        return row;
      });
    }
  }

  const inputFields = () => tpm.describe().inputs.map(({ name }) => $(`in-${name}`));
  const resultFields = () => tpm.describe().indicators.map(({ name }) => $(`res-${name}`));

  function clearMarks() {
    for (const { name } of tpm.describe().indicators) {
      Object.assign($(`mark-${name}`), { textContent: "", className: "mark" });
    }
    $("explanation").hidden = true;
  }

  function loadCode() {
    const code = $("code").value.trim();
    if (code === "") {
      statusLine.textContent = "Zadejte kód varianty.";
      $("code").focus();
      return;
    }
    try {
      const shift = tpm.variant(code, SEPARATOR);
      $("code").value = shift.code;
      inputFields().forEach((input, index) => { input.value = shift.texts[index]; });
      clearMarks();
      statusLine.textContent = `Směna varianty ${shift.code} je načtená. Vyplňte své výsledky.`;
    } catch (error) {
      statusLine.textContent = error.message;
      $("code").focus();
    }
  }

  function showExplanation(result) {
    const { indicators } = tpm.describe();
    const index = indicators.findIndex(({ name }) => name === result.wrong.name);
    const { title } = indicators[index];
    $("explanation-heading").textContent = `První chyba: ${title}`;
    $("formula-symbols").textContent = `${title} = ${result.wrong.formulaInSymbols}`;
    $("formula-numbers").textContent = `${result.wrong.formulaInNumbers} = ${result.correct[index].trim()}`;
    $("typed-value").textContent = resultFields()[index].value.trim() || "nevyplněno";
    $("mistake").textContent = result.wrong.mistake ? `Nejspíš: ${result.wrong.mistake}.` : "";
    $("mistake").hidden = !result.wrong.mistake;
    $("explanation").hidden = false;
  }

  function summary(result) {
    const right = result.marks.filter((mark) => mark === "right").length;
    const filled = result.marks.filter((mark) => mark !== "empty").length;
    let text = `Správně ${right} z ${result.marks.length}`;
    if (filled < result.marks.length) text += ` (nevyplněno ${result.marks.length - filled})`;
    if (!result.wrong.name) return `${text}.`;
    const indicator = tpm.describe().indicators.find(({ name }) => name === result.wrong.name);
    text += `. První chyba: ${indicator.title}`;
    return result.wrong.mistake ? `${text}, nejspíš ${result.wrong.mistake}.` : `${text}.`;
  }

  function check(event) {
    event.preventDefault();
    clearMarks();
    const entries = inputFields();
    const empty = entries.find((input) => input.value.trim() === "");
    if (empty) {
      statusLine.textContent = "Vyplňte všech dvanáct vstupních hodnot, nebo načtěte směnu podle kódu varianty.";
      empty.focus();
      return;
    }
    const texts = entries.map((input) => input.value.trim().replace(/\./g, SEPARATOR));
    const result = tpm.check(texts, resultFields().map((input) => input.value), SEPARATOR);
    if (result.outcome !== "ok") {
      // An error names the input the core found it in, and its field takes the focus.
      const input = tpm.describe().inputs.find(({ name }) => name === result.field);
      statusLine.textContent = input ? `Chyba v poli ${input.caption} (${input.name}): ${result.message}` : result.message;
      if (input) $(`in-${input.name}`).focus();
      return;
    }
    tpm.describe().indicators.forEach(({ name }, index) => {
      const mark = result.marks[index];
      Object.assign($(`mark-${name}`), { textContent: MARK_TEXTS[mark], className: `mark ${mark}` });
    });
    if (result.wrong.name) showExplanation(result);
    statusLine.textContent = summary(result);
  }

  function start(core) {
    tpm = core;
    buildFields();
    $("load").addEventListener("click", loadCode);
    $("code").addEventListener("keydown", (event) => {
      if (event.key !== "Enter") return;
      event.preventDefault();
      loadCode();
    });
    $("check").addEventListener("submit", check);
    const code = new URLSearchParams(location.search).get("kod");
    if (code) {
      $("code").value = code;
      loadCode();
    }
    document.body.dataset.ready = "";
  }

  // tpm-check.js is deferred: it has run by DOMContentLoaded, or failed to load.
  document.addEventListener("DOMContentLoaded", () => {
    Promise.resolve(window.tpmReady ?? Promise.reject(new Error("tpm-check.js"))).then(start, () => {
      statusLine.textContent = "Výpočet se nepodařilo načíst: stránka ještě nebyla otevřena s připojením k internetu, "
        + "nebo tento prohlížeč neumí WebAssembly.";
    });
  });

  // Kept for use without a connection: the service worker stores the site.
  if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    });
  }
})();
