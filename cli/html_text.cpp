/*
 * Turns UTF-8 bytes into HTML character data one code point at a time: DecodeUtf8 reads a
 * character and moves the position on, and AppendHtmlText chooses what to append for it. Each
 * decoding step consumes at least one byte, so the loop ends on malformed input too.
 */
#include "html_text.h"

#include "calc/decimal_separator.h"

namespace tpm::cli {

namespace {

// Decodes one UTF-8 character at `at`; 0xFFFD for a malformed sequence, of
// which one byte is then consumed.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence, such
  // as a continuation byte 0x80.
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits: for length 2 the mask is 0x1F.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // The smallest code each length may carry, which rejects overlong forms: C0 AF decodes to 0x2F,
  // below 0x80.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return 0xFFFD;
  }
  at += length;
  return code;
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = DecodeUtf8(text, at);
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      case U'\'': out += "&#39;"; break;
      default:
        if (c < 0x20) {
          AppendUtf8(out, 0x2400 + c);  // ␀ to ␟
        } else if (c == 0x7F) {
          AppendUtf8(out, 0x2421);  // ␡
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) {
          AppendUtf8(out, 0xFFFD);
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

}  // namespace tpm::cli
