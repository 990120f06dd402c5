/*
 * Tests the two option parsers with accepted texts, then with a loop of refused ones, whose trace
 * names the failing text.
 */
#include "separator_option.h"

#include <gtest/gtest.h>

namespace tpm::cli {
namespace {

TEST(ParseSeparatorOption, TakesExactlyOneCharacterOutsideTheGrammar) {
  EXPECT_EQ(ParseSeparatorOption(","), U',');
  EXPECT_EQ(ParseSeparatorOption("."), U'.');
  EXPECT_EQ(ParseSeparatorOption("\u066B"), U'\u066B');
  EXPECT_EQ(ParseSeparatorOption("\u00B7"), U'\u00B7');
  // "\xC0\xAC" is an overlong comma: it decodes to 0x2C, but re-encoding gives one byte, not two.
  // "\xED\xA0\x80" would decode to the surrogate 0xD800.
  for (const char* bad : {"", ",,", "5", "+", "-", "e", "E", " ", "\t", "\xC3", "\xC0\xAC", "\xED\xA0\x80", ",\u066B"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseSeparatorOption(bad).has_value());
  }
}

TEST(ParseDelimiterOption, TakesOneAsciiCharacter) {
  EXPECT_EQ(ParseDelimiterOption(";"), ';');
  EXPECT_EQ(ParseDelimiterOption("\t"), '\t');
  for (const char* bad : {"", ";;", "\"", "\n", "\r", "\xC3\xA1", "0", "7", "+", "-", "E", "e"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseDelimiterOption(bad).has_value());
  }
}

}  // namespace
}  // namespace tpm::cli
