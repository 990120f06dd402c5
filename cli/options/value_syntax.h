#pragma once

#include <optional>
#include <string_view>

namespace tpm::cli {

// The code point of a --separator value: exactly one UTF-8 character that
// IsUsableSeparator (calc/decimal_separator.h) accepts.
std::optional<char32_t> ParseSeparatorOption(std::string_view text);

// A --delimiter value: exactly one ASCII character, not a quote, CR or LF,
// nor one that a number text can hold (a digit, "+", "-", "E", "e"); or one
// of the names "tab", "\t" (backslash and t), "semicolon", "comma".
std::optional<char> ParseDelimiterOption(std::string_view text);

// A whole number in [0, max] written in decimal digits only: no sign, no
// blank, no other base.
//   ParseWholeNumber("30", 100) -> 30; ParseWholeNumber("+3", 100) -> nothing
std::optional<unsigned long long> ParseWholeNumber(const char* text, unsigned long long max);

}  // namespace tpm::cli
