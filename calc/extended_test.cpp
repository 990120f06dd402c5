#include "extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "exceptions.h"

namespace tpm {
namespace {

constexpr Extended kMax = std::numeric_limits<Extended>::max();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

CheckedExtended X(Extended v) { return CheckedExtended(v); }
// 2^power, for powers in the normal range.
Extended PowerOfTwo(int power) {
  return FromBits({false, static_cast<std::uint16_t>(16383 + power), std::uint64_t{1} << 63});
}

TEST(CheckedExtended, RaisesTheFaultOfEachOperation) {
  EXPECT_THROW(X(kMax) * X(2), EOverflow);
  EXPECT_THROW(X(kMax) + X(kMax), EOverflow);
  EXPECT_THROW(X(-kMax) - X(kMax), EOverflow);
  EXPECT_THROW(X(1) / X(0), EZeroDivide);
  EXPECT_THROW(X(-1) / X(-0.0), EZeroDivide);
  EXPECT_THROW(X(0) / X(0), EInvalidOp);
  EXPECT_THROW(X(kInf) - X(kInf), EInvalidOp);
  EXPECT_THROW(X(0) * X(kInf), EInvalidOp);
}

TEST(CheckedExtended, ComputesInExtendedWithoutFaultsElsewhere) {
  // 1 + 2^-63 exists in extended (64-bit significand) but not in double.
  const Extended tiny = PowerOfTwo(-63);
  EXPECT_EQ((X(1) + X(tiny)).Value() - 1, tiny);
  // Underflow and inexact results do not fault.
  EXPECT_EQ((X(std::numeric_limits<Extended>::denorm_min()) / X(4)).Value(), 0);
  EXPECT_EQ(BitsOf((X(1) / X(3)).Value()), (ExtendedBits{false, 16381, 0xAAAAAAAAAAAAAAABULL}));
  // Infinities already present are no new overflow.
  EXPECT_EQ((X(kInf) + X(1)).Value(), kInf);
}

TEST(NarrowToDouble, OverflowsOnlyBeyondTheDoubleRange) {
  EXPECT_EQ(NarrowToDouble(1e308), 1e308);
  EXPECT_EQ(NarrowToDouble(static_cast<Extended>(std::numeric_limits<double>::max())),
            std::numeric_limits<double>::max());
  EXPECT_THROW(NarrowToDouble(PowerOfTwo(1024)), EOverflow);  // about 1.8E308
  EXPECT_THROW(NarrowToDouble(-PowerOfTwo(1400)), EOverflow);
  EXPECT_EQ(NarrowToDouble(PowerOfTwo(-1400)), 0.0);              // underflow: zero, no fault
  EXPECT_TRUE(std::signbit(NarrowToDouble(-PowerOfTwo(-1400))));  // keeps its sign
  // Ties to even: 1 + 2^-53 lies halfway between two doubles.
  EXPECT_EQ(NarrowToDouble(1 + PowerOfTwo(-53)), 1.0);
  EXPECT_EQ(NarrowToDouble(1 + 3 * PowerOfTwo(-53)), 1 + std::ldexp(1.0, -51));
}

TEST(EstablishFloatingPointSettings, LeavesExtendedPrecisionToNearest) {
  // The unit's state matters to `long double` only; SoftExtended keeps none.
  EstablishFloatingPointSettings();
  volatile long double one = 1;
  EXPECT_NE(one + std::ldexp(1.0L, -63), one);  // 64-bit significand in force
  EXPECT_EQ(std::nearbyint(2.5L), 2.0L);        // ties to even
}

}  // namespace
}  // namespace tpm
