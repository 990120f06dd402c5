#pragma once

#include <limits>

namespace tpm {

// Texts are parsed and formulas evaluated in the 80-bit x87 extended format:
// sign, 15-bit exponent, 64-bit significand with an explicit integer bit.
// g++ gives it as `long double` on x86; elsewhere the build stops here.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::is_iec559,
              "TPM needs long double to be the 80-bit x87 extended format");

using Extended = long double;

// Puts the floating-point unit in the state the whole program computes under:
// extended precision (64-bit significand) and rounding to nearest, ties to
// even, with no fault pending. Faults are not trapped: the checked operations
// below test for them after each step and throw the fault's exception, which
// gives the same effect as an unmasked trap without signal handlers.
void EstablishFloatingPointSettings();

// An extended value whose arithmetic faults as the unit does with the invalid
// operation, division by zero and overflow faults enabled: each operation
// rounds once to nearest and throws EInvalidOp, EZeroDivide or EOverflow where
// its result is undefined, a division of a non-zero number by zero, or beyond
// the extended range. Underflow and inexact results never fault.
class CheckedExtended {
 public:
  constexpr explicit CheckedExtended(Extended value) : value_(value) {}
  constexpr Extended Value() const { return value_; }

  friend CheckedExtended operator+(CheckedExtended a, CheckedExtended b);
  friend CheckedExtended operator-(CheckedExtended a, CheckedExtended b);
  friend CheckedExtended operator*(CheckedExtended a, CheckedExtended b);
  friend CheckedExtended operator/(CheckedExtended a, CheckedExtended b);

 private:
  Extended value_;
};

// Narrows an extended value to the nearest double, ties to even. A finite
// value beyond the double range (about 1.7977E308) raises EOverflow instead;
// one below the smallest normal double becomes subnormal or zero silently.
double NarrowToDouble(Extended value);

}  // namespace tpm
