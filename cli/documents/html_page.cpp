/*
 * Escapes text for HTML and writes the head of a page. AppendHtmlText does the escaping, one
 * decoded character at a time, and the other text functions build on it. AppendPageHead sends the
 * title through it but the rules through AppendStyle, which fills in the house style and escapes
 * nothing.
 */
#include "documents/html_page.h"

#include "calc/utf8.h"
#include "documents/house_style.h"

namespace tpm::cli {

namespace {

// The explicit bidirectional embeddings, overrides and isolates, which would
// reorder the text around them.
bool BidirectionalControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// Four hex digits are enough, as the characters marked this way lie between U+202A and U+2069.
void AppendMarker(std::string& out, char32_t c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "[U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  out += ']';
}

// Appends `rules` with each style name replaced by its value.
void AppendStyle(std::string& out, std::string_view rules) {
  for (std::size_t at = rules.find('$'); at != std::string_view::npos; at = rules.find('$')) {
    out += rules.substr(0, at);
    rules.remove_prefix(at);
    bool named = false;
    // The first name that fits wins, so no name in kNames may be the beginning of a later one.
    for (const auto& [name, value] : style::kNames) {
      if (!rules.starts_with(name)) continue;
      out += value;
      rules.remove_prefix(name.size());
      named = true;
      break;
    }
    if (!named) {
      // An unknown name keeps its dollar sign; stepping past it lets the search move on.
      out += '$';
      rules.remove_prefix(1);
    }
  }
  out += rules;
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const Utf8Character character = DecodeUtf8(text);
    text.remove_prefix(character.length);
    const char32_t c = character.codePoint.value_or(0xFFFD);
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      case U'\'': out += "&#39;"; break;
      default:
        if (c < 0x20) {
          // A tab, 0x09, becomes U+2409. Line breaks are replaced too, so no text keeps its lines.
          AppendUtf8(out, 0x2400 + c);  // ␀ to ␟
        } else if (c == 0x7F) {
          AppendUtf8(out, 0x2421);  // ␡
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) {
          AppendUtf8(out, 0xFFFD);
        } else if (BidirectionalControl(c)) {
          AppendMarker(out, c);
        } else {
          AppendUtf8(out, c);
        }
    }
  }
}

std::string HtmlText(std::string_view text) {
  std::string out;
  AppendHtmlText(out, text);
  return out;
}

std::string HtmlTextReferencing(std::string_view text, char also) {
  // The replacement runs over text already escaped, so `also` must be an ASCII character that the
  // references themselves don't use, such as '{' but not '&', '#' or ';'.
  const std::string reference = "&#" + std::to_string(static_cast<unsigned char>(also)) + ";";
  std::string out;
  for (char c : HtmlText(text)) {
    if (c == also) {
      out += reference;
    } else {
      out += c;
    }
  }
  return out;
}

void AppendPageHead(std::string& out, std::string_view title, std::string_view rules) {
  out += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"cs\" xml:lang=\"cs\">\n<head>\n"
         "<meta charset=\"UTF-8\"/>\n<title>";
  AppendHtmlText(out, title);
  out += "</title>\n<style>\n";
  AppendStyle(out, rules);
  out += "</style>\n</head>\n<body>\n";
}

}  // namespace tpm::cli
