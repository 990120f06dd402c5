/*
 * Exercises the three option parsers with accepted and refused texts; SCOPED_TRACE names the text
 * at fault when a case in a loop fails.
 */
#include "options/value_syntax.h"

#include <gtest/gtest.h>

namespace tpm::cli {
namespace {

TEST(ParseSeparatorOption, TakesExactlyOneCharacterOutsideTheGrammar) {
  EXPECT_EQ(ParseSeparatorOption(","), U',');
  EXPECT_EQ(ParseSeparatorOption("."), U'.');
  EXPECT_EQ(ParseSeparatorOption("\u066B"), U'\u066B');
  EXPECT_EQ(ParseSeparatorOption("\u00B7"), U'\u00B7');
  // The byte strings are a cut-off sequence, an overlong form of the comma (C0 AC would decode to
  // 2C) and an encoded surrogate, so a lax decoder fails here. The last entry joins two separators
  // that are fine alone.
  for (const char* bad : {"", ",,", "5", "+", "-", "e", "E", " ", "\t", "\xC3", "\xC0\xAC", "\xED\xA0\x80", ",\u066B"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseSeparatorOption(bad).has_value());
  }
}

TEST(ParseDelimiterOption, TakesOneAsciiCharacter) {
  EXPECT_EQ(ParseDelimiterOption(";"), ';');
  EXPECT_EQ(ParseDelimiterOption("\t"), '\t');
  // C3 A1 is one character but two bytes, so the length test refuses it.
  for (const char* bad : {"", ";;", "\"", "\n", "\r", "\xC3\xA1", "0", "7", "+", "-", "E", "e"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseDelimiterOption(bad).has_value());
  }
}

TEST(ParseWholeNumber, TakesDecimalDigitsUpToTheLimit) {
  struct Case {
    const char* text;
    unsigned long long max;
    std::optional<unsigned long long> value;
  };
  // The 20-digit rows stand on either side of the 64-bit limit: the first equals its max and
  // passes, the second can be caught only by the range error.
  const Case cases[] = {
      {"0",                    4,    0},
      {"4",                    4,    4},
      {"5",                    4,    std::nullopt},  // above the limit
      {"007",                  10,   7},
      {"18446744073709551615", ~0ULL, ~0ULL},
      {"18446744073709551616", ~0ULL, std::nullopt},  // beyond 64 bits
      {"",                     4,    std::nullopt},
      {"+1",                   4,    std::nullopt},
      {"-1",                   4,    std::nullopt},
      {" 1",                   4,    std::nullopt},
      {"1 ",                   4,    std::nullopt},
      {"0x1",                  4,    std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseWholeNumber(c.text, c.max), c.value);
  }
}

}  // namespace
}  // namespace tpm::cli
