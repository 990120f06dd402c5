// window.tpm: the calculation core, compiled to WebAssembly, for the page and
// for teaching pages. window.tpmReady is a promise of it, and the event
// "tpm-ready" fires on window when it is there.
//
//   tpm.compute(texts, separator)  twelve entry texts in field order and a
//       decimal separator (one character, none of the number grammar's:
//       tpm.separatorUsable says which) ->
//       { kind: "ok", texts: [eleven indicator texts] }
//       { kind: "refused", message }   entries for which nothing is computed
//       { kind: "error", message }     the error box's text, e.g. a text that
//                                      is not a number
//   tpm.describe()  -> { inputs: [{ name, caption, entryField, captionLabel,
//       symbolLabel }] in field order, indicators: [{ name, caption, title,
//       unit, captionLabel, resultLabel }] in display order, rightAnswerRule:
//       the rule of a right answer in one sentence }: names as in code
//       ("Tpcs", "NetProductionValue"), captions and widget names as in the
//       calculator window, an indicator's title its caption without the
//       colon it may end in
//   tpm.inputChanged(texts, name)  the change event of input `name` over the
//       twelve field texts -> { computeButtonVisible }
//   tpm.clearInputs(texts)  "Smazat" over the twelve field texts ->
//       { texts: the field texts after it, computeButtonVisible }
//   tpm.strToFloat(text, separator)        -> the number the calculator stores
//   tpm.floatToStr(value, separator)       -> the shortest text of a number
//   tpm.format(form, value, separator)     -> the fixed form "%w.pf" given as
//                                             form "w.p", e.g. "4.4", "7.0"
//   tpm.separatorUsable(separator) -> whether the calls above take it
//   Only in tpm-check.js, the check page's build:
//   tpm.variant(code, separator) -> { code: as printed, texts: the twelve
//       entry texts of the generated shift that a variant code stands for };
//       an Error with the reason in Czech for a code that rebuilds nothing
//   tpm.check(texts, results, separator)  twelve entry texts and a student's
//       eleven results (comma or point, digit groups with spaces) ->
//       { outcome: "ok" | "refused" | "error", message: a refusal with its
//       reason or the error box's text, refusal: null or { question,
//       choices: [texts], right: the index of the right choice }, field: for
//       an error, the name of the input whose text failed, as the core names
//       it, or "" (a formula's overflow),
//       correct: [eleven indicator texts], marks: [eleven of "right",
//       "wrong", "unreadable", "empty", "carried" (computed right from the
//       student's own wrong result)], slips: [eleven slip names or ""],
//       wrong: { name of the first wrong indicator or "", formulaInSymbols,
//       formulaInNumbers: the formula worked from the shown results,
//       mistake: its likely slip in Czech or "", hint: on a "%" typed or "" } }
//       by the core's rule of a right answer (calc/answer_rule.h)
//   tpm.submissionLine(code, results)  a variant code and eleven results ->
//       the one line a student copies into a Moodle assignment, which
//       tpm-calc --grade reads back: "1MA-5PW-E05; 39180; …; 0,6245"
//   The last three throw an Error with the error box's text where the
//   calculator would show one; a NaN or an infinity, which the calculator's
//   arithmetic never lets through to a display form, gets the error that
//   arithmetic raises ("Invalid floating point operation.", "Floating point
//   overflow."). Wrong arguments throw a TypeError.
(function () {
  "use strict";

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  function makeApi(core) {
    let scratch = 0;
    let scratchSize = 0;

    // Room in the core's memory for `size` bytes, reused between calls.
    function reserve(size) {
      if (size > scratchSize) {
        if (scratch) core._free(scratch);
        scratchSize = Math.max(size, 2 * scratchSize, 1024);
        scratch = core._malloc(scratchSize);
        if (!scratch) throw new RangeError("out of memory");
      }
      return scratch;
    }

    // Writes the texts as UTF-8 after a table of (address, length) pairs and
    // returns the table's address. Plain ASCII, the usual case, is copied
    // byte by byte: cheaper than the encoder for a few characters.
    function writeTexts(texts) {
      const tableSize = texts.length * 8;
      let size = tableSize;
      for (const text of texts) size += text.length * 3;
      const base = reserve(size);
      const bytes = core.HEAPU8;
      const words = core.HEAPU32;
      let cursor = base + tableSize;
      for (let index = 0; index < texts.length; ++index) {
        const text = texts[index];
        const start = cursor;
        let ascii = true;
        for (let at = 0; at < text.length; ++at) {
          const code = text.charCodeAt(at);
          if (code >= 0x80) {
            ascii = false;
            break;
          }
          bytes[cursor++] = code;
        }
        if (!ascii) cursor = start + encoder.encodeInto(text, bytes.subarray(start, base + size)).written;
        words[(base >> 2) + 2 * index] = start;
        words[(base >> 2) + 2 * index + 1] = cursor - start;
      }
      return base;
    }

    function readText(bytes, start, length) {
      let text = "";
      for (let at = start; at < start + length; ++at) {
        if (bytes[at] >= 0x80) return decoder.decode(bytes.subarray(start, start + length));
        text += String.fromCharCode(bytes[at]);
      }
      return text;
    }

    // The core's answer: the outcome's name as the core writes it ("ok",
    // "refused", "error"), the count of texts, then (address, length) pairs.
    function readAnswer() {
      const answer = core._tpm_answer() >> 2;
      const heap = core.HEAPU32;
      const bytes = core.HEAPU8;
      const count = heap[answer + 2];
      const texts = new Array(count);
      for (let index = 0; index < count; ++index) {
        texts[index] = readText(bytes, heap[answer + 3 + 2 * index], heap[answer + 4 + 2 * index]);
      }
      return { kind: readText(bytes, heap[answer], heap[answer + 1]), texts };
    }

    // The code point of a separator the core accepts; a TypeError with the
    // core's rule otherwise (a digit, a sign, "E", a space would make number
    // texts ambiguous).
    function oneCharacter(separator) {
      const characters = typeof separator === "string" ? [...separator] : [];
      const codePoint = characters.length === 1 ? characters[0].codePointAt(0) : 0;
      if (!core._tpm_separator_usable(codePoint)) throw new TypeError(`the separator is ${readAnswer().texts[0]}`);
      return codePoint;
    }

    function deepFreeze(value) {
      if (value && typeof value === "object") Object.values(value).forEach(deepFreeze);
      return Object.freeze(value);
    }

    let description = null;
    function describe() {
      if (!description) {
        core._tpm_describe();
        description = deepFreeze(JSON.parse(readAnswer().texts[0]));
      }
      return description;
    }

    function fieldTexts(texts, what) {
      // Every index is looked at: some() and every() skip an array's holes.
      let strings = Array.isArray(texts) && texts.length === describe().inputs.length;
      for (let index = 0; strings && index < texts.length; ++index) strings = typeof texts[index] === "string";
      if (!strings) {
        throw new TypeError(`${what} takes twelve texts`);
      }
      return writeTexts(texts);
    }

    function checkedText(answer) {
      if (answer.kind === "error") throw new Error(answer.texts[0]);
      return answer.texts[0];
    }

    // The check page's build of the core (tpm-check.js) adds these three.
    function variant(code, separator) {
      if (typeof code !== "string") throw new TypeError("variant takes a code as a text");
      const codePoint = oneCharacter(separator);
      core._tpm_variant(writeTexts([code]), codePoint);
      const answer = readAnswer();
      if (answer.kind !== "ok") throw new Error(answer.texts[0]);
      return { code: answer.texts[0], texts: answer.texts.slice(1) };
    }

    function check(texts, results, separator) {
      const count = describe().indicators.length;
      if (!Array.isArray(results) || results.length !== count || results.some((text) => typeof text !== "string")) {
        throw new TypeError(`check takes ${count} results as texts`);
      }
      fieldTexts(texts, "check");
      const codePoint = oneCharacter(separator);
      core._tpm_check(writeTexts([...texts, ...results]), codePoint);
      return deepFreeze(JSON.parse(readAnswer().texts[0]));
    }

    function submissionLine(code, results) {
      const count = describe().indicators.length;
      if (typeof code !== "string" || !Array.isArray(results) || results.length !== count
          || results.some((text) => typeof text !== "string")) {
        throw new TypeError(`submissionLine takes a code and ${count} results as texts`);
      }
      core._tpm_submission_line(writeTexts([code, ...results]));
      return readAnswer().texts[0];
    }

    return Object.freeze({
      describe,
      ...(typeof core._tpm_check === "function" ? { variant, check, submissionLine } : {}),
      separatorUsable(separator) {
        try {
          oneCharacter(separator);
          return true;
        } catch (ignored) {
          return false;
        }
      },
      inputChanged(texts, name) {
        const field = describe().inputs.findIndex((input) => input.name === name);
        if (field < 0) throw new TypeError(`no input is named ${name}`);
        return { computeButtonVisible: Boolean(core._tpm_input_changed(fieldTexts(texts, "inputChanged"), field)) };
      },
      clearInputs(texts) {
        const computeButtonVisible = Boolean(core._tpm_clear_inputs(fieldTexts(texts, "clearInputs")));
        return { texts: readAnswer().texts, computeButtonVisible };
      },
      compute(texts, separator) {
        const table = fieldTexts(texts, "compute");
        const codePoint = oneCharacter(separator);
        core._tpm_compute(table, codePoint);
        const answer = readAnswer();
        if (answer.kind === "ok") return { kind: "ok", texts: answer.texts };
        return { kind: answer.kind, message: answer.texts[0] };
      },
      strToFloat(text, separator) {
        if (typeof text !== "string") throw new TypeError("strToFloat takes a text");
        const codePoint = oneCharacter(separator);
        const value = core._tpm_str_to_float(writeTexts([text]), codePoint);
        const answer = readAnswer();
        if (answer.kind === "error") throw new Error(answer.texts[0]);
        return value;
      },
      floatToStr(value, separator) {
        if (typeof value !== "number") throw new TypeError("floatToStr takes a number");
        return checkedText((core._tpm_float_to_str(value, oneCharacter(separator)), readAnswer()));
      },
      format(form, value, separator) {
        const parts = /^(\d{1,2})\.(\d{1,2})$/.exec(form);
        if (!parts) throw new TypeError('a form is "w.p": width and decimals, each 0 to 99');
        if (typeof value !== "number") throw new TypeError("format takes a number");
        const [width, decimals] = [Number(parts[1]), Number(parts[2])];
        return checkedText((core._tpm_format(width, decimals, value, oneCharacter(separator)), readAnswer()));
      },
    });
  }

  // The core's WebAssembly module, put here as base64 when the site is built.
  const CORE_WASM = "/*WASM*/";
  /*FROM base64-bytes.js*/

  // The module is compiled and instantiated by the browser in the
  // background, so that the page draws and takes typing meanwhile. A browser
  // that cannot compile it (no WebAssembly exceptions) rejects
  // window.tpmReady; the loader would wait for ever on a failure in its hook,
  // so the hook's failures reject here.
  function loadCore() {
    return new Promise((resolve, reject) => {
      createTpmCore({
        instantiateWasm(imports, receiveInstance) {
          Promise.resolve()
            .then(() => WebAssembly.instantiate(base64Bytes(CORE_WASM), imports))
            .then(({ instance, module }) => receiveInstance(instance, module))
            .catch(reject);
          return {};
        },
      }).then(resolve, reject);
    });
  }

  // In a page the module is made after the page's next frame, so that the
  // frame is drawn first.
  const root = typeof window !== "undefined" ? window : globalThis;
  const afterNextFrame = () => new Promise((resolve) => {
    if (typeof root.requestAnimationFrame === "function") root.requestAnimationFrame(() => setTimeout(resolve, 0));
    else resolve();
  });
  root.tpmReady = afterNextFrame().then(loadCore).then((core) => {
    root.tpm = makeApi(core);
    if (typeof root.dispatchEvent === "function") root.dispatchEvent(new Event("tpm-ready"));
    return root.tpm;
  });
})();
