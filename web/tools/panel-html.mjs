// Turns a window layout (designer-layout.mjs) into a panel of the page: the
// HTML of its controls and the CSS that puts them where the layout has them.
//
// The markup is in reading order, column by column, which is also the order
// of the one-column phone layout: an input row is its caption (the <label> of
// its field), its symbol and its field; a result row is its caption and the
// result's text. The controls that take the focus stand in the
// layout's tab order, so that the browser's order, the document's, is the
// designed one (no tabindex). The largest label is the panel's heading (h1),
// which names the panel; underlined labels head its groups (h2). Which widgets make a row is the core's description
// (tpm.describe()): its names are stamped on the controls, data-input="Tpcs"
// on a field, data-indicator="NetProductionValue" on a result, and the page's
// script and tests find the controls by them. Places, sizes, fonts and colours come from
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

// Moves each button of the tab order to just after the control before it in
// that order (just before the one after it when it comes first); rows, which
// hold the fields, keep their places in reading order.
function inTabOrder(form, columns) {
  const itemOf = new Map(columns.flat().flatMap((item) => item.members.map((member) => [member.name, item])));
  const ordered = form.tabOrder.map((name) => itemOf.get(name)).filter(Boolean);
  const locate = (item) => {
    const column = columns.find((candidate) => candidate.includes(item));
    return [column, column.indexOf(item)];
  };
  ordered.forEach((item, position) => {
    const anchor = ordered[position > 0 ? position - 1 : 1];
    if (item.type !== "button" || !anchor) return;
    const [column, at] = locate(item);
    column.splice(at, 1);
    const [anchorColumn, anchorAt] = locate(anchor);
    anchorColumn.splice(position > 0 ? anchorAt + 1 : anchorAt, 0, item);
  });
  return columns;
}

// The heading level of each label that heads the panel (the largest text,
// 1) or a group of it (underlined, 2).
function headingLevels(form) {
  const labels = form.controls.filter((control) => control.kind === "label" && control.text.trim() !== "");
  const size = (control) => control.font?.pixelSize ?? form.font?.pixelSize ?? 0;
  const largest = labels.reduce((best, control) => (size(control) > size(best) ? control : best), labels[0]);
  const levels = new Map(labels.filter((control) => control.font?.underline).map((control) => [control, 2]));
  if (largest) levels.set(largest, 1);
  return levels;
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
        `${extra.name ? ` aria-label="${escapeHtml(extra.name)}"` : ""}` +
        ` autocomplete="off" spellcheck="false"${hiddenUnlessVisible(control)}>`;
    case "button":
      return `<button id="${id}"${dataAttributes({ command: extra.command })} type="button"` +
        `${hiddenUnlessVisible(control)}>${escapeHtml(control.text)}</button>`;
    case "image":
      return `<div id="${id}" class="picture"><img src="${escapeHtml(extra.imageFile)}" alt="${escapeHtml(extra.imageAlt)}"` +
        ` width="${extra.imageSize.width}" height="${extra.imageSize.height}"></div>`;
    default:
      if (extra.forField) {
        return `<label id="${id}" class="text" for="${extra.forField}">${escapeHtml(control.text)}</label>`;
      }
      // A result is plain text beside its caption, which screen readers
      // read in browse mode (an <output> is a status bar to them, read
      // without its value); the caption describes it, for where-am-I.
      if (extra.result) {
        return `<span id="${id}"${dataAttributes({ indicator: extra.indicator, caption: extra.caption })}` +
          ` class="text result" aria-describedby="${extra.caption}">${escapeHtml(control.text)}</span>`;
      }
      if (extra.heading) return `<h${extra.heading} id="${id}" class="text">${escapeHtml(control.text)}</h${extra.heading}>`;
      return `<span id="${id}" class="text${extra.symbol ? " symbol" : ""}"` +
        `${extra.describedBy ? ` aria-describedby="${extra.describedBy}"` : ""}>${escapeHtml(control.text)}</span>`;
  }
}

function itemHtml(form, item, { images = new Map(), commands = {}, headings = new Map() }) {
  switch (item.type) {
    // A field is named as in the window: its caption, a comma, its symbol.
    case "input-row":
      return `<div class="row input-row">${controlHtml(form, item.caption, { forField: elementId(form, item.edit) })}` +
        `${controlHtml(form, item.symbol, { symbol: true })}` +
        `${controlHtml(form, item.edit, { input: item.name, name: `${item.caption.text}, ${item.symbol.text}` })}</div>`;
    // A result and its caption describe each other: where-am-I on either
    // gives both.
    case "result-row":
      return `<div class="row result-row">${controlHtml(form, item.caption, { describedBy: elementId(form, item.result) })}` +
        `${controlHtml(form, item.result, { result: true, caption: elementId(form, item.caption), indicator: item.name })}` +
        "</div>";
    case "image":
      return controlHtml(form, item.control, images.get(item.control.name));
    default:
      return controlHtml(form, item.control, { command: commands[item.control.name], heading: headings.get(item.control) });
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
  const columns = inTabOrder(form, inReadingOrder(groupRows(form, binding)));
  const headings = headingLevels(form);
  const body = columns
    .map((column) => `<div class="column">${column.map((item) => itemHtml(form, item, { ...binding, headings }))
      .join("")}</div>`)
    .join("");
  const heading = [...headings].find(([, level]) => level === 1)?.[0];
  const name = heading ? ` aria-labelledby="${elementId(form, heading)}"` : ` aria-label="${escapeHtml(form.caption)}"`;
  return `<section id="${form.name}"${dataAttributes({ panel: binding.panel })} class="panel"${name} hidden>` +
    `${body}</section>`;
}

// Relative luminance and contrast ratio as WCAG defines them.
function luminance(colour) {
  const [red, green, blue] = colour.map((channel) => {
    const value = channel / 255;
    return value <= 0.04045 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}
export function contrast(first, second) {
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// The palette asked for by "prefers-contrast: more": the panel's background
// darkened in its own hue until every label's colour (white where a label
// has none of its own) stands out from it at 7:1 at least; fields keep their
// own background.
const STRONG_CONTRAST = 7;
function strongContrastCss(form) {
  if (!form.background) return "";
  const colours = [[255, 255, 255],
    ...form.controls.filter((control) => control.kind === "label" && control.colour).map((control) => control.colour)];
  let background = form.background;
  for (let scale = 1; scale > 0 && colours.some((colour) => contrast(colour, background) < STRONG_CONTRAST);) {
    scale = Math.max(scale - 0.05, 0);
    background = form.background.map((channel) => Math.round(channel * scale));
  }
  return `@media (prefers-contrast: more) {\n#${form.name}{--panel-bg:${rgb(background)}}\n}\n`;
}

export function panelCss(form) {
  const formPixelSize = form.font?.pixelSize ?? 11;
  const formRules = [`--font-px:${formPixelSize}`, `font-family:${fontFamily(formPixelSize)}`];
  if (form.background) formRules.push(`--panel-bg:${rgb(form.background)}`);
  const look = [`#${form.name}{${formRules.join(";")}}`, ...form.controls.map((control) => lookCss(form, control))];
  const wide = [`#${form.name}{width:${form.width}px;height:${form.height}px}`,
    ...form.controls.map((control) => placeCss(form, control))];
  return `${look.filter(Boolean).join("\n")}\n@media (min-width: 900px) {\n${wide.join("\n")}\n}\n` +
    strongContrastCss(form);
}
