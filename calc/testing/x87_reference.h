#pragma once

// The x87 unit and the C library as references for the core's own
// arithmetic and conversions: SoftExtended beside the unit, operation by
// operation, bit for bit, and the C library's exact decimal digits. Shared by
// the reference tests and the fuzz targets; x86 only, where `long double` is
// the unit's 80-bit format.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "calc/decimal_digits.h"
#include "calc/soft_extended.h"

namespace tpm::x87 {

static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87 unit");

inline long double Hardware(ExtendedBits bits) {
  unsigned char bytes[sizeof(long double)] = {};
  const auto signExponent = static_cast<std::uint16_t>(bits.biasedExponent | (bits.negative ? 0x8000 : 0));
  std::memcpy(bytes, &bits.significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The 80-bit layout in memory: 64-bit significand, then sign and 15-bit
// exponent, little-endian.
inline ExtendedBits BitsFromBytes(const unsigned char* bytes) {
  ExtendedBits bits;
  std::uint16_t signExponent = 0;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  bits.negative = (signExponent & 0x8000) != 0;
  bits.biasedExponent = signExponent & 0x7FFF;
  return bits;
}

inline ExtendedBits BitsOf(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  return BitsFromBytes(bytes);
}

// The canonical encoding nearest to arbitrary bits: the integer bit set
// exactly where the exponent is not zero (the unit rejects unnormals).
inline ExtendedBits Canonical(ExtendedBits bits) {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (bits.biasedExponent == 0) {
    bits.significand &= ~kIntegerBit;
  } else {
    bits.significand |= kIntegerBit;
  }
  return bits;
}

// The 18 digits by the C library's "%.17Le", d.ddddddddddddddddde±x, exactly
// rounded to nearest.
inline SignificantDigits DigitsByPrintf(long double positive) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", positive);
  SignificantDigits result;
  const char* p = text;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits = result.digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  result.exponent = std::atoi(p + 1) + 1;  // d.ddd × 10^x = 0.dddd × 10^(x+1)
  return result;
}

enum class Operation { Add, Subtract, Multiply, Divide, Compare, FromDouble, ToDouble, FromInteger, Count };

inline const char* NameOf(Operation operation) {
  constexpr const char* kNames[] = {"+", "-", "*", "/", "compare", "from double", "to double", "from integer"};
  return kNames[static_cast<int>(operation)];
}

inline bool IsNaN(ExtendedBits bits) { return bits.biasedExponent == 0x7FFF && (bits.significand << 1) != 0; }

inline std::string Describe(ExtendedBits bits) {
  std::ostringstream text;
  text << (bits.negative ? "-" : "+") << std::hex << "0x" << bits.biasedExponent << ":0x" << bits.significand;
  return text.str();
}

// The comparisons of a and b as a bit set: <, <=, ==, !=, >, >=.
template <class T>
unsigned Comparisons(T a, T b) {
  return (a < b ? 1u : 0u) | (a <= b ? 2u : 0u) | (a == b ? 4u : 0u) | (a != b ? 8u : 0u) | (a > b ? 16u : 0u) |
         (a >= b ? 32u : 0u);
}

// What the two arithmetics disagree on for `operation` on a and b (b unused
// by the one-operand operations; FromDouble and FromInteger read the
// significand of a as a double's bits or an integer), or nothing.
inline std::optional<std::string> Disagreement(Operation operation, ExtendedBits a, ExtendedBits b) {
  const std::uint64_t raw = a.significand;
  a = Canonical(a);
  b = Canonical(b);
  const long double x = Hardware(a);
  const long double y = Hardware(b);
  const SoftExtended sx = SoftExtended::FromBits(a);
  const SoftExtended sy = SoftExtended::FromBits(b);
  ExtendedBits expected;
  ExtendedBits got;
  switch (operation) {
    case Operation::Add: expected = BitsOf(x + y), got = (sx + sy).Bits(); break;
    case Operation::Subtract: expected = BitsOf(x - y), got = (sx - sy).Bits(); break;
    case Operation::Multiply: expected = BitsOf(x * y), got = (sx * sy).Bits(); break;
    case Operation::Divide: expected = BitsOf(x / y), got = (sx / sy).Bits(); break;
    case Operation::Compare: {
      if (Comparisons(x, y) == Comparisons(sx, sy)) return std::nullopt;
      return Describe(a) + " compare " + Describe(b) + ": differs";
    }
    case Operation::FromDouble: {
      const double d = std::bit_cast<double>(raw);
      expected = BitsOf(static_cast<long double>(d));
      got = SoftExtended(d).Bits();
      break;
    }
    case Operation::ToDouble: {
      const auto hardware = std::bit_cast<std::uint64_t>(static_cast<double>(x));
      const auto soft = std::bit_cast<std::uint64_t>(sx.ToDouble());
      if (hardware == soft) return std::nullopt;
      std::ostringstream text;
      text << Describe(a) << " to double: unit 0x" << std::hex << hardware << ", soft 0x" << soft;
      return text.str();
    }
    case Operation::FromInteger: {
      const auto i = static_cast<std::int64_t>(raw);
      expected = BitsOf(static_cast<long double>(i));
      got = SoftExtended(i).Bits();
      if (expected != got) break;
      expected = BitsOf(static_cast<long double>(raw));
      got = SoftExtended(raw).Bits();
      break;
    }
    case Operation::Count: return std::nullopt;
  }
  // Of two NaN operands the unit's choice may depend on which operand the
  // compiler put on the register stack's top; any NaN is then right.
  if (IsNaN(a) && IsNaN(b) && IsNaN(expected) && IsNaN(got)) return std::nullopt;
  if (expected == got) return std::nullopt;
  return Describe(a) + " " + NameOf(operation) + " " + Describe(b) + ": unit " + Describe(expected) + ", soft " +
         Describe(got);
}

}  // namespace tpm::x87
