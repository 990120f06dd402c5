#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tpm {

// Appends the UTF-8 encoding of a code point. Code points that UTF-8 cannot
// carry (surrogates, beyond U+10FFFF) are written as U+FFFD.
//   AppendUtf8(text, U'\u066B') appends "\xD9\xAB"
inline void AppendUtf8(std::string& text, char32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = 0xFFFD;
  auto byte = [&text](char32_t bits) { text += static_cast<char>(bits); };
  if (codePoint < 0x80) {
    byte(codePoint);
  } else if (codePoint < 0x800) {
    byte(0xC0 | (codePoint >> 6));
    byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | (codePoint >> 12));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xF0 | (codePoint >> 18));
    byte(0x80 | ((codePoint >> 12) & 0x3F));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
}

// One character read from the front of a text: its code point and the number
// of bytes it took. A malformed sequence (a stray continuation byte, a cut or
// overlong sequence, a surrogate, beyond U+10FFFF) has no code point and takes
// one byte, so that reading resumes at the next byte.
struct Utf8Character {
  std::optional<char32_t> codePoint;
  std::size_t length = 1;
};

//   DecodeUtf8("\xC3\xADx") -> U+00ED, 2 bytes
//   DecodeUtf8("\xC3")      -> malformed, 1 byte
//   DecodeUtf8("\xC0\xAF")  -> malformed (overlong "/"), 1 byte
// `text` must not be empty.
inline Utf8Character DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) return {};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

}  // namespace tpm
