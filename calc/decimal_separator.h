#pragma once

namespace tpm {

// The one decimal-separator character of the process, read by the parsing
// rule and by both display forms at the moment of each conversion. It is a
// Unicode code point and may lie outside ASCII (U+066B ARABIC DECIMAL
// SEPARATOR, for one). Until the program reads the regional settings it is ".".
extern char32_t DecimalSeparator;

// The decimal separator of the user's regional settings as the process sees
// them (LC_ALL, then LC_NUMERIC, then LANG): the locale's separator when it is
// exactly one character, "." when the locale cannot be loaded or its separator
// is longer than one character.
char32_t ReadDecimalSeparator();

// DecimalSeparator := ReadDecimalSeparator(). The program calls it at start-up
// and whenever the system announces changed regional settings.
void RefreshDecimalSeparator();

}  // namespace tpm
