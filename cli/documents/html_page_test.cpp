/*
 * Checks the text escaping and the page head that the HTML documents are built from, comparing
 * whole output strings, so a change of a single byte in either fails here.
 */
#include "documents/html_page.h"

#include <gtest/gtest.h>

namespace tpm::cli {
namespace {

TEST(HtmlText, LeavesNoMarkupAndNothingXmlForbids) {
  struct Case {
    std::string text;
    std::string html;
  };
  // The NUL case passes its length, 3, because a string built from the bare literal would end
  // after "a". Each byte of malformed input gives its own U+FFFD: three for the encoded surrogate,
  // but one for U+FFFF, whose three bytes are well formed. U+2065 and U+206A lie just outside the
  // bracketed range U+2066 to U+2069 and pass unchanged.
  const Case cases[] = {
      {"12,5",                    "12,5"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a\"b'c&d",                "a&quot;b&#39;c&amp;d"},
      {"]]>",                     "]]&gt;"},
      {std::string("a\0b", 3),    "a\u2400b"},        // NUL shown as its control picture
      {"\t1\r\n",                 "\u24091\u240D\u240A"},
      {"\x7F",                    "\u2421"},
      {"\xC2\x85",                "\uFFFD"},          // a C1 control
      {"\xFF\xC3",                "\uFFFD\uFFFD"},    // malformed UTF-8
      {"\xED\xA0\x80",            "\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xEF\xBF\xBF",            "\uFFFD"},          // U+FFFF
      {"Kč ٫ 😀",                 "Kč ٫ 😀"},
      {"\u202E5,0",              "[U+202E]5,0"},     // bidirectional controls shown, not obeyed
      {"\u202A\u202Da\u2066\u2069", "[U+202A][U+202D]a[U+2066][U+2069]"},
      {"\u200F\u2065\u206A",     "\u200F\u2065\u206A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HtmlText(c.text), c.html);
  }
  // The second argument is written as a numeric reference on top of the usual escapes; a backslash
  // stays as it is unless it is that character, as in the next check.
  EXPECT_EQ(HtmlTextReferencing("a{b<\\", '{'), "a&#123;b&lt;\\");
  EXPECT_EQ(HtmlTextReferencing("C:\\TPM\\\"", '\\'), "C:&#92;TPM&#92;&quot;");
}

TEST(PageHead, NamesTheHouseStyleAndEscapesTheTitle) {
  std::string head;
  AppendPageHead(head, "A & B", "h1 { color: $accent; font-family: $mono; }\np { width: $5; }\n");
  EXPECT_EQ(head,
            "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"cs\" xml:lang=\"cs\">\n<head>\n"
            "<meta charset=\"UTF-8\"/>\n<title>A &amp; B</title>\n<style>\n"
            "h1 { color: #00605f; font-family: \"FreeMono\", \"DejaVu Sans Mono\", monospace; }\n"
            "p { width: $5; }\n"  // not a name: kept
            "</style>\n</head>\n<body>\n");
}

}  // namespace
}  // namespace tpm::cli
