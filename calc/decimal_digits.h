#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "extended.h"

namespace tpm {

// The decimal digits from which both display forms are written:
// value = 0.d1 d2 ... dn × 10^exponent, with at most 18 digits, the first not
// "0", no trailing "0"; no digits for zero. `negative` is false when there
// are no digits.
class DecimalDigits {
 public:
  static constexpr int kMaxDigits = 18;

  std::string_view Digits() const { return {buffer_.data(), count_}; }
  int Exponent() const { return exponent_; }
  bool Negative() const { return negative_; }

  // The digits of a finite value v for a precision P and a number of
  // decimals D:
  //   1. zero, of either sign: no digits;
  //   2. the first 18 significant digits of |v|, exactly rounded to nearest,
  //      ties to even (a carry into a 19th digit gives "1" and E + 1);
  //   3. n = E + D; n < 0 gives no digits;
  //   4. n is capped at P; below 18 the digits are cut to n and rounded half
  //      away from zero judged on the 18 digits alone (so the double nearest
  //      0.01405, whose 18 digits are 140500000000000000, rounds up at 3);
  //   5. trailing zeros go; no digit left means not negative, E unchanged.
  // Make(0.875, 15, 9999) -> "875", E 0;  Make(-0.4, 18, 0) -> "", E 0.
  static DecimalDigits Make(Extended value, int precision, int decimals);

 private:
  std::array<char, kMaxDigits> buffer_{};
  std::size_t count_ = 0;
  int exponent_ = 0;
  bool negative_ = false;
};

// The first 18 significant digits of a finite, positive value, exactly
// rounded to nearest with ties to even, as one integer d1d2...d18 (from 10^17
// to 10^18 - 1), and the exponent E with 0.d1...d18 × 10^E the rounded value.
//
// Integer arithmetic alone. For values whose significand times 10^k
// (|k| <= 27) fits in 128 bits, which covers every display value of the
// calculator, the digits come from one exact 128-bit multiplication or
// division; the far ends of the range take big integers. The integer path
// keeps FloatToStr and Format faster than snprintf (bench/RESULTS.md).
struct SignificantDigits {
  std::uint64_t digits = 0;
  int exponent = 0;

  friend bool operator==(const SignificantDigits&, const SignificantDigits&) = default;
};
SignificantDigits EighteenSignificantDigits(Extended positive);

}  // namespace tpm
