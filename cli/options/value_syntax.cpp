/*
 * Turns option texts into typed values: a text that breaks the rules gives an empty optional, and
 * wording the error is left to the caller.
 */
#include "options/value_syntax.h"

#include <cerrno>
#include <cstdlib>

#include "calc/decimal_separator.h"
#include "calc/utf8.h"

namespace tpm::cli {

namespace {

// The code point of a text that holds exactly one well-formed UTF-8 character.
std::optional<char32_t> SingleCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const Utf8Character character = DecodeUtf8(text);
  if (character.length != text.size()) return std::nullopt;
  return character.codePoint;
}

}  // namespace

std::optional<char32_t> ParseSeparatorOption(std::string_view text) {
  const std::optional<char32_t> code = SingleCodePoint(text);
  if (!code || !IsUsableSeparator(*code)) return std::nullopt;
  return code;
}

std::optional<char> ParseDelimiterOption(std::string_view text) {
  if (text == "tab" || text == "\\t") return '\t';
  if (text == "semicolon") return ';';
  if (text == "comma") return ',';
  if (text.size() != 1) return std::nullopt;
  const char c = text[0];
  // Besides CSV's own characters, none that a number text can hold.
  const bool number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'e';
  // The cast matters where char is signed: byte 0xC3 would be negative there and slip past the
  // comparison.
  if (static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\r' || c == '\n' || c == '\0' || number) {
    return std::nullopt;
  }
  return c;
}

std::optional<unsigned long long> ParseWholeNumber(const char* text, unsigned long long max) {
  // strtoull would skip blanks and accept a sign, even turning "-1" into its largest value, so the
  // first character has to be a digit.
  if (*text < '0' || *text > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // errno, cleared above because strtoull only ever sets it, catches overflow, where the returned
  // maximum could equal max. *end catches trailing text such as the x in "0x1".
  if (errno != 0 || *end != '\0' || value > max) return std::nullopt;
  return value;
}

}  // namespace tpm::cli
