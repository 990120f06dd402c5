// The check page: a student's shift (from a variant code, the link's ?kod=,
// or typed in), their eleven results, and the core's check of them
// (tpm.check in web/src/tpm-api.js): marks, and for the first wrong result
// its formula worked in the shift's numbers and the likely slip; for a
// refused shift first the question whether the indicators can be computed;
// with the eleven results and a code, the line to submit into a Moodle
// assignment (tpm.submissionLine), and with ?odevzdat only that line, no marks.
// The page holds no rule of its own: captions, shifts, the rule of a right
// answer, slips and the refusal's choices come from tpm-check.js.
(function () {
  "use strict";

  // The decimal separator of the entry texts the page sends and shows.
  const SEPARATOR = ",";
  const $ = (id) => document.getElementById(id);
  const statusLine = $("status");
  let tpm = null;
  // ?odevzdat: graded work; the page gives the line to submit and marks nothing.
  const submitting = new URLSearchParams(location.search).has("odevzdat");
  // The code of the shift loaded, for the line to submit.
  let loadedCode = "";

  const MARK_TEXTS = {
    right: "✓ správně", wrong: "✗ špatně", unreadable: "✗ není to číslo", empty: "nevyplněno",
    carried: "následná chyba: správně spočítáno z vaší chybné hodnoty",
  };
  // A wrong mark with the slip that gives the typed value.
  const markText = (mark, slip) => (mark === "wrong" && slip ? `${MARK_TEXTS.wrong}, nejspíš ${slip}` : MARK_TEXTS[mark]);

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
    for (const { name, caption } of inputs) field($("inputs"), `in-${name}`, `${caption}, ${name}`);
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

  function hideRefusal() {
    $("refusal-part").hidden = true;
    $("refusal-choices").replaceChildren();
  }

  // A refused shift's question and its choices, as the Moodle question asks it.
  function askRefusal(refusal) {
    $("refusal-question").textContent = refusal.question;
    const choices = refusal.choices.map((text, index) => {
      const input = Object.assign(document.createElement("input"), { type: "radio", name: "refusal", value: String(index) });
      const label = document.createElement("label");
      label.append(input, ` ${text}`);
      return label;
    });
    $("refusal-choices").replaceChildren(...choices);
    $("refusal-part").hidden = false;
    statusLine.textContent = `${refusal.question} Vyberte odpověď a zkontrolujte znovu.`;
    choices[0].querySelector("input").focus();
  }

  function markRefusal(result) {
    const chosen = document.querySelector('input[name="refusal"]:checked');
    if (!chosen || $("refusal-part").hidden) {
      askRefusal(result.refusal);
      return;
    }
    const right = Number(chosen.value) === result.refusal.right;
    statusLine.textContent = `${right ? "Správně." : "Špatně."} ${result.message}`;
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
      loadedCode = shift.code;
      inputFields().forEach((input, index) => { input.value = shift.texts[index]; });
      clearMarks();
      hideRefusal();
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
    $("formula-numbers").textContent = result.wrong.formulaInNumbers;
    $("typed-value").textContent = resultFields()[index].value.trim() || "nevyplněno";
    const said = [result.wrong.mistake ? `Nejspíš: ${result.wrong.mistake}.` : "", result.wrong.hint].filter(Boolean);
    $("mistake").textContent = said.join(" ");
    $("mistake").hidden = said.length === 0;
    $("explanation").hidden = false;
  }

  function summary(result) {
    const right = result.marks.filter((mark) => mark === "right").length;
    const filled = result.marks.filter((mark) => mark !== "empty").length;
    let text = `Správně ${right} z ${result.marks.length}`;
    if (filled < result.marks.length) text += ` (nevyplněno ${result.marks.length - filled})`;
    if (!result.wrong.name) return `${text}.`;
    const indicator = tpm.describe().indicators.find(({ name }) => name === result.wrong.name);
    const carried = result.marks.filter((mark) => mark === "carried").length;
    if (carried) text += ` (následné chyby ${carried})`;
    text += `. První chyba: ${indicator.title}`;
    text = result.wrong.mistake ? `${text}, nejspíš ${result.wrong.mistake}.` : `${text}.`;
    return result.wrong.hint ? `${text} ${result.wrong.hint}` : text;
  }

  // The line to copy into the assignment, once a code is loaded and all eleven results are there.
  function offerLine() {
    const results = resultFields().map((input) => input.value.trim());
    const missing = results.findIndex((text) => text === "");
    $("submission").hidden = true;
    if (!loadedCode) return "Řádek k odevzdání připraví stránka po načtení směny podle kódu varianty.";
    if (missing >= 0) {
      resultFields()[missing].focus();
      return "Řádek k odevzdání připraví stránka, až budou vyplněné všechny výsledky.";
    }
    $("submission-line").value = tpm.submissionLine(loadedCode, results);
    $("submission").hidden = false;
    return "Řádek k odevzdání je připravený níže.";
  }

  function check(event) {
    event.preventDefault();
    clearMarks();
    if (submitting) {
      statusLine.textContent = offerLine();
      return;
    }
    const entries = inputFields();
    const empty = entries.find((input) => input.value.trim() === "");
    if (empty) {
      statusLine.textContent = "Vyplňte všech dvanáct vstupních hodnot, nebo načtěte směnu podle kódu varianty.";
      empty.focus();
      return;
    }
    const texts = entries.map((input) => input.value.trim().replace(/\./g, SEPARATOR));
    const result = tpm.check(texts, resultFields().map((input) => input.value), SEPARATOR);
    if (result.outcome === "refused") {
      markRefusal(result);
      return;
    }
    hideRefusal();
    if (result.outcome !== "ok") {
      // An error names the input the core found it in, and its field takes the focus.
      const input = tpm.describe().inputs.find(({ name }) => name === result.field);
      statusLine.textContent = input ? `Chyba v poli ${input.caption} (${input.name}): ${result.message}` : result.message;
      if (input) $(`in-${input.name}`).focus();
      return;
    }
    tpm.describe().indicators.forEach(({ name }, index) => {
      const mark = result.marks[index];
      Object.assign($(`mark-${name}`), { textContent: markText(mark, result.slips[index]), className: `mark ${mark}` });
    });
    if (result.wrong.name) showExplanation(result);
    const offered = loadedCode ? offerLine() : "";
    statusLine.textContent = offered ? `${summary(result)} ${offered}` : summary(result);
  }

  function copyLine() {
    const line = $("submission-line");
    line.select();
    const told = () => { statusLine.textContent = "Řádek je zkopírovaný; vložte ho do úkolu v Moodlu."; };
    if (navigator.clipboard) {
      navigator.clipboard.writeText(line.value).then(told, () => {
        statusLine.textContent = "Řádek je označený; zkopírujte ho klávesami Ctrl+C.";
      });
    } else {
      statusLine.textContent = "Řádek je označený; zkopírujte ho klávesami Ctrl+C.";
    }
  }

  function start(core) {
    tpm = core;
    buildFields();
    $("rule").textContent = tpm.describe().rightAnswerRule;
    for (const input of inputFields()) input.addEventListener("input", hideRefusal);
    $("load").addEventListener("click", loadCode);
    $("code").addEventListener("keydown", (event) => {
      if (event.key !== "Enter") return;
      event.preventDefault();
      loadCode();
    });
    $("check").addEventListener("submit", check);
    $("copy-line").addEventListener("click", copyLine);
    $("code").addEventListener("input", () => { loadedCode = ""; });
    if (submitting) {
      $("submit").textContent = "Připravit řádek k odevzdání";
      $("intro").textContent = "Zadejte kód své varianty z pracovního listu a své výsledky. Stránka z nich připraví "
        + "jeden řádek k odevzdání do úkolu v Moodlu; výsledky nehodnotí, to udělá učitel.";
    }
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
