// The behaviour of the two panels: the title panel ("TPM", "Konec") and the
// calculator panel (twelve fields, eleven results, "Zpět", "Smazat",
// "Spočítat"). The controls are found by the names the site build stamped on
// them (data-panel, data-command, data-input, data-indicator); the
// computation, the compute button's visibility and clearing are the core's,
// through window.tpm.
(function () {
  "use strict";

  // The core's script runs after this one (it is deferred, this one is at
  // the end of the page): window.tpmReady is there by DOMContentLoaded.
  function coreReady() {
    if (window.tpmReady) return window.tpmReady;
    return new Promise((resolve, reject) => {
      document.addEventListener("DOMContentLoaded", () => {
        if (window.tpmReady) resolve(window.tpmReady);
        else reject(new Error("tpm.js se nenačetl"));
      });
    });
  }

  const titlePanel = document.querySelector('[data-panel="title"]');
  const calculatorPanel = document.querySelector('[data-panel="calculator"]');
  const command = (name) => document.querySelector(`[data-command="${name}"]`);
  const computeButton = command("compute");
  const messageBox = document.getElementById("message-box");

  // The entry fields in the order of the calculator's inputs, and the result
  // labels in the order of its indicators, once the core has described them.
  let core = null;
  let entryFields = [];
  let resultLabels = [];
  function bindControls(api) {
    core = api;
    const { inputs, indicators } = api.describe();
    entryFields = inputs.map(({ name }) => calculatorPanel.querySelector(`[data-input="${name}"]`));
    resultLabels = indicators.map(({ name }) => calculatorPanel.querySelector(`[data-indicator="${name}"]`));
  }
  const fieldTexts = () => entryFields.map((field) => field.value);

  // The decimal separator: "?separator=," in the address, else the browser's
  // regional one.
  function regionalSeparator() {
    try {
      const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
      if (part && [...part.value].length === 1) return { separator: part.value, source: "regional" };
    } catch (ignored) {
      // no regional settings: the point
    }
    return { separator: ".", source: "regional" };
  }

  function chosenSeparator() {
    const asked = new URLSearchParams(location.search).get("separator");
    if (asked !== null && [...asked].length === 1) return { separator: asked, source: "address" };
    return regionalSeparator();
  }

  let separator;
  function adoptSeparator() {
    const chosen = chosenSeparator();
    separator = chosen.separator;
    document.documentElement.dataset.separator = separator;
    document.getElementById("page-separator").textContent = `Desetinný oddělovač: „${separator}“ ` +
      `(${chosen.source === "address" ? "podle adresy stránky" : "podle nastavení prohlížeče"})`;
  }
  adoptSeparator();
  // The browser's language changed: its separator is read again.
  window.addEventListener("languagechange", adoptSeparator);

  // Focus: each panel remembers the control that had it last; a panel shown
  // for the first time gives it to its first control in tab order.
  const lastFocused = new Map();
  document.addEventListener("focusin", (event) => {
    const panel = event.target.closest(".panel");
    if (panel) lastFocused.set(panel, event.target);
  });

  function inTabOrder(panel) {
    return [...panel.querySelectorAll("[tabindex]")]
      .filter((control) => !control.hidden && control.tabIndex > 0)
      .sort((a, b) => a.tabIndex - b.tabIndex);
  }

  function show(panel) {
    for (const other of [titlePanel, calculatorPanel]) other.hidden = other !== panel;
    const remembered = lastFocused.get(panel);
    const target = remembered && !remembered.hidden ? remembered : inTabOrder(panel)[0];
    if (target) target.focus();
  }

  // The arrow keys move the focus from a button like Tab and Shift+Tab.
  document.addEventListener("keydown", (event) => {
    const button = event.target;
    if (!(button instanceof HTMLButtonElement) || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    const panel = button.closest(".panel");
    if (!step || !panel) return;
    const order = inTabOrder(panel);
    const next = order[(order.indexOf(button) + step + order.length) % order.length];
    if (next) {
      event.preventDefault();
      next.focus();
    }
  });

  // A field's change event is the core's: it says whether "Spočítat" shows.
  // Before the core is there, the fields' texts wait for it (see below).
  function inputChanged(name) {
    if (!core) return;
    computeButton.hidden = !core.inputChanged(fieldTexts(), name).computeButtonVisible;
  }
  calculatorPanel.addEventListener("input", (event) => {
    if (event.target.dataset.input) inputChanged(event.target.dataset.input);
  });

  function showMessage(text) {
    document.getElementById("message-box-text").textContent = text;
    messageBox.showModal();
  }

  async function compute() {
    const api = await coreReady();
    const outcome = api.compute(fieldTexts(), separator);
    if (outcome.kind === "ok") {
      outcome.texts.forEach((text, index) => { resultLabels[index].textContent = text; });
    } else {
      showMessage(outcome.message);
    }
  }

  // "Smazat": the core empties the fields.
  async function clearInputs() {
    const api = await coreReady();
    const cleared = api.clearInputs(fieldTexts());
    cleared.texts.forEach((text, index) => { entryFields[index].value = text; });
    computeButton.hidden = !cleared.computeButtonVisible;
  }

  // A browser tab cannot close itself: "Konec" says the page may be closed.
  function exit() {
    let note = document.getElementById("exit-note");
    if (!note) {
      note = document.createElement("p");
      note.id = "exit-note";
      note.className = "text";
      note.setAttribute("role", "status");
      titlePanel.querySelector(".column:last-child").append(note);
    }
    note.textContent = "Program je ukončen, stránku můžete zavřít.";
  }

  command("open").addEventListener("click", () => {
    document.getElementById("exit-note")?.remove();
    show(calculatorPanel);
  });
  command("exit").addEventListener("click", exit);
  command("back").addEventListener("click", () => show(titlePanel));
  command("clear").addEventListener("click", clearInputs);
  computeButton.addEventListener("click", compute);

  // Every face loads at once, so the calculator panel's bold heading does
  // not wait for its face when the panel first shows.
  if (document.fonts) {
    for (const face of ['15px "TPM Sans"', 'bold 19px "TPM Sans"', '11px "TPM Sans Small"']) {
      document.fonts.load(face).catch(() => {});
    }
  }

  // Texts already in the fields when the core comes, restored by the browser
  // on a reload or typed while it loaded, change them as typing does.
  coreReady().then((api) => {
    bindControls(api);
    for (const field of entryFields) if (field.value !== "") inputChanged(field.dataset.input);
  }, () => {});
  // The title panel's first control takes the focus with the first frame:
  // focusing it now would lay the page out while it is still loading.
  titlePanel.hidden = false;
  requestAnimationFrame(() => {
    if (!calculatorPanel.hidden) return;
    show(titlePanel);
  });

  // "tpm-interactive": the core and the font are there (make bench-web).
  const loading = document.getElementById("page-loading");
  Promise.all([coreReady(), document.fonts ? document.fonts.ready : null]).then(
    () => {
      loading.hidden = true;
      performance.mark("tpm-interactive");
    },
    (failure) => { loading.textContent = `Výpočet nelze spustit: ${failure.message}`; },
  );

  // The service worker fetches the whole site once more to keep it: only
  // after the page has loaded, so that the first visit does not wait for it.
  if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
  }
})();
