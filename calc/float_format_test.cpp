#include "float_format.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "decimal_separator.h"
#include "test_support.h"

namespace tpm {
namespace {

using test::SeparatorScope;

// A row's input, exactly, for the trace of a failing row.
std::string Traced(long double value) {
  std::ostringstream text;
  text << std::setprecision(21) << value;
  return text.str();
}

TEST(FloatToStr, WritesTheGeneralForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0,                 "0"},
      {-0.0,                "0"},
      {25200,               "25200"},
      {-1,                  "-1"},
      {3300.25,             "3300,25"},
      {0.1,                 "0,1"},
      {2.0 / 3,             "0,666666666666667"},
      {22200.0 / 7,         "3171,42857142857"},
      {0.0001,              "0,0001"},               // E = -3: still plain
      {0.0001234,           "0,0001234"},
      {0.00009,             "9E-5"},                 // E = -4: scientific
      {0.00001234,          "1,234E-5"},
      {999999999999999,     "999999999999999"},
      {999999999999999.5,   "1E15"},                 // rounds to 10^15 = 10^P
      {1234567890123456,    "1,23456789012346E15"},
      {1E20,                "1E20"},
      {-1.5E-10,            "-1,5E-10"},
      {1E100,               "1E100"},
      {120,                 "120"},                  // integer part completed with zeros
      {1.7976931348623157E308, "1,79769313486232E308"},
      {4.9406564584124654E-324, "4,94065645841247E-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Traced(c.value));
    EXPECT_EQ(FloatToStr(c.value, U','), c.text);
  }
}

TEST(Format, WritesTheFixedForms) {
  struct Case {
    double value;
    const char* f44;  // "%4.4f"
    const char* f40;  // "%4.0f"
    const char* f70;  // "%7.0f"
  };
  const Case cases[] = {
      {0.0,                 "0,0000",      "   0",   "      0"},
      {-0.0,                "0,0000",      "   0",   "      0"},
      {0.875,               "0,8750",      "   1",   "      1"},
      {10000.0 / 22200,     "0,4505",      "   0",   "      0"},
      {0.5,                 "0,5000",      "   1",   "      1"},   // halves away from zero
      {2.5,                 "2,5000",      "   3",   "      3"},
      {-0.5,                "-0,5000",     "  -1",   "     -1"},
      {-2.5,                "-2,5000",     "  -3",   "     -3"},
      {-0.4,                "-0,4000",     "   0",   "      0"},   // no "-0"
      {0.01405,             "0,0141",      "   0",   "      0"},   // just below the half, 18 digits say half
      {-0.00004,            "0,0000",      "   0",   "      0"},
      {5,                   "5,0000",      "   5",   "      5"},
      {-20,                 "-20,0000",    " -20",   "    -20"},
      {1262.5,              "1262,5000",   "1263",   "   1263"},
      {12345,               "12345,0000",  "12345",  "  12345"},   // longer than w: not cut
      {122500,              "122500,0000", "122500", " 122500"},
      {123456789012345.67,  "123456789012345,6720", "123456789012346", "123456789012346"},
      {1E20,                "1E20",        "1E20",   "   1E20"},    // 10^18 and more: general form
      {0.99995,             "1,0000",      "   1",   "      1"},   // a carry through all nines
      {9.99995,             "10,0000",     "  10",   "     10"},   // a carry into a new integer digit
      {1E-20,               "0,0000",      "   0",   "      0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Traced(c.value));
    EXPECT_EQ(Format(kFixed4_4, c.value, U','), c.f44);
    EXPECT_EQ(Format(kFixed4_0, c.value, U','), c.f40);
    EXPECT_EQ(Format(kFixed7_0, c.value, U','), c.f70);
  }
}

TEST(Format, FixedFormAtTheEdgeOfEighteenDigits) {
  // 10^18 - 1 is below 10^18 and keeps the fixed form; 10^18 leaves it.
  EXPECT_EQ(Format(kFixed4_0, Extended(999999999999999999ULL), U','), "999999999999999999");
  EXPECT_EQ(Format(kFixed4_0, Extended(1000000000000000000ULL), U','), "1E18");
  EXPECT_EQ(Format(kFixed4_4, Extended(123456789012345678ULL), U','), "123456789012345678,0000");
}

TEST(Format, WidthCountsCharactersNotBytes) {
  EXPECT_EQ(Format(FixedForm{7, 1}, 2.5, U'\u066B'), "    2\u066B5");  // 5 characters in 6 bytes
  EXPECT_EQ(FloatToStr(3300.25, U'\u066B'), "3300\u066B25");
}

TEST(Format, AnyWidthAndNumberOfDecimals) {
  EXPECT_EQ(Format(FixedForm{0, 2}, 1.0, U'.'), "1.00");
  EXPECT_EQ(Format(FixedForm{10, 1}, -0.25, U','), "      -0,3");
}

TEST(Display, WritesAnIndicatorInItsForm) {
  EXPECT_EQ(Display(GeneralForm{}, 3300.25, U','), "3300,25");
  EXPECT_EQ(Display(kFixed7_0, 122500, U','), " 122500");
}

// The forms without a separator argument read the process's DecimalSeparator
// at each call.
TEST(DecimalSeparatorWrappers, ReadTheProcessSeparatorAtEachCall) {
  {
    SeparatorScope comma(U',');
    EXPECT_EQ(FloatToStr(3300.25), "3300,25");
    EXPECT_EQ(Format(kFixed4_4, 0.875), "0,8750");
  }
  SeparatorScope point(U'.');
  EXPECT_EQ(FloatToStr(3300.25), "3300.25");
  EXPECT_EQ(Format(kFixed4_4, 0.875), "0.8750");
}

}  // namespace
}  // namespace tpm
