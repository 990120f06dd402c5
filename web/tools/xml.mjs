// A small XML reader for Qt Designer layouts and Qt resource files: elements,
// attributes, text and the predefined and numeric entities. Comments, the
// declaration and DOCTYPE are skipped. Enough for files the project writes;
// malformed input throws.

const ENTITIES = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" };

function decodeEntities(text) {
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);/g, (whole, name) => {
    if (name.startsWith("#x")) return String.fromCodePoint(parseInt(name.slice(2), 16));
    if (name.startsWith("#")) return String.fromCodePoint(parseInt(name.slice(1), 10));
    if (name in ENTITIES) return ENTITIES[name];
    throw new Error(`unknown entity ${whole}`);
  });
}

function parseAttributes(source) {
  const attributes = {};
  const pattern = /([\w:.-]+)\s*=\s*("([^"]*)"|'([^']*)')/g;
  for (const match of source.matchAll(pattern)) {
    attributes[match[1]] = decodeEntities(match[3] ?? match[4]);
  }
  return attributes;
}

// Returns the root element as { tag, attributes, children, text }, where text
// is the element's own character data joined.
export function parseXml(source) {
  const root = { tag: "#document", attributes: {}, children: [], text: "" };
  const open = [root];
  const token = /<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!DOCTYPE[^>]*>|<!\[CDATA\[([\s\S]*?)\]\]>|<\/([\w:.-]+)\s*>|<([\w:.-]+)((?:\s+[\w:.-]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>|([^<]+)/g;
  let consumed = 0;
  for (const match of source.matchAll(token)) {
    if (match.index !== consumed) throw new Error(`unreadable XML at offset ${consumed}`);
    consumed = match.index + match[0].length;
    const [, cdata, closing, opening, attributeText, selfClosing, text] = match;
    const current = open[open.length - 1];
    if (cdata !== undefined) {
      current.text += cdata;
    } else if (closing !== undefined) {
      if (current.tag !== closing) throw new Error(`</${closing}> closes <${current.tag}>`);
      open.pop();
    } else if (opening !== undefined) {
      const element = { tag: opening, attributes: parseAttributes(attributeText), children: [], text: "" };
      current.children.push(element);
      if (!selfClosing) open.push(element);
    } else if (text !== undefined) {
      current.text += decodeEntities(text);
    }
  }
  if (consumed !== source.length) throw new Error(`unreadable XML at offset ${consumed}`);
  if (open.length !== 1) throw new Error(`<${open[open.length - 1].tag}> is not closed`);
  const elements = root.children;
  if (elements.length !== 1) throw new Error("an XML document has one root element");
  return elements[0];
}

export function child(element, tag) {
  return element.children.find((candidate) => candidate.tag === tag);
}

export function children(element, tag) {
  return element.children.filter((candidate) => candidate.tag === tag);
}
