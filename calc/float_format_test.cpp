#include "float_format.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "testing/test_data.h"

namespace tpm {
namespace {

// A row's input, exactly, for the trace of a failing row.
std::string Traced(long double value) {
  std::ostringstream text;
  text << std::setprecision(21) << value;
  return text.str();
}

TEST(FloatToStr, WritesTheGeneralForm) {
  for (const test::DataRow& row : test::ReadDataTable("float_to_str.tsv")) {
    const double value = test::TableValue<double>(test::Field(row, "value"));
    SCOPED_TRACE(Traced(value));
    EXPECT_EQ(FloatToStr(value, U','), test::Field(row, "text"));
  }
}

// The columns are the forms as the web page's API names them ("4.4" for "%4.4f").
TEST(Format, WritesTheFixedForms) {
  for (const test::DataRow& row : test::ReadDataTable("format_fixed.tsv")) {
    const double value = test::TableValue<double>(test::Field(row, "value"));
    SCOPED_TRACE(Traced(value));
    EXPECT_EQ(Format(kFixed4_4, value, U','), test::Field(row, "4.4"));
    EXPECT_EQ(Format(kFixed4_0, value, U','), test::Field(row, "4.0"));
    EXPECT_EQ(Format(kFixed7_0, value, U','), test::Field(row, "7.0"));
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

}  // namespace
}  // namespace tpm
