#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "extended.h"

namespace tpm {

// A number text taken apart by the grammar, before any arithmetic.
struct NumberSyntax {
  bool negative = false;            // a "-" before the digits
  std::string_view integerDigits;   // digits before the separator, possibly none
  std::string_view fractionDigits;  // digits after the separator, possibly none
  int exponent = 0;                 // the exponent as read, sign applied
  // The integer and fraction digits read as one whole number, taken while
  // reading when there are at most 19 of them (below 2^64, so exact).
  std::optional<std::uint64_t> exactWhole;
};

// Where reading a text ended: the syntax when the whole text is a number,
// otherwise the byte offset at which the grammar could not go on.
struct NumberScan {
  std::optional<NumberSyntax> syntax;
  std::size_t stop = 0;  // the text's length when accepted
};

// Reads a UTF-8 text by the entry grammar, with `separator` as the decimal
// separator:
//   spaces* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] spaces* end
// where at least one digit or the separator stands before the exponent,
// "spaces" are U+0020 only, and exponent digits are taken until their
// magnitude reaches 500. Examples with ",":
//   ScanNumberText(" -12,5e3 ") -> negative, "12", "5", exponent 3
//   ScanNumberText(",")         -> "", "", exponent 0 (zero)
//   ScanNumberText("12.5")      -> rejected, stop 2
//   ScanNumberText("1E5000")    -> rejected, stop 5 (the digit left over)
NumberScan ScanNumberText(std::string_view text, char32_t separator);

// The value of a number in the extended format, or an infinity of its sign
// when forming it overflowed the extended range (no finite text denotes an
// infinity). The digits are accumulated one at a time (times ten, plus the
// digit, each step rounded to nearest) and the result scaled by at most three
// rounded powers of ten; see the .cpp. The value comes back in a register, not through
// memory, which matters at this size. Examples:
//   "1E1000" -> 1e1000L;  "1E-4999" -> 0;  "1E4999" -> infinity
Extended ValueOf(const NumberSyntax& number);

// Speed: reading accumulates up to 19 digits in a 64-bit integer, exact and
// the same as the extended steps while below 2^64, and the common case skips
// the overflow test, so that StrToFloat is no slower than strtold
// (bench/RESULTS.md).
//
// A text to an extended number, or EConvertError with the message
// "'<text>' is not a valid floating point value", the text repeated
// unchanged. Examples with ",":
//   StrToFloat(" 12,5 ") -> 12.5      StrToFloat("-,5") -> -0.5
//   StrToFloat("2,5e+1") -> 25        StrToFloat("1e") -> 1
//   StrToFloat("12.5")   -> EConvertError "'12.5' is not a valid floating point value"
Extended StrToFloat(std::string_view text, char32_t separator);

}  // namespace tpm
