// The places where SoftExtended's rounding decides, on every processor; the
// differential test compares it with the x87 unit on millions more.

#include "soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tpm {
namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 63;  // the integer bit alone
// The exponent field of 1.0. A normal value is significand × 2^(field - kBias - 63), so kOne with
// kBias gives 2^63 × 2^-63 = 1.
constexpr std::uint16_t kBias = 16383;

// The exponent is the raw biased field, not a power. The cast to 16 bits checks nothing, so
// callers keep it within 0 to 0x7FFF.
SoftExtended Bits(bool negative, int exponent, std::uint64_t significand) {
  return SoftExtended::FromBits({negative, static_cast<std::uint16_t>(exponent), significand});
}
// 2^power for powers in the normal range.
SoftExtended PowerOfTwo(int power) { return Bits(false, kBias + power, kOne); }
// Field 0 scales like field 1, so this is 2^(1 - 16383 - 63) = 2^-16445, the spacing of the
// subnormals.
const SoftExtended kSmallestSubnormal = Bits(false, 0, 1);

TEST(SoftExtended, RoundsEachOperationOnceToNearestEven) {
  struct Case {
    const char* what;
    SoftExtended result;
    ExtendedBits expected;
  };
  const SoftExtended one = 1;
  // Just above 1 the spacing is 2^-63 and just below it 2^-64, which puts the ties at 2^-64 and
  // 2^-65. The square is (2^64 - 2) × 2^64 + 1, and the leftover 1 is far below half a unit, so
  // the significand is 2^64 - 2.
  const Case cases[] = {
      {"1 + 2^-64, a tie, stays even",       one + PowerOfTwo(-64),             {false, kBias, kOne}},
      {"1 + 3 × 2^-64, a tie, rounds up",    one + PowerOfTwo(-64) * 3,         {false, kBias, kOne + 2}},
      {"1 + (2^-64 + 2^-120) is above the tie", one + (PowerOfTwo(-64) + PowerOfTwo(-120)), {false, kBias, kOne + 1}},
      {"1 - 2^-65, a tie below 1, goes to 1", one - PowerOfTwo(-65),            {false, kBias, kOne}},
      {"1 - 2^-200 rounds to 1",             one - PowerOfTwo(-200),            {false, kBias, kOne}},
      {"(2^64 - 1) + 1/2 carries to 2^64",   SoftExtended(~std::uint64_t{0}) + 0.5, {false, kBias + 64, kOne}},
      {"1 / 3",                              one / 3,                           {false, kBias - 2, 0xAAAAAAAAAAAAAAABULL}},
      {"2 / 3",                              SoftExtended(2) / 3,               {false, kBias - 1, 0xAAAAAAAAAAAAAAABULL}},
      {"(2^64 - 1)^2 = 2^128 - 2^65 + 1",   SoftExtended(~std::uint64_t{0}) * SoftExtended(~std::uint64_t{0}),
                                                                                {false, kBias + 127, ~std::uint64_t{1}}},
      {"10 × 0.1 in extended is 1",          SoftExtended(10) * (one / 10),     {false, kBias, kOne}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.Bits(), c.expected);
  }
}

TEST(SoftExtended, SubnormalsZerosAndInfinities) {
  const SoftExtended smallestNormal = Bits(false, 1, kOne);
  const SoftExtended max = SoftExtended::Max();
  // Field 0 and field 1 share a scale, so halving shifts the significand right by one and loses
  // nothing. Raw bits are compared because == treats -0 and 0 as equal.
  EXPECT_EQ((smallestNormal / 2).Bits(), (ExtendedBits{false, 0, kOne >> 1}));
  EXPECT_EQ((kSmallestSubnormal / 2).Bits(), (ExtendedBits{false, 0, 0}));      // a tie, to even zero
  EXPECT_EQ((kSmallestSubnormal * 3 / 2).Bits(), (ExtendedBits{false, 0, 2}));  // a tie, to even two
  EXPECT_EQ((-kSmallestSubnormal / 4).Bits(), (ExtendedBits{true, 0, 0}));      // keeps its sign
  // ~kOne is the largest subnormal significand, 2^63 - 1. One more unit sets the integer bit, and
  // the exponent field must then step from 0 to 1.
  EXPECT_EQ((Bits(false, 0, ~kOne) + kSmallestSubnormal).Bits(), smallestNormal.Bits());  // into the normals
  EXPECT_EQ((max + max).Bits(), SoftExtended::Infinity().Bits());
  EXPECT_EQ((max * -2).Bits(), (-SoftExtended::Infinity()).Bits());
  // The unit of max is 2^(16383 - 63) = 2^16320. 2^16318 is a quarter of it and vanishes; 2^16319
  // is exactly half, and as max ends in an odd bit the tie goes up, out of the range.
  EXPECT_EQ((max + PowerOfTwo(16383 - 65)).Bits(), max.Bits());  // below half an ulp of max
  EXPECT_EQ((max + PowerOfTwo(16383 - 64)).Bits(), SoftExtended::Infinity().Bits());  // a tie, to even: beyond
  EXPECT_EQ((SoftExtended(5) - SoftExtended(5)).Bits(), (ExtendedBits{false, 0, 0}));  // +0
  EXPECT_EQ((SoftExtended(-0.0) + SoftExtended(-0.0)).Bits(), (ExtendedBits{true, 0, 0}));
  EXPECT_EQ((SoftExtended(-0.0) * 5).Bits(), (ExtendedBits{true, 0, 0}));
  EXPECT_EQ((SoftExtended(1) / SoftExtended(-0.0)).Bits(), (-SoftExtended::Infinity()).Bits());
}

TEST(SoftExtended, InvalidOperationsGiveTheDefaultNaN) {
  const ExtendedBits defaultNaN{true, 0x7FFF, 0xC000000000000000ULL};
  const SoftExtended inf = SoftExtended::Infinity();
  EXPECT_EQ((SoftExtended(0) / SoftExtended(0)).Bits(), defaultNaN);
  EXPECT_EQ((inf - inf).Bits(), defaultNaN);
  EXPECT_EQ((inf * 0).Bits(), defaultNaN);
  EXPECT_EQ((inf / -inf).Bits(), defaultNaN);
  const SoftExtended nan = SoftExtended::FromBits(defaultNaN);
  EXPECT_TRUE(nan.IsNaN());
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // Both orderings are false for a NaN, so neither operator can be written as the negation of the
  // other.
  EXPECT_FALSE(nan < 1 || nan >= 1);
}

TEST(SoftExtended, ComparesAsNumbers) {
  EXPECT_TRUE(SoftExtended(0.0) == SoftExtended(-0.0));
  EXPECT_TRUE(SoftExtended(-2) < SoftExtended(-1));
  EXPECT_TRUE(SoftExtended(-1) < kSmallestSubnormal);
  EXPECT_TRUE(SoftExtended::Max() < SoftExtended::Infinity());
  EXPECT_TRUE(-SoftExtended::Infinity() <= -SoftExtended::Max());
  EXPECT_TRUE(SoftExtended(3) >= SoftExtended(3));
}

TEST(SoftExtended, ConvertsIntegersAndDoublesExactly) {
  // The magnitude 2^63 does not fit in int64_t, so the conversion cannot negate it as a signed
  // number.
  EXPECT_EQ(SoftExtended(std::numeric_limits<std::int64_t>::min()).Bits(), (ExtendedBits{true, kBias + 63, kOne}));
  EXPECT_EQ(SoftExtended(~std::uint64_t{0}).Bits(), (ExtendedBits{false, kBias + 63, ~std::uint64_t{0}}));
  EXPECT_EQ(SoftExtended(0).Bits(), (ExtendedBits{false, 0, 0}));
  // The double's 53-bit significand 0x1999999999999A moves up 11 bits, leaving zeros below: the
  // result is the double nearest 0.1, not 0.1 rounded to 64 bits.
  EXPECT_EQ(SoftExtended(0.1).Bits(), (ExtendedBits{false, kBias - 4, 0xCCCCCCCCCCCCD000ULL}));
  EXPECT_EQ(SoftExtended(std::numeric_limits<double>::denorm_min()).Bits(), (ExtendedBits{false, kBias - 1074, kOne}));
}

TEST(SoftExtended, NarrowsToTheNearestDouble) {
  const SoftExtended one = 1;
  // Doubles just above 1 are 2^-52 apart, so 2^-53 is half a unit and 3 × 2^-53 is one and a half.
  // In the third check the added 2^-63, the last bit of the extended significand, breaks the tie
  // upwards.
  EXPECT_EQ((one + PowerOfTwo(-53)).ToDouble(), 1.0);                           // a tie, to even
  EXPECT_EQ((one + PowerOfTwo(-53) * 3).ToDouble(), 1 + std::ldexp(1.0, -51));  // a tie, up to even
  EXPECT_EQ((one + PowerOfTwo(-53) + PowerOfTwo(-63)).ToDouble(), 1 + std::ldexp(1.0, -52));
  EXPECT_EQ((one / 3).ToDouble(), 1.0 / 3);
  EXPECT_EQ(SoftExtended(std::numeric_limits<double>::max()).ToDouble(), std::numeric_limits<double>::max());
  EXPECT_EQ(PowerOfTwo(1024).ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ((-PowerOfTwo(1100)).ToDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(PowerOfTwo(-1074).ToDouble(), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(PowerOfTwo(-1075).ToDouble(), 0.0);  // a tie, to even zero
  EXPECT_EQ((PowerOfTwo(-1075) * 3).ToDouble(), 2 * std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::signbit((-PowerOfTwo(-2000)).ToDouble()));
  EXPECT_TRUE(std::isnan((SoftExtended(0) / 0).ToDouble()));
}

}  // namespace
}  // namespace tpm
