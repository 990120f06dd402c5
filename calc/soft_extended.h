#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>

namespace tpm {

// The 80 bits of an extended value as the x87 unit stores them: the sign, the
// 15-bit exponent with bias 16383 (0 for zeros and subnormals, 0x7FFF for
// infinities and NaNs) and the 64-bit significand whose top bit is the
// explicit integer bit. A finite value is
//   significand × 2^(max(biasedExponent, 1) - 16383 - 63).
struct ExtendedBits {
  bool negative = false;
  std::uint16_t biasedExponent = 0;
  std::uint64_t significand = 0;

  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// The 80-bit extended format in integer arithmetic alone, bit for bit as the
// x87 unit computes it at extended precision with rounding to nearest: each
// of + - * / rounds its exact result once, ties to even, to 64 significant
// bits; results below the normal range become subnormal (rounded once, at
// their own precision) or zero; beyond the range they become infinities; an
// invalid operation (0/0, ∞ − ∞, 0 × ∞, ∞/∞) gives the x87's default NaN
// (negative, significand 0xC000000000000000), and a NaN operand comes back
// quieted. Faults are not raised here: CheckedExtended tests for them.
// Only canonical encodings are made and expected (no unnormals).
class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  // Integers and doubles convert exactly: both fit in a 64-bit significand.
  template <std::integral Integer>
  constexpr SoftExtended(Integer value) : SoftExtended(FromInteger(value)) {}  // NOLINT: implicit as a float is
  SoftExtended(double value);  // NOLINT: implicit, as for long double
  // A long double is another format on most processors: no silent narrowing.
  SoftExtended(long double value) = delete;

  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    return SoftExtended(bits.significand, static_cast<std::uint16_t>(bits.biasedExponent | (bits.negative ? 0x8000 : 0)));
  }
  constexpr ExtendedBits Bits() const {
    return {(signExponent_ & 0x8000) != 0, static_cast<std::uint16_t>(signExponent_ & 0x7FFF), significand_};
  }

  static constexpr SoftExtended Infinity() { return FromBits({false, 0x7FFF, std::uint64_t{1} << 63}); }
  static constexpr SoftExtended Max() { return FromBits({false, 0x7FFE, ~std::uint64_t{0}}); }

  constexpr bool IsNaN() const { return (signExponent_ & 0x7FFF) == 0x7FFF && (significand_ << 1) != 0; }
  constexpr bool IsInf() const { return (signExponent_ & 0x7FFF) == 0x7FFF && (significand_ << 1) == 0; }
  constexpr bool IsFinite() const { return (signExponent_ & 0x7FFF) != 0x7FFF; }
  constexpr bool IsZero() const { return (signExponent_ & 0x7FFF) == 0 && significand_ == 0; }
  constexpr bool SignBit() const { return (signExponent_ & 0x8000) != 0; }

  // The nearest double, ties to even; beyond the double range an infinity,
  // below it a subnormal or zero, as the unit's store to a double gives.
  double ToDouble() const;
  explicit operator double() const { return ToDouble(); }

  constexpr SoftExtended operator-() const { return SoftExtended(significand_, signExponent_ ^ 0x8000); }
  friend constexpr SoftExtended Abs(SoftExtended v) { return SoftExtended(v.significand_, v.signExponent_ & 0x7FFF); }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered (only != holds), -0 equals +0.
  friend bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == Order::Equal; }
  friend bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == Order::Less; }
  friend bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == Order::Greater; }
  friend bool operator<=(SoftExtended a, SoftExtended b) {
    const Order order = Compare(a, b);
    return order == Order::Less || order == Order::Equal;
  }
  friend bool operator>=(SoftExtended a, SoftExtended b) {
    const Order order = Compare(a, b);
    return order == Order::Greater || order == Order::Equal;
  }

 private:
  constexpr SoftExtended(std::uint64_t significand, std::uint16_t signExponent)
      : significand_(significand), signExponent_(signExponent) {}

  template <std::integral Integer>
  static constexpr SoftExtended FromInteger(Integer value) {
    const bool negative = value < 0;
    // Negating as unsigned keeps the most negative value exact.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude == 0) return SoftExtended();
    const int shift = std::countl_zero(magnitude);
    return FromBits({negative, static_cast<std::uint16_t>(16383 + 63 - shift), magnitude << shift});
  }

  enum class Order { Less, Equal, Greater, Unordered };
  static Order Compare(SoftExtended a, SoftExtended b);

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;  // sign in bit 15, biased exponent below
};

}  // namespace tpm

// The format's limits, as std::numeric_limits<long double> gives them for the
// x87 format, so that code written against the limits reads either type.
template <>
class std::numeric_limits<tpm::SoftExtended> {
  using T = tpm::SoftExtended;
  static constexpr T Make(bool negative, int exponent, std::uint64_t significand) {
    return T::FromBits({negative, static_cast<std::uint16_t>(exponent), significand});
  }

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool has_denorm_loss = false;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;
  static constexpr bool traps = false;
  static constexpr bool tinyness_before = false;

  static constexpr T min() { return Make(false, 1, std::uint64_t{1} << 63); }
  static constexpr T max() { return T::Max(); }
  static constexpr T lowest() { return -T::Max(); }
  static constexpr T epsilon() { return Make(false, 16383 - 63, std::uint64_t{1} << 63); }
  static constexpr T round_error() { return Make(false, 16382, std::uint64_t{1} << 63); }
  static constexpr T infinity() { return T::Infinity(); }
  static constexpr T quiet_NaN() { return Make(false, 0x7FFF, std::uint64_t{3} << 62); }
  static constexpr T signaling_NaN() { return Make(false, 0x7FFF, (std::uint64_t{1} << 63) | 1); }
  static constexpr T denorm_min() { return Make(false, 0, 1); }
};
