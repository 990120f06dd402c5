#include "decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace tpm {
namespace {

std::string DigitsOf(const SignificantDigits& s) { return std::to_string(s.digits); }

TEST(EighteenSignificantDigits, RoundsExactlyTiesToEven) {
  struct Case {
    Extended value;
    const char* digits;
    int exponent;
  };
  const Case cases[] = {
      {0.01405,                    "140500000000000000", -1},  // the double lies below 0.01405
      {123456789012345.67,         "123456789012345672", 15},
      {100000000000000000.5L,      "100000000000000000", 18},  // a tie, kept even
      {100000000000000001.5L,      "100000000000000002", 18},  // a tie, rounded up to even
      {999999999999999999.5L,      "100000000000000000", 19},  // carry into a 19th digit
      {1,                          "100000000000000000", 1},
      {0.1,                        "100000000000000006", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    const SignificantDigits s = EighteenSignificantDigits(c.value);
    EXPECT_EQ(DigitsOf(s), c.digits);
    EXPECT_EQ(s.exponent, c.exponent);
  }
}

// The fast exact path must agree with the C library's exact conversion on
// every value, whatever its exponent.
TEST(EighteenSignificantDigits, AgreesWithTheExactLibraryConversion) {
  std::mt19937_64 random(42);
  auto check = [](Extended value) {
    ASSERT_EQ(EighteenSignificantDigits(value), detail::EighteenSignificantDigitsByPrintf(value))
        << static_cast<double>(value);
  };
  for (int i = 0; i < 200000; ++i) {
    // Doubles of every magnitude the program shows, and the neighbours of
    // powers of ten, where E is decided.
    check(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 240) - 150));
  }
  for (int k = -30; k <= 46; ++k) {
    const Extended power = std::pow(10.0L, k);
    for (Extended v : {power, std::nextafter(power, 0.0L), std::nextafter(power, 1e4000L)}) {
      check(v);
    }
  }
  for (int i = 0; i < 20000; ++i) {  // arbitrary extended values, mostly off the fast path
    unsigned char bytes[sizeof(Extended)] = {};
    const std::uint64_t significand = random() | (1ULL << 63);
    const auto exponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &exponent, 2);
    Extended value;
    std::memcpy(&value, bytes, sizeof value);
    check(value);
  }
}

TEST(DecimalDigits, CutsAndRoundsHalvesAwayFromZero) {
  struct Case {
    Extended value;
    int precision;
    int decimals;
    const char* digits;
    int exponent;
    bool negative;
  };
  const Case cases[] = {
      {0.0L,                15, 9999, "",    0, false},
      {-0.0L,               15, 9999, "",    0, false},
      {0.875,               15, 9999, "875", 0, false},
      {-0.4,                18, 0,    "",    0, false},  // rounds to nothing: no sign
      {-0.5,                18, 0,    "1",   1, true},   // n = 0 and a "5": "1" one place up
      {0.01405,             18, 4,    "141", -1, false},
      {999999999999999.5,   15, 9999, "1",   16, false},
      {-0.00004,            18, 4,    "",    -4, false},
      {0.00004,             18, 2,    "",    0, false},  // n < 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    const DecimalDigits d = DecimalDigits::Make(c.value, c.precision, c.decimals);
    EXPECT_EQ(d.Digits(), c.digits);
    EXPECT_EQ(d.Exponent(), c.exponent);
    EXPECT_EQ(d.Negative(), c.negative);
  }
}

}  // namespace
}  // namespace tpm
