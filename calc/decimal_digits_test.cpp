#include "decimal_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tpm {
namespace {

std::string DigitsOf(const SignificantDigits& s) { return std::to_string(s.digits); }

// Half of a whole number below 2^64: exact in the extended format.
Extended Half(std::uint64_t twice) { return Extended(twice) / 2; }

TEST(EighteenSignificantDigits, RoundsExactlyTiesToEven) {
  struct Case {
    Extended value;
    const char* digits;
    int exponent;
  };
  const Case cases[] = {
      {0.01405,                    "140500000000000000", -1},  // the double lies below 0.01405
      {123456789012345.67,         "123456789012345672", 15},
      {Half(200000000000000001),   "100000000000000000", 18},  // a tie, kept even
      {Half(200000000000000003),   "100000000000000002", 18},  // a tie, rounded up to even
      {Half(1999999999999999999),  "100000000000000000", 19},  // carry into a 19th digit
      {1,                          "100000000000000000", 1},
      {0.1,                        "100000000000000006", 0},
      // Beyond the 128-bit path: the largest extended value, 1.18973...502E4932,
      // and the smallest subnormal, 3.64519...253E-4951.
      {FromBits({false, 0x7FFE, ~std::uint64_t{0}}), "118973149535723177", 4933},
      {FromBits({false, 0, 1}),                      "364519953188247460", -4950},
      {1e300,                      "100000000000000005", 301},  // the double nearest 1E300
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    const SignificantDigits s = EighteenSignificantDigits(c.value);
    EXPECT_EQ(DigitsOf(s), c.digits);
    EXPECT_EQ(s.exponent, c.exponent);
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
      {0.0,                 15, 9999, "",    0, false},
      {-0.0,                15, 9999, "",    0, false},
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
