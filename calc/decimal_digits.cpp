#include "decimal_digits.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "big_unsigned.h"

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

// value = significand × 2^exponent, from the format's fields.
struct BinaryValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

BinaryValue Decompose(Extended positive) {
  const ExtendedBits bits = BitsOf(positive);
  // Subnormals share the exponent of the smallest normals (biased 1).
  return {bits.significand, std::max<int>(bits.biasedExponent, 1) - 16383 - 63};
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

// The decimal exponent E of v, 10^(E-1) <= v < 10^E, or one less: v lies in
// [2^(bits-1), 2^bits), so E is floor((bits-1) log10 2) + 1 or one more.
int EstimatedDecimalExponent(BinaryValue v) {
  const int bits = 64 - std::countl_zero(v.significand) + v.exponent;
  // 78913 / 2^18 is log10 2 to six digits; the shift floors, negatives too.
  // Over the extended range (|bits| < 16500) the error stays below 0.02, so
  // the estimate is off by at most one more; the callers' loops settle it.
  return (((bits - 1) * 78913) >> 18) + 1;
}

// 18 digits and the rest against one half to the digits rounded to nearest,
// ties to even, a carry into a 19th digit giving 10^17 and E + 1.
SignificantDigits RoundedDigits(std::uint64_t digits, int restAgainstHalf, int exponent) {
  const bool roundUp = restAgainstHalf > 0 || (restAgainstHalf == 0 && digits % 2 == 1);
  if (roundUp && ++digits == kTenTo18) {  // 999...9.5 carries into a 19th digit
    digits = kTenTo17;
    ++exponent;
  }
  return SignificantDigits{digits, exponent};
}

// The fast exact path: find E with 10^17 <= floor(v × 10^(18 - E)) < 10^18,
// then round the rest to nearest, ties to even. Values from about 1E-9 to
// 1E45, which holds every figure of a real shift, take this path.
std::optional<SignificantDigits> EighteenDigitsIn128Bits(BinaryValue v) {
  int exponent = EstimatedDecimalExponent(v);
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
    return RoundedDigits(static_cast<std::uint64_t>(scaled->whole), scaled->restAgainstHalf, exponent);
  }
  return std::nullopt;
}

// floor(numerator / denominator) where it is below 2^64, and the rest against
// one half; nothing when the quotient would not fit. Long division, one
// quotient bit at a time: slow, but only the far ends of the range come here.
std::optional<Scaled> DivideExactly(BigUnsigned numerator, const BigUnsigned& denominator) {
  BigUnsigned shifted = denominator;
  shifted.ShiftLeft(64);
  if (Compare(numerator, shifted) >= 0) return std::nullopt;
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    shifted = denominator;
    shifted.ShiftLeft(bit);
    if (Compare(numerator, shifted) >= 0) {
      numerator.Subtract(shifted);
      quotient |= std::uint64_t{1} << bit;
    }
  }
  numerator.ShiftLeft(1);  // the rest doubled, against the denominator
  return Scaled{quotient, Compare(numerator, denominator)};
}

// v × 10^scale = m × 5^scale × 2^(e + scale) as a fraction of big integers;
// where the denominator is a power of two the quotient is read off the bits.
std::optional<Scaled> ScaleWithBigIntegers(BinaryValue v, int scale) {
  BigUnsigned numerator(v.significand);
  BigUnsigned denominator(1);
  if (scale >= 0) {
    numerator.MultiplyByPowerOfFive(scale);
  } else {
    denominator.MultiplyByPowerOfFive(-scale);
  }
  const int twos = v.exponent + scale;
  if (twos >= 0) {
    numerator.ShiftLeft(twos);
  } else if (scale >= 0) {  // numerator / 2^-twos
    const int cut = -twos;
    if (numerator.BitLength() - cut > 64) return std::nullopt;
    const int rest = !numerator.Bit(cut - 1) ? -1 : (numerator.AnyBitBelow(cut - 1) ? 1 : 0);
    return Scaled{numerator.BitsFrom(cut), rest};
  } else {
    denominator.ShiftLeft(-twos);
  }
  return DivideExactly(numerator, denominator);
}

// The slow exact path, for any finite positive value: the same search for E
// with big integers.
SignificantDigits EighteenDigitsWithBigIntegers(BinaryValue v) {
  int exponent = EstimatedDecimalExponent(v);
  for (;;) {
    const std::optional<Scaled> scaled = ScaleWithBigIntegers(v, DecimalDigits::kMaxDigits - exponent);
    if (!scaled || scaled->whole >= kTenTo18) {
      ++exponent;
    } else if (scaled->whole < kTenTo17) {
      --exponent;
    } else {
      return RoundedDigits(static_cast<std::uint64_t>(scaled->whole), scaled->restAgainstHalf, exponent);
    }
  }
}

}  // namespace

SignificantDigits EighteenSignificantDigits(Extended positive) {
  const BinaryValue v = Decompose(positive);
  if (std::optional<SignificantDigits> digits = EighteenDigitsIn128Bits(v)) return *digits;
  return EighteenDigitsWithBigIntegers(v);
}

DecimalDigits DecimalDigits::Make(Extended value, int precision, int decimals) {
  DecimalDigits result;
  if (value == 0) return result;  // 1. zero, either sign

  const SignificantDigits significant = EighteenSignificantDigits(Abs(value));  // 2.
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
