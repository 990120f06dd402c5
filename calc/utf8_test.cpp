/*
 * Checks the UTF-8 encoder and decoder against literal byte sequences. The encoder appends several
 * code points to one string; the decoder runs through a table in which a malformed row expects no
 * code point and a length of one byte.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tpm {
namespace {

TEST(AppendUtf8, EncodesEveryLength) {
  std::string text;
  // The five code points take 1, 2, 2, 4 and 3 bytes: the surrogate U+D800 is written as U+FFFD,
  // so it also stands for the three-byte form.
  for (char32_t c : {U',', U'\u00B7', U'\u066B', U'\U0001F600', char32_t{0xD800}}) AppendUtf8(text, c);
  EXPECT_EQ(text, ",\u00B7\u066B\U0001F600\uFFFD");
}

TEST(DecodeUtf8, ReadsOneCharacterOrOneMalformedByte) {
  struct Case {
    std::string_view text;
    std::optional<char32_t> codePoint;
    std::size_t length;
  };
  const Case cases[] = {
      {",rest",              U',',          1},
      {"\xC3\xADx",          U'\u00ED',     2},
      {"\xD9\xAB",           U'\u066B',     2},
      {"\xEF\xBF\xBD",       U'\uFFFD',     3},  // a real U+FFFD is no malformed byte
      {"\xF0\x9F\x98\x80",   U'\U0001F600', 4},
      {"\x80",               std::nullopt,  1},  // stray continuation byte
      {"\xC3",               std::nullopt,  1},  // cut short
      {"\xC3x",              std::nullopt,  1},  // no continuation
      {"\xC0\xAF",           std::nullopt,  1},  // overlong "/"
      {"\xED\xA0\x80",       std::nullopt,  1},  // surrogate U+D800
      {"\xF4\x90\x80\x80",   std::nullopt,  1},  // beyond U+10FFFF
      {"\xFF",               std::nullopt,  1},
  };
  for (const Case& c : cases) {
    // Names the failing row by its bytes, since the rows share one pair of checks.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    const Utf8Character character = DecodeUtf8(c.text);
    EXPECT_EQ(character.codePoint, c.codePoint);
    EXPECT_EQ(character.length, c.length);
  }
}

}  // namespace
}  // namespace tpm
