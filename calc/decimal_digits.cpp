#include "decimal_digits.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace tpm {

namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

// 5^k for k = 0 to 27; 5^27 < 2^63, so each times a 64-bit significand fits
// in 127 bits.
constexpr auto kPowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();
constexpr int kMaxExactScale = 27;

// value = significand × 2^exponent, read straight from the 80-bit layout:
// 64-bit significand with explicit integer bit, then sign and 15-bit exponent.
struct BinaryValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

BinaryValue Decompose(Extended positive) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &positive, sizeof bytes);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  const int biased = signAndExponent & 0x7FFF;
  // Subnormals share the exponent of the smallest normals (biased 1).
  return {significand, (biased == 0 ? 1 : biased) - 16383 - 63};
}

// floor(v × 10^scale) and where the rest lies against one half.
struct Scaled {
  UInt128 whole = 0;
  int restAgainstHalf = 0;  // -1 below, 0 exactly half, +1 above
};

int Compare(UInt128 a, UInt128 b) { return a < b ? -1 : (a == b ? 0 : 1); }

// v × 10^scale = m × 5^scale × 2^(e + scale) computed in 128-bit integers,
// exactly, for |scale| <= 27; nothing when the shifts leave that room.
std::optional<Scaled> ScaleExactly(BinaryValue v, int scale) {
  const int shift = v.exponent + scale;
  if (scale >= 0) {
    const UInt128 product = UInt128{v.significand} * kPowersOfFive[scale];
    if (shift >= 0) {
      if (shift >= 64 || (product >> (128 - shift - 1)) != 0) return std::nullopt;
      return Scaled{product << shift, -1};
    }
    if (-shift >= 128) return Scaled{0, -1};
    const UInt128 whole = product >> -shift;
    const UInt128 rest = product - (whole << -shift);
    return Scaled{whole, Compare(rest, UInt128{1} << (-shift - 1))};
  }
  const UInt128 divisor = kPowersOfFive[-scale];
  if (shift >= 0) {
    if (shift > 63) return std::nullopt;
    const UInt128 dividend = UInt128{v.significand} << shift;
    return Scaled{dividend / divisor, Compare(2 * (dividend % divisor), divisor)};
  }
  if (-shift > 64) return Scaled{0, -1};
  const UInt128 wideDivisor = divisor << -shift;
  const UInt128 rest = v.significand % wideDivisor;
  return Scaled{v.significand / wideDivisor, Compare(2 * rest, wideDivisor)};
}

// 10^0 to 10^18.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The exact path: find E with 10^17 <= floor(v × 10^(18 - E)) < 10^18, then
// round the rest to nearest, ties to even. Values from about 1E-9 to 1E45,
// which holds every figure of a real shift, take this path.
std::optional<SignificantDigits> EighteenDigitsExactly(Extended positive) {
  const BinaryValue v = Decompose(positive);
  // v lies in [2^(bits-1), 2^bits), so E is floor((bits-1) log10 2) + 1 or one
  // more; the loop settles which.
  const int bits = 64 - std::countl_zero(v.significand) + v.exponent;
  // 78913 / 2^18 is log10 2 to six digits; the shift floors, negatives too.
  int exponent = (((bits - 1) * 78913) >> 18) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = DecimalDigits::kMaxDigits - exponent;
    if (scale > kMaxExactScale || scale < -kMaxExactScale) return std::nullopt;
    const std::optional<Scaled> scaled = ScaleExactly(v, scale);
    if (!scaled) return std::nullopt;
    if (scaled->whole >= kTenTo18) {
      ++exponent;
      continue;
    }
    if (scaled->whole < kTenTo17) {
      --exponent;
      continue;
    }
    auto digits = static_cast<std::uint64_t>(scaled->whole);
    const bool roundUp =
        scaled->restAgainstHalf > 0 || (scaled->restAgainstHalf == 0 && digits % 2 == 1);
    if (roundUp && ++digits == kTenTo18) {  // 999...9.5 carries into a 19th digit
      digits = kTenTo17;
      ++exponent;
    }
    return SignificantDigits{digits, exponent};
  }
  return std::nullopt;
}

}  // namespace

namespace detail {

SignificantDigits EighteenSignificantDigitsByPrintf(Extended positive) {
  // "%.17Le" writes d.ddddddddddddddddde±x, exactly rounded under the current
  // rounding mode (to nearest, ties to even). The decimal point follows the C
  // locale of the process, so only the digits and the exponent are read.
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", positive);
  SignificantDigits result;
  const char* p = text;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits = result.digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  result.exponent = *p == 'e' ? std::atoi(p + 1) + 1 : 0;  // d.ddd × 10^x = 0.dddd × 10^(x+1)
  return result;
}

}  // namespace detail

SignificantDigits EighteenSignificantDigits(Extended positive) {
  if (std::optional<SignificantDigits> exact = EighteenDigitsExactly(positive)) return *exact;
  return detail::EighteenSignificantDigitsByPrintf(positive);
}

DecimalDigits DecimalDigits::Make(Extended value, int precision, int decimals) {
  DecimalDigits result;
  if (value == 0) return result;  // 1. zero, either sign

  const SignificantDigits significant = EighteenSignificantDigits(std::fabs(value));  // 2.
  int exponent = significant.exponent;
  const int wanted = exponent + decimals;  // 3.
  if (wanted < 0) return result;

  // 4. Keep n of the 18 digits; the first digit cut off is "5" or more exactly
  //    when the cut part is at least half of 10^(18 - n). A carry through all
  //    nines, or a round-up with nothing kept, gives "1" one place further up.
  const int kept = std::min(wanted, precision);
  std::uint64_t digits = significant.digits;
  if (kept < kMaxDigits) {
    const std::uint64_t cut = kPowersOfTen[static_cast<std::size_t>(kMaxDigits - kept)];
    const bool roundUp = digits % cut >= cut / 2;
    digits = digits / cut + (roundUp ? 1 : 0);
    if (roundUp && digits == kPowersOfTen[static_cast<std::size_t>(kept)]) {
      digits = 1;
      ++exponent;
    }
  }

  while (digits != 0 && digits % 10 == 0) digits /= 10;  // 5.
  if (digits == 0) {
    result.exponent_ = significant.exponent;
    return result;
  }
  std::size_t count = 0;
  for (std::uint64_t rest = digits; rest != 0; rest /= 10) ++count;
  for (std::size_t i = count; i-- > 0; digits /= 10) {
    result.buffer_[i] = static_cast<char>('0' + digits % 10);
  }
  result.count_ = count;
  result.exponent_ = exponent;
  result.negative_ = value < 0;  // 6.
  return result;
}

}  // namespace tpm
