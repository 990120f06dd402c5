// The behaviour of the two panels: the title panel ("TPM", "Konec") and the
// calculator panel (twelve fields, eleven results, "Zpět", "Smazat",
// "Spočítat"). The controls are found by the names the site build stamped on
// them (data-panel, data-command, data-input, data-indicator); the
// computation, the compute button's visibility and clearing are the core's,
// through window.tpm.
(function () {
  "use strict";

  // The core's script loads beside the page (async) and may run before or
  // after this one: window.tpmReady is there once it has run. Until the core
  // is there the page works as ever; a press of "Spočítat" waits for it.
  const coreScript = document.getElementById("core-script");
  let coreArrival = null;
  function coreReady() {
    if (window.tpmReady) return window.tpmReady;
    coreArrival ??= new Promise((resolve, reject) => {
      const failed = () => reject(new Error("tpm.js se nenačetl"));
      coreScript.addEventListener("load", () => (window.tpmReady ? resolve(window.tpmReady) : failed()));
      coreScript.addEventListener("error", failed);
      // Failed before this script ran: no event comes.
      window.addEventListener("load", () => (window.tpmReady ? resolve(window.tpmReady) : failed()));
    });
    return coreArrival;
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

  // The decimal separator: "?separator=," in the address, else the one the
  // student chose with the switch (remembered by the browser), else the
  // browser's regional one. The core says which characters can be one: a
  // character of the number grammar in the address is refused, with a note.
  const STORED_SEPARATOR = "tpm-separator";
  const SOURCES = { address: "podle adresy stránky", stored: "podle vaší volby", regional: "podle nastavení prohlížeče" };

  /*FROM regional-separator.js*/

  function storedSeparator() {
    try {
      return localStorage.getItem(STORED_SEPARATOR);
    } catch (ignored) {
      return null;  // storage switched off
    }
  }

  let switchedTo = null;  // the switch's choice, also where storage is off
  function chosenSeparator() {
    const asked = new URLSearchParams(location.search).get("separator");
    const stored = switchedTo ?? storedSeparator();
    if (asked !== null && core.separatorUsable(asked)) return { separator: asked, source: "address" };
    if (stored !== null && core.separatorUsable(stored)) return { separator: stored, source: "stored", refused: asked };
    return { separator: regionalSeparator(core.separatorUsable), source: "regional", refused: asked };
  }

  const separatorLine = document.getElementById("page-separator");
  const separatorSwitch = document.getElementById("separator-switch");
  const separatorRefused = document.getElementById("separator-refused");
  let separator;
  function adoptSeparator() {
    if (!core) return;
    const chosen = chosenSeparator();
    separator = chosen.separator;
    document.documentElement.dataset.separator = separator;
    separatorLine.textContent = `Desetinný oddělovač: „${separator}“ (${SOURCES[chosen.source]})`;
    const other = separator === "," ? "." : ",";
    separatorSwitch.textContent = `Použít „${other}“`;
    separatorSwitch.dataset.separator = other;
    separatorSwitch.hidden = false;
    separatorRefused.hidden = chosen.refused === null || chosen.refused === undefined;
    if (!separatorRefused.hidden) {
      separatorRefused.textContent = `Oddělovač „${chosen.refused}“ z adresy stránky nelze použít: ` +
        "patří k zápisu čísla, nebo to není jeden znak.";
    }
  }
  // The browser's language changed: its separator is read again.
  window.addEventListener("languagechange", adoptSeparator);

  // The switch: the other of "," and ".", remembered; a separator in the
  // address would override it, so it leaves the address.
  separatorSwitch.addEventListener("click", () => {
    switchedTo = separatorSwitch.dataset.separator;
    try {
      localStorage.setItem(STORED_SEPARATOR, separatorSwitch.dataset.separator);
    } catch (ignored) {
      // not remembered, but used on this page
    }
    const address = new URL(location.href);
    address.searchParams.delete("separator");
    history.replaceState(history.state, "", address);
    adoptSeparator();
  });

  // Focus: each panel remembers the control that had it last; a panel shown
  // for the first time gives it to its first control in tab order.
  const lastFocused = new Map();
  document.addEventListener("focusin", (event) => {
    const panel = event.target.closest(".panel");
    if (panel) lastFocused.set(panel, event.target);
  });

  // The site build puts the controls in the document in their tab order.
  const shown = (control) => !control.closest("[hidden]");
  function inTabOrder(panel) {
    return [...panel.querySelectorAll("input, button")].filter(shown);
  }

  // A panel opens at its top; the focused control scrolls into view only
  // when it lies below the first screen (one remembered far down).
  function show(panel) {
    for (const other of [titlePanel, calculatorPanel]) other.hidden = other !== panel;
    window.scrollTo(0, 0);
    const remembered = lastFocused.get(panel);
    const target = remembered && shown(remembered) && inTabOrder(panel).includes(remembered) ? remembered
      : inTabOrder(panel)[0];
    if (!target) return;
    const box = target.getBoundingClientRect();
    target.focus({ preventScroll: box.bottom <= window.innerHeight });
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
    if (!event.target.dataset.input) return;
    closeUndo();
    inputChanged(event.target.dataset.input);
  });

  // Pasting a row copied from a spreadsheet (values between ";" or tabs)
  // into a field fills that field and the ones after it, each changed as by
  // typing; values beyond the last field are left out.
  calculatorPanel.addEventListener("paste", (event) => {
    const field = event.target;
    const text = event.clipboardData?.getData("text/plain") ?? "";
    const row = text.replace(/\r?\n$/, "");
    if (!field.dataset?.input || !/[;\t]/.test(row) || /[\r\n]/.test(row)) return;
    event.preventDefault();
    const start = entryFields.indexOf(field);
    closeUndo();
    row.split(/[;\t]/).slice(0, entryFields.length - start).forEach((value, offset) => {
      const target = entryFields[start + offset];
      target.value = value;
      inputChanged(target.dataset.input);
    });
  });

  // The message box is modal as the window's is: a cover over the page takes
  // every click, the focus stays in the box, Escape or OK closes it and the
  // focus goes back. It opens as a plain dialog (not showModal): a modal one
  // hides the page from screen readers in the moment it takes the focus, and
  // Orca then moves to its button without a word; opened so, the box is heard
  // with its caption, its text and its button.
  const messageCover = document.getElementById("message-cover");
  const messageOk = document.getElementById("message-box-ok");
  let focusBeforeMessage = null;
  function showMessage(text) {
    document.getElementById("message-box-text").textContent = text;
    focusBeforeMessage = document.activeElement;
    messageCover.hidden = false;
    messageBox.show();
    messageOk.focus();
  }
  messageBox.addEventListener("close", () => {
    messageCover.hidden = true;
    focusBeforeMessage?.focus();
    focusBeforeMessage = null;
  });
  messageBox.addEventListener("keydown", (event) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    messageBox.close();
  });
  document.addEventListener("focusin", (event) => {
    if (messageBox.open && !messageBox.contains(event.target)) messageOk.focus();
  });

  // Results kept from earlier values (after "Smazat", a refusal or an error)
  // stay, as in the window, but are marked so, in sight and for screen
  // readers (the note describes each result, after its caption).
  const staleNote = document.createElement("p");
  staleNote.id = "results-stale";
  staleNote.className = "text page-status";
  staleNote.setAttribute("aria-live", "polite");
  staleNote.hidden = true;
  let resultsShown = false;

  function markResults(stale) {
    const show = stale && resultsShown;
    if (show) placeStaleNote();
    staleNote.hidden = !show;
    staleNote.textContent = show ? "Výsledky patří k dřívějším hodnotám, ne k hodnotám v polích." : "";
    for (const label of resultLabels) {
      label.classList.toggle("stale", show);
      label.setAttribute("aria-describedby", show ? `${label.dataset.caption} ${staleNote.id}` : label.dataset.caption);
    }
  }
  const resultsStale = () => !staleNote.hidden;

  // Below the last result: in its column on a phone, at its caption's left
  // edge on a wide screen.
  function placeStaleNote() {
    const last = resultLabels[resultLabels.length - 1];
    const caption = document.getElementById(last.dataset.caption) ?? last;
    (last.closest(".row") ?? last).after(staleNote);
    staleNote.style.setProperty("--left", `${caption.offsetLeft}px`);
    staleNote.style.setProperty("--top", `${caption.offsetTop + 2 * caption.offsetHeight}px`);
  }

  // What screen readers say unasked goes through one live text, out of
  // sight: the results once, in the order they show, each after its caption
  // (results announced one by one come in no particular order). The text
  // leaves the page once spoken, so that reading the page finds each result
  // once, beside its caption.
  const ANNOUNCEMENT_MS = 3000;
  const announcement = document.getElementById("page-announcement");
  let announcementTimer = 0;
  function announce(text) {
    clearTimeout(announcementTimer);
    announcement.textContent = text;
    announcementTimer = setTimeout(() => { announcement.textContent = ""; }, ANNOUNCEMENT_MS);
  }
  const resultsSpoken = (texts) => core.describe().indicators
    .map(({ caption }, index) => `${caption} ${texts[index].trim()}`).join(", ");

  // A click focuses a result, as in the window (Tab passes them by), and
  // screen readers hear it with its caption.
  document.addEventListener("mousedown", (event) => {
    const result = event.target instanceof Element ? event.target.closest("[data-indicator]") : null;
    if (result && resultLabels.includes(result)) result.tabIndex = -1;
  });
  calculatorPanel.addEventListener("focusin", (event) => {
    const index = resultLabels.indexOf(event.target);
    if (index >= 0) announce(`${core.describe().indicators[index].caption} ${event.target.textContent.trim()}`);
  });
  calculatorPanel.addEventListener("focusout", (event) => {
    if (resultLabels.includes(event.target)) event.target.removeAttribute("tabindex");
  });

  async function compute() {
    const api = await coreReady();
    const outcome = api.compute(fieldTexts(), separator);
    if (outcome.kind === "ok") {
      outcome.texts.forEach((text, index) => { resultLabels[index].textContent = text; });
      resultsShown = true;
      markResults(false);
      announce(resultsSpoken(outcome.texts));
    } else {
      markResults(true);
      showMessage(outcome.message);
    }
  }

  // "Smazat": the core empties the fields; until a field changes next, a bar
  // offers to put them back, as they were, with the results' mark. The bar
  // follows "Smazat" in the tab order; where it goes with the focus on it,
  // the focus returns to "Smazat", or to the first field when that is hidden.
  const undoBar = document.getElementById("clear-undo");
  const undoButton = document.getElementById("clear-undo-button");
  command("clear").after(undoBar);
  let undoState = null;

  function closeUndo() {
    if (!undoState) return;
    const hadFocus = undoBar.contains(document.activeElement);
    undoBar.hidden = true;
    undoState = null;
    if (hadFocus) (shown(command("clear")) ? command("clear") : entryFields[0]).focus();
  }

  async function clearInputs() {
    const api = await coreReady();
    const before = { texts: fieldTexts(), stale: resultsStale() };
    const cleared = api.clearInputs(before.texts);
    cleared.texts.forEach((text, index) => { entryFields[index].value = text; });
    computeButton.hidden = !cleared.computeButtonVisible;
    markResults(true);
    if (before.texts.every((text) => text === "")) return;
    closeUndo();
    undoState = before;
    undoBar.hidden = false;
    announce(undoBar.textContent.trim());
  }

  undoButton.addEventListener("click", () => {
    if (!undoState) return;
    const { texts, stale } = undoState;
    command("clear").focus();
    closeUndo();
    texts.forEach((text, index) => {
      entryFields[index].value = text;
      inputChanged(entryFields[index].dataset.input);
    });
    markResults(stale);
  });

  // A browser tab cannot close itself: "Konec" says the page may be closed.
  // The note is there, empty, from the start: a screen reader announces a
  // live region's new text, not one that comes with its text.
  const exitNote = document.createElement("p");
  exitNote.id = "exit-note";
  exitNote.className = "text";
  exitNote.setAttribute("aria-live", "polite");
  titlePanel.querySelector(".column:last-child").append(exitNote);
  function exit() {
    exitNote.textContent = "Program je ukončen, stránku můžete zavřít.";
  }

  command("open").addEventListener("click", () => {
    exitNote.textContent = "";
    show(calculatorPanel);
  });
  command("exit").addEventListener("click", exit);
  command("back").addEventListener("click", () => {
    closeUndo();
    show(titlePanel);
  });
  command("clear").addEventListener("click", clearInputs);
  computeButton.addEventListener("click", compute);

  // Every face loads at once, so the calculator panel's bold heading does
  // not wait for its face when the panel first shows. Nothing waits for the
  // faces: until they are in, the texts show in a stand-in face (the
  // controls stand where the layout puts them either way).
  if (document.fonts) {
    for (const face of ['15px "TPM Sans"', 'bold 19px "TPM Sans"', '11px "TPM Sans Small"']) {
      document.fonts.load(face).catch(() => {});
    }
  }

  // Texts already in the fields when the core comes, restored by the browser
  // on a reload or typed while it loaded, change them as typing does.
  coreReady().then((api) => {
    bindControls(api);
    adoptSeparator();
    for (const field of entryFields) if (field.value !== "") inputChanged(field.dataset.input);
  }, () => {});
  // The title panel is there from the first frame; its first control takes
  // the focus in that frame: focusing lays the page out, which the frame
  // does anyway, so the page is laid out once and not here, before the rest
  // of it has loaded.
  titlePanel.hidden = false;
  requestAnimationFrame(() => {
    if (calculatorPanel.hidden && !titlePanel.contains(document.activeElement)) show(titlePanel);
  });

  // "tpm-usable": every control is bound and the title panel shown, so the
  // first frame draws a page that takes typing and a press of "Spočítat"
  // (answered once the core is there); "tpm-interactive": the core is there
  // too (make bench-web).
  performance.mark("tpm-usable");
  const loading = document.getElementById("page-loading");
  coreReady().then(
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
