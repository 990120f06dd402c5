/*
 * Checks the conversion of number texts to extended values, in whole and by stage. Tables of
 * accepted and rejected texts drive StrToFloat from end to end; smaller cases call ScanNumberText
 * alone, or pass its syntax on to ValueOf. Where extended rounding or the sign of a zero matters,
 * results are compared bit for bit.
 */
#include "str_to_float.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "exceptions.h"
#include "powers_of_ten.h"
#include "testing/test_data.h"
#include "testing/test_support.h"

namespace tpm {
namespace {

using test::SameBits;

TEST(StrToFloat, AcceptsTheGrammarWithCommaSeparator) {
  for (const test::DataRow& row : test::ReadDataTable("str_to_float_accepted.tsv")) {
    const std::string& text = test::Field(row, "text");
    SCOPED_TRACE(text);
    // A decimal in the table passes through double, so a value that double cannot hold can only be
    // given as a quotient: "2/3" becomes 2 and 3 exactly, then one division in Extended.
    const Extended value = test::TableValue<Extended>(test::Field(row, "value"));
    EXPECT_TRUE(SameBits(StrToFloat(text, U','), value)) << static_cast<double>(StrToFloat(text, U','));
  }
}

TEST(StrToFloat, RejectsWithTheTextRepeatedUnchanged) {
  for (const test::DataRow& row : test::ReadDataTable("str_to_float_rejected.tsv")) {
    const std::string& text = test::Field(row, "text");
    SCOPED_TRACE("'" + text + "'");
    const NumberScan scan = ScanNumberText(text, U',');
    EXPECT_FALSE(scan.syntax.has_value());
    EXPECT_EQ(scan.stop, std::stoul(test::Field(row, "stop")));
    try {
      StrToFloat(text, U',');
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
    }
  }
}

TEST(StrToFloat, RejectsValuesBeyondTheExtendedRange) {
  // The first two overflow while being scaled, by 10^4999 and 10^4933, past the limit of about
  // 1.19E4932. The 5000 nines have no exponent and overflow earlier, while the digits are added
  // up.
  for (const std::string& text : {std::string("1E4999"), std::string("-1E4933"), std::string(5000, '9')}) {
    SCOPED_TRACE(text.substr(0, 12));
    EXPECT_TRUE(ScanNumberText(text, U',').syntax.has_value());  // the grammar holds
    EXPECT_THROW(StrToFloat(text, U','), EConvertError);
  }
}

TEST(StrToFloat, LargeExponentsStayInTheExtendedRange) {
  // N = 1000 scales by 10^8, then 10^480, then 10^512, each product rounded:
  // one unit in the last place above 1E1000 exactly rounded, 0x4CF8:...AC05.
  auto power = [](int k) { return FromBits(PowerOfTenBits(k)); };
  const Extended threeSteps = (power(8) * power(480)) * power(512);
  EXPECT_TRUE(SameBits(StrToFloat("1E1000", U','), threeSteps));
  EXPECT_TRUE(SameBits(threeSteps, FromBits({false, 0x4CF8, 0xF38DB1F9DD3DAC06})));
  // 1 / 10^16 / 10^384 happens to be 1E-400 exactly rounded.
  EXPECT_TRUE(SameBits(StrToFloat("1E-400", U','), FromBits({false, 0x3ACE, 0x95FE7E07C91EFAFA})));
}

// The second stage alone: the value of a syntax, an infinity when forming it
// overflows.
TEST(ValueOf, FormsTheValueOfTheParts) {
  struct Case {
    const char* text;
    Extended value;
  };
  // 2^64 - 1 has 20 digits, one too many for exactWhole. After 19 digits the integer
  // 1844674407370955161 is just above kExactLimit, so the last digit is added in Extended, where
  // ×10 and +5 still fit 64 bits.
  const Case cases[] = {
      {"12,5",                    12.5},
      {"-0",                      -0.0},
      {"18446744073709551615",    Extended(18446744073709551615ULL)},  // 2^64 - 1: still exact
      // 21 digits: the first 20 are exact, then times ten and plus one, each rounded.
      {"123456789012345678901",   Extended(12345678901234567890ULL) * 10 + 1},
      {"1E4999",                  std::numeric_limits<Extended>::infinity()},
      {"-1E4933",                 -std::numeric_limits<Extended>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NumberScan scan = ScanNumberText(c.text, U',');
    ASSERT_TRUE(scan.syntax.has_value());
    EXPECT_TRUE(SameBits(ValueOf(*scan.syntax), c.value)) << static_cast<double>(ValueOf(*scan.syntax));
  }
}

TEST(ScanNumberText, SplitsTheNumberIntoItsParts) {
  // The digit parts are views into the text, so it must outlive the scan; a literal does.
  const NumberScan scan = ScanNumberText("  -012,50e-7  ", U',');
  ASSERT_TRUE(scan.syntax.has_value());
  EXPECT_TRUE(scan.syntax->negative);
  EXPECT_EQ(scan.syntax->integerDigits, "012");
  EXPECT_EQ(scan.syntax->fractionDigits, "50");
  EXPECT_EQ(scan.syntax->exponent, -7);
  EXPECT_EQ(scan.stop, 14u);
}

TEST(ScanNumberText, ExponentReadingStopsAtFiveHundred) {
  struct Case {
    const char* text;
    int exponent;
  };
  // In "1E4999" the magnitude is 499 after three digits, still under 500, so a fourth is taken.
  // The leading zero in "1E-0499" leaves the magnitude at 0, so three more digits follow it.
  const Case cases[] = {{"1E499", 499}, {"1E4999", 4999}, {"1E500", 500}, {"1E-0499", -499}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NumberScan scan = ScanNumberText(c.text, U',');
    ASSERT_TRUE(scan.syntax.has_value());
    EXPECT_EQ(scan.syntax->exponent, c.exponent);
  }
}

TEST(StrToFloat, FollowsTheSeparatorItIsGiven) {
  EXPECT_EQ(StrToFloat("12.5", U'.'), 12.5);
  EXPECT_THROW(StrToFloat("12,5", U'.'), EConvertError);
  const char32_t arabic = U'\u066B';  // two bytes in UTF-8
  EXPECT_EQ(StrToFloat("12\u066B5", arabic), 12.5);
  EXPECT_EQ(StrToFloat("\u066B25", arabic), 0.25);
  EXPECT_THROW(StrToFloat("12.5", arabic), EConvertError);
  // One byte is left where the separator needs two, so Take refuses it and the scan stops short of
  // the end.
  EXPECT_THROW(StrToFloat("12\xD9", arabic), EConvertError);  // half a separator
}

TEST(StrToFloat, LongTextsFinish) {
  const std::string millionZeros(1'000'000, '0');
  // Leading zeros count towards the 19 digits, so exactWhole is empty and the digits are summed
  // again from the views, the integer staying 0.
  EXPECT_EQ(StrToFloat(millionZeros, U','), 0.0);
  EXPECT_EQ(StrToFloat(millionZeros + "1,5", U','), 1.5);
  EXPECT_THROW(StrToFloat("1" + millionZeros, U','), EConvertError);  // the whole number overflows
  // A million fraction digits need a divisor beyond the extended range.
  EXPECT_THROW(StrToFloat("0," + millionZeros + "1", U','), EConvertError);
}

}  // namespace
}  // namespace tpm
