#include "soft_extended.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tpm {

namespace {

// std::bit_cast, which the C++ library of Debian's emscripten (3.1.6) lacks;
// both compilers have the builtin behind it.
template <class To, class From>
constexpr To BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

__extension__ using UInt128 = unsigned __int128;

constexpr int kBias = 16383;
constexpr std::uint16_t kSpecialExponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// A finite, non-zero value as significand × 2^exponent; subnormals share the
// exponent of the smallest normals and carry leading zeros.
struct Unpacked {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
};

Unpacked Unpack(ExtendedBits bits) {
  return {bits.negative, std::max<int>(bits.biasedExponent, 1) - kBias - 63, bits.significand};
}

int LeadingZeros(UInt128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

SoftExtended Zero(bool negative) { return SoftExtended::FromBits({negative, 0, 0}); }
SoftExtended Infinity(bool negative) { return SoftExtended::FromBits({negative, kSpecialExponent, kIntegerBit}); }
// What the unit gives for an invalid operation: the "real indefinite".
SoftExtended DefaultNaN() { return SoftExtended::FromBits({true, kSpecialExponent, kIntegerBit | kQuietBit}); }

bool IsQuiet(SoftExtended nan) { return (nan.Bits().significand & kQuietBit) != 0; }

// A NaN operand comes back quieted. Of two NaNs the unit takes the quiet one
// beside a signalling one, else the one with the larger significand.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  ExtendedBits chosen = a.Bits();
  if (!a.IsNaN()) {
    chosen = b.Bits();
  } else if (b.IsNaN()) {
    const bool takeB = IsQuiet(a) != IsQuiet(b) ? IsQuiet(b) : b.Bits().significand > chosen.significand;
    if (takeB) chosen = b.Bits();
  }
  chosen.significand |= kQuietBit;
  return SoftExtended::FromBits(chosen);
}

// (mantissa, plus a non-zero remainder below its last bit when `sticky`)
// × 2^exponent, rounded once to nearest, ties to even, into the format. The
// mantissa is not zero. Example: mantissa 2^64 + 2^0 with exponent -64 lies
// between 1 and 1 + 2^-63 much below the half, so it rounds to 1.
SoftExtended RoundToExtended(bool negative, int exponent, UInt128 mantissa, bool sticky) {
  // 1. Normalise: the leading one to bit 127. The 64 bits from there are the
  //    significand, value = (mantissa >> 64) × 2^(exponent + 64), so the
  //    biased exponent is exponent + 64 + 63 + bias.
  const int leadingZeros = LeadingZeros(mantissa);
  mantissa <<= leadingZeros;
  int biased = exponent - leadingZeros + 64 + 63 + kBias;
  // 2. Below the normal range the significand is shifted further right, to
  //    the subnormals' fixed exponent (stored as 0, read as 1).
  if (biased < 1) {
    const int shift = 1 - biased;
    if (shift >= 128) {
      sticky = true;
      mantissa = 0;
    } else {
      sticky = sticky || (mantissa << (128 - shift)) != 0;
      mantissa >>= shift;
    }
    biased = 0;
  }
  // 3. Round at bit 64 on the rest below it and the sticky remainder.
  auto significand = static_cast<std::uint64_t>(mantissa >> 64);
  const auto rest = static_cast<std::uint64_t>(mantissa);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const bool roundUp = rest > kHalf || (rest == kHalf && (sticky || (significand & 1) != 0));
  if (roundUp && ++significand == 0) {  // 1.11…1 carried into a new binade
    significand = kIntegerBit;
    ++biased;
  }
  // A subnormal rounded up to the smallest normal takes its exponent.
  if (biased == 0 && (significand & kIntegerBit) != 0) biased = 1;
  if (biased >= kSpecialExponent) return Infinity(negative);
  return SoftExtended::FromBits({negative, static_cast<std::uint16_t>(biased), significand});
}

// a + b for finite, non-zero operands.
SoftExtended AddFinite(SoftExtended a, SoftExtended b) {
  Unpacked larger = Unpack(a.Bits());
  Unpacked smaller = Unpack(b.Bits());
  if (larger.exponent < smaller.exponent ||
      (larger.exponent == smaller.exponent && larger.significand < smaller.significand)) {
    std::swap(larger, smaller);
  }
  // Both significands moved up 62 bits, leaving room for a carry above and
  // guard bits below; the smaller one is aligned, what falls off is sticky.
  // Bits are lost only when the exponents differ by more than 62, and then
  // no cancellation beyond one bit can follow, so the guard bits suffice.
  const UInt128 big = UInt128{larger.significand} << 62;
  UInt128 small = UInt128{smaller.significand} << 62;
  bool sticky = false;
  const int distance = larger.exponent - smaller.exponent;
  if (distance >= 128) {
    sticky = true;
    small = 0;
  } else if (distance > 0) {
    sticky = (small << (128 - distance)) != 0;
    small >>= distance;
  }
  const int exponent = larger.exponent - 62;
  if (larger.negative == smaller.negative) return RoundToExtended(larger.negative, exponent, big + small, sticky);
  if (big == small) return Zero(false);  // exact cancellation gives +0 when rounding to nearest
  // big − (small + f) with 0 < f < 1 is (big − small − 1) + (1 − f).
  return RoundToExtended(larger.negative, exponent, big - small - (sticky ? 1 : 0), sticky);
}

SoftExtended Add(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInf()) return b.IsInf() && a.SignBit() != b.SignBit() ? DefaultNaN() : a;
  if (b.IsInf()) return b;
  if (a.IsZero()) return b.IsZero() ? Zero(a.SignBit() && b.SignBit()) : b;
  if (b.IsZero()) return a;
  return AddFinite(a, b);
}

// The significand with its leading one moved to bit 63, for subnormals.
Unpacked Normalised(SoftExtended value) {
  Unpacked unpacked = Unpack(value.Bits());
  const int shift = std::countl_zero(unpacked.significand);
  unpacked.significand <<= shift;
  unpacked.exponent -= shift;
  return unpacked;
}

}  // namespace

SoftExtended::SoftExtended(double value) {
  const auto bits = BitCast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {  // a NaN is loaded quieted
    *this = FromBits({negative, kSpecialExponent, kIntegerBit | (fraction << 11) | (fraction != 0 ? kQuietBit : 0)});
  } else if (exponent == 0) {  // zero, or a subnormal double: a normal extended
    *this = fraction == 0 ? Zero(negative)
                          : RoundToExtended(negative, -1074, fraction, false);
  } else {
    *this = FromBits({negative, static_cast<std::uint16_t>(exponent - 1023 + kBias), kIntegerBit | (fraction << 11)});
  }
}

double SoftExtended::ToDouble() const {
  const ExtendedBits bits = Bits();
  const std::uint64_t sign = bits.negative ? std::uint64_t{1} << 63 : 0;
  constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << 52;
  if (IsNaN()) {
    return BitCast<double>(sign | kDoubleInfinity | ((bits.significand & ~kIntegerBit) >> 11) |
                                 (std::uint64_t{1} << 51));
  }
  if (IsInf()) return BitCast<double>(sign | kDoubleInfinity);
  if (IsZero()) return BitCast<double>(sign);

  // value = significand × 2^exponent with the leading one at bit 63; the
  // double keeps the top 53 bits, fewer below its normal range.
  const Unpacked v = Normalised(*this);
  const int biased = v.exponent + 63 + 1023;
  if (biased > 0x7FE) return BitCast<double>(sign | kDoubleInfinity);
  const int dropped = 11 + std::max(0, 1 - biased);
  if (dropped > 64) return BitCast<double>(sign);  // below half the smallest subnormal
  const std::uint64_t kept = dropped == 64 ? 0 : v.significand >> dropped;
  const std::uint64_t rest = dropped == 64 ? v.significand : v.significand & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  const bool roundUp = rest > half || (rest == half && (kept & 1) != 0);
  // The exponent field sits right above the 52 fraction bits, so a carry out
  // of the fraction moves into the next binade (or from the subnormals to the
  // smallest normal, or to the infinity) by itself.
  const std::uint64_t field = biased > 0 ? static_cast<std::uint64_t>(biased - 1) << 52 : 0;
  return BitCast<double>(sign | (field + kept + (roundUp ? 1 : 0)));
}

SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b); }

SoftExtended operator-(SoftExtended a, SoftExtended b) {
  // a − b is a + (−b), except that a NaN b keeps its sign.
  return Add(a, b.IsNaN() ? b : -b);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInf() || b.IsInf()) return a.IsZero() || b.IsZero() ? DefaultNaN() : Infinity(negative);
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  const Unpacked x = Unpack(a.Bits());
  const Unpacked y = Unpack(b.Bits());
  return RoundToExtended(negative, x.exponent + y.exponent, UInt128{x.significand} * y.significand, false);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInf()) return b.IsInf() ? DefaultNaN() : Infinity(negative);
  if (b.IsInf()) return Zero(negative);
  if (b.IsZero()) return a.IsZero() ? DefaultNaN() : Infinity(negative);
  if (a.IsZero()) return Zero(negative);
  // With both significands in [2^63, 2^64) two steps of long division give a
  // quotient of 128 bits, 64 or 65 of them significant before the guard bits;
  // the remainder, and what the 128 bits leave out, are sticky.
  const Unpacked x = Normalised(a);
  const Unpacked y = Normalised(b);
  const UInt128 first = (UInt128{x.significand} << 64) / y.significand;
  const auto firstRest = static_cast<std::uint64_t>((UInt128{x.significand} << 64) % y.significand);
  const UInt128 second = (UInt128{firstRest} << 64) / y.significand;
  const bool secondRest = (UInt128{firstRest} << 64) % y.significand != 0;
  // x/y = (first + second × 2^-64 + …) × 2^-64, kept as mantissa × 2^-126.
  const UInt128 mantissa = (first << 62) | (second >> 2);
  const bool sticky = (second & 3) != 0 || secondRest;
  return RoundToExtended(negative, x.exponent - y.exponent - 126, mantissa, sticky);
}

SoftExtended::Order SoftExtended::Compare(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return Order::Unordered;
  if (a.IsZero() && b.IsZero()) return Order::Equal;
  if (a.SignBit() != b.SignBit()) return a.SignBit() ? Order::Less : Order::Greater;
  // Same sign: the magnitudes order as (exponent, significand) in canonical
  // encodings; a negative sign reverses the order.
  const auto magnitude = [](SoftExtended v) {
    return std::pair<int, std::uint64_t>(v.signExponent_ & 0x7FFF, v.significand_);
  };
  const auto ma = magnitude(a);
  const auto mb = magnitude(b);
  if (ma == mb) return Order::Equal;
  return (ma < mb) != a.SignBit() ? Order::Less : Order::Greater;
}

}  // namespace tpm
