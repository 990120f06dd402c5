#include "texts/json_text.h"

#include <gtest/gtest.h>

namespace tpm::cli {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndControlCharactersOnly) {
  struct Case {
    std::string_view text;
    std::string_view json;
  };
  const Case cases[] = {
      {"Tpcs", R"("Tpcs")"},
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {std::string_view("\0\n\x1f", 3), R"("\u0000\u000a\u001f")"},
      {"\x7f/", "\"\x7f/\""},                  // DEL and the slash need no escape
      {"Výpočet – 12,5 Kč", R"("Výpočet – 12,5 Kč")"},  // UTF-8 as it stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(JsonString(c.text), c.json);
  }
}

}  // namespace
}  // namespace tpm::cli
