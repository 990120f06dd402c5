#pragma once

#include <optional>
#include <string_view>

namespace tpm {

// The one decimal-separator character of the process, read by the parsing
// rule and by both display forms at the moment of each conversion. It is a
// Unicode code point and may lie outside ASCII (U+066B ARABIC DECIMAL
// SEPARATOR, for one). Until the program reads the regional settings it is ".".
extern char32_t DecimalSeparator;

// The locale that governs number formats: the first of LC_ALL, LC_NUMERIC and
// LANG that is set and not empty, "C" when none is.
const char* NumericLocaleName();

// The decimal separator of that locale when the C library can load it and
// the separator is one character; nothing when the locale cannot be loaded
// (a name never generated on this machine).
std::optional<char32_t> LocaleDecimalSeparator();

// The decimal separator of the user's regional settings as the process sees
// them (LC_ALL, then LC_NUMERIC, then LANG): the locale's separator when it is
// exactly one character, "." when the locale cannot be loaded or its separator
// is longer than one character.
char32_t ReadDecimalSeparator();

// DecimalSeparator := ReadDecimalSeparator(). The program calls it at start-up
// and whenever the system announces changed regional settings.
void RefreshDecimalSeparator();

// Whether `separator` can be the decimal separator: no character that the
// number grammar already gives a meaning (a digit, "+", "-", "E", "e", a
// space), which would make number texts ambiguous, no control character and
// no lone surrogate. IsUsableSeparator(U',') -> true; IsUsableSeparator(U'E')
// -> false.
bool IsUsableSeparator(char32_t separator);

// That rule in words, for the messages that refuse a separator.
inline constexpr std::string_view kUsableSeparatorRule =
    "one character that is no digit, sign, space or exponent letter";

}  // namespace tpm
