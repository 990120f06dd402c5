/*
 * Checks the texts given for the decimal separator and the field delimiter, returning nothing for
 * one that cannot serve. A separator may be a multi-byte UTF-8 character, a delimiter is a single
 * ASCII byte.
 */
#include "separator_option.h"

#include <string>

#include "calc/decimal_separator.h"

namespace tpm::cli {

namespace {

// Decodes a text that holds exactly one well-formed UTF-8 character.
std::optional<char32_t> SingleCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() != length) return std::nullopt;
  // The mask strips the length bits from the lead byte. For U+066B, bytes D9 AB, 0xD9 & 0x1F is
  // 0x19, and (0x19 << 6) | 0x2B gives 0x66B.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  // Re-encoding rejects overlong forms, surrogates and bad continuation bytes.
  std::string again;
  AppendUtf8(again, code);
  if (again != text) return std::nullopt;
  return code;
}

}  // namespace

std::optional<char32_t> ParseSeparatorOption(std::string_view text) {
  const std::optional<char32_t> code = SingleCodePoint(text);
  if (!code) return std::nullopt;
  const char32_t c = *code;
  const bool grammar = (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'E' ||
                       c == U'e' || c == U' ';
  if (grammar || c < 0x20 || c == 0x7F) return std::nullopt;
  return c;
}

std::optional<char> ParseDelimiterOption(std::string_view text) {
  // The size counts bytes, so a multi-byte character is already refused here. A tab passes, unlike
  // in ParseSeparatorOption.
  if (text.size() != 1) return std::nullopt;
  const char c = text[0];
  if (static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\r' || c == '\n' || c == '\0') {
    return std::nullopt;
  }
  return c;
}

}  // namespace tpm::cli
