#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "soft_extended.h"

namespace tpm {

// Texts are parsed and formulas evaluated in the 80-bit x87 extended format:
// sign, 15-bit exponent, 64-bit significand with an explicit integer bit.
// On x86 g++ gives it as `long double`, which the unit computes fast; built
// with TPM_SOFT_EXTENDED (the only choice where `long double` is another
// format) the core computes in SoftExtended, bit for bit the same. Besides
// + - * /, comparisons, exact conversions from integers and doubles and
// std::numeric_limits, the core uses only the operations below, which both
// provide.
#if TPM_SOFT_EXTENDED
using Extended = SoftExtended;

constexpr Extended FromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits); }
inline ExtendedBits BitsOf(Extended value) { return value.Bits(); }
inline bool IsFinite(Extended value) { return value.IsFinite(); }
inline bool IsNaN(Extended value) { return value.IsNaN(); }
inline bool IsInf(Extended value) { return value.IsInf(); }
// The nearest double, ties to even: an infinity beyond the double range.
inline double ToDouble(Extended value) { return value.ToDouble(); }
#else
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::is_iec559,
              "long double is not the 80-bit x87 extended format: build with TPM_SOFT_EXTENDED");

using Extended = long double;

namespace detail {
// The unit's memory layout: significand, then sign and exponent, then padding.
struct X87Layout {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::uint16_t padding[(sizeof(long double) - 10) / 2];
};
static_assert(sizeof(X87Layout) == sizeof(long double));
}  // namespace detail

constexpr Extended FromBits(ExtendedBits bits) {
  return std::bit_cast<long double>(detail::X87Layout{
      bits.significand, static_cast<std::uint16_t>(bits.biasedExponent | (bits.negative ? 0x8000 : 0)), {}});
}
inline ExtendedBits BitsOf(Extended value) {
  detail::X87Layout layout;
  std::memcpy(&layout, &value, sizeof layout);
  return {(layout.signAndExponent & 0x8000) != 0, static_cast<std::uint16_t>(layout.signAndExponent & 0x7FFF),
          layout.significand};
}
inline bool IsFinite(Extended value) { return std::isfinite(value); }
inline bool IsNaN(Extended value) { return std::isnan(value); }
inline bool IsInf(Extended value) { return std::isinf(value); }
inline Extended Abs(Extended value) { return std::fabs(value); }
inline double ToDouble(Extended value) { return static_cast<double>(value); }
#endif

// Puts the floating-point unit in the state the whole program computes under:
// extended precision (64-bit significand) and rounding to nearest, ties to
// even, with no fault pending. Faults are not trapped: the checked operations
// below test for them after each step and throw the fault's exception, which
// gives the same effect as an unmasked trap without signal handlers. With
// SoftExtended only the doubles' rounding is set: it keeps no unit state.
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
