// Reads a Qt Designer layout (.ui) of one window laid out in absolute pixels
// into a plain description: the window's size, colour and font, and each
// control with its kind, place, text, font and colour.

import { child, children, parseXml } from "./xml.mjs";

const KINDS = { QLabel: "label", QLineEdit: "edit", QPushButton: "button" };

function property(widget, name) {
  const found = children(widget, "property").find((candidate) => candidate.attributes.name === name);
  return found?.children[0];
}

function number(element, tag) {
  return Number(child(element, tag).text);
}

function readRect(rect) {
  return { x: number(rect, "x"), y: number(rect, "y"), width: number(rect, "width"), height: number(rect, "height") };
}

// Layout fonts are point sizes at 96 pixels per inch, shown at the pixel size
// they stand for (8 pt -> 11 px), as the desktop program does.
function readFont(font) {
  if (!font) return null;
  const pointSize = Number(child(font, "pointsize")?.text ?? 8);
  return {
    family: child(font, "family")?.text ?? "MS Sans Serif",
    pixelSize: Math.round((pointSize * 96) / 72),
    bold: child(font, "bold")?.text === "true",
    underline: child(font, "underline")?.text === "true",
  };
}

// The colour of a palette role in the active group, as [red, green, blue].
function readColour(palette, role) {
  const active = palette && child(palette, "active");
  const colourRole = active && children(active, "colorrole").find((candidate) => candidate.attributes.role === role);
  if (!colourRole) return null;
  const colour = child(child(colourRole, "brush"), "color");
  return [number(colour, "red"), number(colour, "green"), number(colour, "blue")];
}

function readControl(widget) {
  const kind = KINDS[widget.attributes.class];
  if (!kind) throw new Error(`unsupported control ${widget.attributes.class} ${widget.attributes.name}`);
  const palette = property(widget, "palette");
  const pixmap = property(widget, "pixmap");
  return {
    name: widget.attributes.name,
    kind: kind === "label" && pixmap ? "image" : kind,
    rect: readRect(property(widget, "geometry")),
    text: property(widget, "text")?.text ?? "",
    font: readFont(property(widget, "font")),
    colour: readColour(palette, kind === "edit" ? "Text" : "WindowText"),
    visible: property(widget, "visible")?.text !== "false",
    buddy: property(widget, "buddy")?.text ?? null,
    pixmap: pixmap ? { resourceFile: pixmap.attributes.resource, path: pixmap.text } : null,
  };
}

export function readLayout(source) {
  const ui = parseXml(source);
  const form = child(ui, "widget");
  const geometry = readRect(property(form, "geometry"));
  return {
    name: form.attributes.name,
    caption: property(form, "windowTitle")?.text ?? "",
    width: geometry.width,
    height: geometry.height,
    background: readColour(property(form, "palette"), "Window"),
    font: readFont(property(form, "font")),
    controls: children(form, "widget").map(readControl),
    tabOrder: children(child(ui, "tabstops") ?? { children: [] }, "tabstop").map((stop) => stop.text),
  };
}

// Maps the resource paths of a Qt resource file (.qrc) to its files.
export function readResources(source) {
  const rcc = parseXml(source);
  const files = new Map();
  for (const resource of children(rcc, "qresource")) {
    const prefix = resource.attributes.prefix.replace(/\/$/, "");
    for (const file of children(resource, "file")) {
      files.set(`:${prefix}/${file.attributes.alias ?? file.text}`, file.text);
    }
  }
  return files;
}
