// The core's own exact conversions beside the C library's on the x87 format
// (glibc converts exactly between decimal and long double): the 18 digits of
// display, the powers of ten of parsing for every magnitude, and the texts
// that parsing rounds once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "decimal_digits.h"
#include "powers_of_ten.h"
#include "str_to_float.h"
#include "testing/x87_reference.h"

namespace tpm {
namespace {

using x87::DigitsByPrintf;
using x87::Hardware;

void ExpectSameDigits(ExtendedBits bits) {
  ASSERT_EQ(EighteenSignificantDigits(FromBits(bits)), DigitsByPrintf(Hardware(bits)))
      << x87::Describe(bits);
}

TEST(EighteenSignificantDigits, AgreeWithTheCLibraryEverywhere) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 200000; ++i) {  // doubles of every magnitude the program shows
    const double value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 240) - 150);
    ExpectSameDigits(x87::BitsOf(value));
  }
  for (int k = 0; k <= 4931; ++k) {  // around powers of ten, where E is decided
    ExtendedBits power = PowerOfTenBits(k);
    for (std::uint64_t step : {0, 1}) {
      power.significand += step;
      ExpectSameDigits(power);
      ExpectSameDigits(x87::BitsOf(1 / Hardware(power)));
    }
  }
  for (int i = 0; i < 20000; ++i) {  // any extended value, subnormals included
    const auto exponent = static_cast<std::uint16_t>(random() % 0x7FFF);
    ExpectSameDigits(x87::Canonical({false, exponent, random() >> (exponent == 0 ? random() % 64 : 0)}));
  }
}

// For a whole number below 2^64 and |N| <= 27 the rule rounds once, so the
// result must equal the C library's correctly rounded conversion.
TEST(StrToFloat, ShortNumbersAreExactlyRounded) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t whole = random() % 10'000'000'000'000'000'000ULL;
    const int exponent = static_cast<int>(random() % 55) - 27;
    const std::string text = std::to_string(whole) + "e" + std::to_string(exponent);
    ASSERT_EQ(BitsOf(StrToFloat(text, U'.')), x87::BitsOf(std::strtold(text.c_str(), nullptr))) << text;
  }
}

TEST(PowerOfTenBits, AreTheCorrectlyRoundedPowers) {
  for (int k = 0; k <= 4932; ++k) {
    const std::string text = "1e" + std::to_string(k);
    ASSERT_EQ(PowerOfTenBits(k), x87::BitsOf(std::strtold(text.c_str(), nullptr))) << text;
  }
}

}  // namespace
}  // namespace tpm
