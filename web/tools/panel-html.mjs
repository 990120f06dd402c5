// Turns a window layout (designer-layout.mjs) into a panel of the page: the
// HTML of its controls and the CSS that puts them where the layout has them.
//
// The markup is in reading order, column by column, which is also the order
// of the one-column phone layout: an input row is its caption (the <label> of
// its field), its symbol and its field; a result row is its caption and an
// <output> named by it. Which widgets make a row is the core's description
// (tpm.describe()): its names are stamped on the controls, data-input="Tpcs"
// on a field, data-indicator="NetProductionValue" on a result, and the page's
// script and tests find the controls by them. The keyboard order is the
// layout's tab order, as tabindex. Places, sizes, fonts and colours come from
// the layout; the page's own style sheet only says how the panel looks as a
// whole and on phones.

function escapeHtml(text) {
  return text.replace(/[&<>"]/g, (character) => `&#${character.codePointAt(0)};`);
}

const rgb = ([red, green, blue]) => `rgb(${red}, ${green}, ${blue})`;

// The element id of a control: the window's and the widget's names.
export function elementId(form, control) {
  return `${form.name}-${control.name}`;
}

// Groups the controls into the description's input rows and result rows, and
// single controls.
function groupRows(form, { inputs = [], indicators = [] }) {
  const byName = new Map(form.controls.map((control) => [control.name, control]));
  const widget = (name) => {
    const control = byName.get(name);
    if (!control) throw new Error(`${form.name} has no widget ${name}`);
    return control;
  };
  const items = [
    ...inputs.map((input) => ({
      type: "input-row", name: input.name, caption: widget(input.captionLabel), symbol: widget(input.symbolLabel),
      edit: widget(input.entryField),
    })),
    ...indicators.map((indicator) => ({
      type: "result-row", name: indicator.name, caption: widget(indicator.captionLabel),
      result: widget(indicator.resultLabel),
    })),
  ];
  for (const item of items) item.members = [item.caption, item.symbol, item.edit, item.result].filter(Boolean);
  const used = new Set(items.flatMap((item) => item.members));
  for (const control of form.controls) {
    if (!used.has(control)) items.push({ type: control.kind, control, members: [control] });
  }
  for (const item of items) {
    item.left = Math.min(...item.members.map((member) => member.rect.x));
    item.top = Math.min(...item.members.map((member) => member.rect.y));
  }
  return items;
}

// Rows start the columns; every other control joins the column whose left
// edge is the nearest one at or left of its own.
function inReadingOrder(items) {
  const rowLefts = items.filter((item) => item.type.endsWith("-row")).map((item) => item.left);
  const columnLefts = [...new Set(rowLefts.length ? rowLefts : [0])].sort((a, b) => a - b);
  const columnOf = (item) => columnLefts.filter((left) => left <= item.left).length - 1;
  const columns = columnLefts.map(() => []);
  for (const item of items) columns[Math.max(columnOf(item), 0)].push(item);
  for (const column of columns) column.sort((a, b) => a.top - b.top || a.left - b.left);
  return columns;
}

function tabIndex(form, control) {
  const position = form.tabOrder.indexOf(control.name);
  return position >= 0 ? ` tabindex="${position + 1}"` : "";
}

function hiddenUnlessVisible(control) {
  return control.visible ? "" : " hidden";
}

// data-NAME="value" for each of `data` with a value.
function dataAttributes(data) {
  return Object.entries(data).filter(([, value]) => value).map(([name, value]) => ` data-${name}="${escapeHtml(value)}"`)
    .join("");
}

function controlHtml(form, control, extra = {}) {
  const id = elementId(form, control);
  switch (control.kind) {
    case "edit":
      return `<input id="${id}"${dataAttributes({ input: extra.input })} type="text" inputmode="decimal"` +
        ` autocomplete="off" spellcheck="false"${tabIndex(form, control)}${hiddenUnlessVisible(control)}>`;
    case "button":
      return `<button id="${id}"${dataAttributes({ command: extra.command })} type="button"` +
        `${tabIndex(form, control)}${hiddenUnlessVisible(control)}>${escapeHtml(control.text)}</button>`;
    case "image":
      return `<div id="${id}" class="picture"><img src="${escapeHtml(extra.imageFile)}" alt="${escapeHtml(extra.imageAlt)}"` +
        ` width="${extra.imageSize.width}" height="${extra.imageSize.height}"></div>`;
    default:
      if (extra.forField) {
        return `<label id="${id}" class="text" for="${extra.forField}">${escapeHtml(control.text)}</label>`;
      }
      if (extra.result) {
        return `<output id="${id}"${dataAttributes({ indicator: extra.indicator })} class="text result"` +
          ` aria-labelledby="${extra.labelledBy}"` +
          ` aria-live="polite">${escapeHtml(control.text)}</output>`;
      }
      return `<span id="${id}" class="text${extra.symbol ? " symbol" : ""}">${escapeHtml(control.text)}</span>`;
  }
}

function itemHtml(form, item, { images = new Map(), commands = {} }) {
  switch (item.type) {
    case "input-row":
      return `<div class="row input-row">${controlHtml(form, item.caption, { forField: elementId(form, item.edit) })}` +
        `${controlHtml(form, item.symbol, { symbol: true })}${controlHtml(form, item.edit, { input: item.name })}</div>`;
    case "result-row":
      return `<div class="row result-row">${controlHtml(form, item.caption)}` +
        `${controlHtml(form, item.result, { result: true, labelledBy: elementId(form, item.caption), indicator: item.name })}` +
        "</div>";
    case "image":
      return controlHtml(form, item.control, images.get(item.control.name));
    default:
      return controlHtml(form, item.control, { command: commands[item.control.name] });
  }
}

// Places and sizes hold on wide screens only.
function placeCss(form, control) {
  const { x, y, width, height } = control.rect;
  const selector = `#${elementId(form, control)}`;
  if (control.kind === "label") return `${selector}{left:${x}px;top:${y}px;height:${height}px}`;
  return `${selector}{left:${x}px;top:${y}px;width:${width}px;height:${height}px}`;
}

// The web fonts that stand in for the layouts' "MS Sans Serif", as in the
// desktop program: FreeSans keeps the captions near their designed widths,
// but at 11 px and less it draws "í" like "i"; there DejaVu Sans Condensed.
const LARGEST_SMALL_PIXEL_SIZE = 11;
export const fontFamily = (pixelSize) =>
  pixelSize <= LARGEST_SMALL_PIXEL_SIZE ? '"TPM Sans Small", sans-serif' : '"TPM Sans", sans-serif';

// Fonts and colours hold in every layout. A label's line is as high as its
// designed box, so its text sits where the layout has it.
function lookCss(form, control) {
  const rules = [];
  const font = control.font;
  if (font) {
    rules.push(`--font-px:${font.pixelSize}`, `font-family:${fontFamily(font.pixelSize)}`);
    if (font.bold) rules.push("font-weight:bold");
    if (font.underline) rules.push("text-decoration:underline");
  }
  if (control.kind === "label") rules.push(`--line-px:${control.rect.height}`);
  if (control.colour) rules.push(`color:${rgb(control.colour)}`);
  return rules.length ? `#${elementId(form, control)}{${rules.join(";")}}` : "";
}

// binding: what the page knows the window by:
//   panel       the panel's name, stamped as data-panel ("title", "calculator")
//   commands    widget name -> the command its button gives, as data-command
//   inputs, indicators  the core's description of the calculator, for the
//               window that shows it
//   images      widget name -> { imageFile, imageAlt, imageSize } for pictures
export function panelHtml(form, binding = {}) {
  const columns = inReadingOrder(groupRows(form, binding));
  const body = columns
    .map((column) => `<div class="column">${column.map((item) => itemHtml(form, item, binding)).join("")}</div>`)
    .join("");
  return `<section id="${form.name}"${dataAttributes({ panel: binding.panel })} class="panel"` +
    ` aria-label="${escapeHtml(form.caption)}" hidden>${body}</section>`;
}

export function panelCss(form) {
  const formPixelSize = form.font?.pixelSize ?? 11;
  const formRules = [`--font-px:${formPixelSize}`, `font-family:${fontFamily(formPixelSize)}`];
  if (form.background) formRules.push(`--panel-bg:${rgb(form.background)}`);
  const look = [`#${form.name}{${formRules.join(";")}}`, ...form.controls.map((control) => lookCss(form, control))];
  const wide = [`#${form.name}{width:${form.width}px;height:${form.height}px}`,
    ...form.controls.map((control) => placeCss(form, control))];
  return `${look.filter(Boolean).join("\n")}\n@media (min-width: 900px) {\n${wide.join("\n")}\n}\n`;
}
