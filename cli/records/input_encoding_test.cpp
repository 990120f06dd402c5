#include "records/input_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tpm::cli {
namespace {

struct Decoded {
  std::string text;
  std::string note;
};

Decoded Decode(std::string input, std::optional<Encoding> encoding = std::nullopt) {
  std::FILE* in = fmemopen(input.data(), input.size(), "rb");
  Decoded result;
  if (in == nullptr) {
    ADD_FAILURE() << "cannot open the input in memory";
    return result;
  }
  std::FILE* decoded = OpenDecoded(in, encoding, result.note);
  if (decoded == nullptr) {
    // The C library has no converter for the encoding (its character-set
    // modules are missing): a failure to report, not a stream to read.
    ADD_FAILURE() << "cannot open the decoder; the C library may lack its character-set modules";
    std::fclose(in);
    return result;
  }
  char buffer[1000];  // small reads, to cross the converter's blocks
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, decoded)) > 0;) result.text.append(buffer, n);
  std::fclose(decoded);
  std::fclose(in);
  return result;
}

TEST(InputEncoding, Utf8PassesUnchangedAcrossBlocks) {
  // "č" is two bytes; an odd start puts one across every block boundary.
  const std::string text = "x" + [] { std::string s; for (int i = 0; i < 100000; ++i) s += "č"; return s; }();
  const Decoded decoded = Decode(text);
  EXPECT_EQ(decoded.text, text);
  EXPECT_EQ(decoded.note, "");
}

TEST(InputEncoding, MalformedUtf8AfterTheFirstBlockBecomesReplacementCharacters) {
  const std::string start(70000, 'a');
  const Decoded decoded = Decode(start + "\xFF;1\xC3;\xE2\x82");
  EXPECT_EQ(decoded.text, start + "\uFFFD;1\uFFFD;\uFFFD\uFFFD");
  EXPECT_EQ(decoded.note, "");
}

TEST(InputEncoding, NotUtf8IsReadAsWindows1250WithANote) {
  const Decoded decoded = Decode("\x8A" "est\xE1 \xE8" "as;\x98\n");  // 0x98 is undefined in Windows-1250
  EXPECT_EQ(decoded.text, "Šestá čas;\uFFFD\n");
  EXPECT_EQ(decoded.note, "the input is not UTF-8; read as Windows-1250 (choose another with --encoding)");
  EXPECT_EQ(Decode("\xA9\xE8", Encoding::Iso8859_2).text, "Šč");
  EXPECT_EQ(Decode("\xA9\xE8", Encoding::Windows1250).text, "©č");
  EXPECT_EQ(Decode("\xA9\xE8", Encoding::Utf8).text, "\uFFFD\uFFFD");
}

TEST(InputEncoding, OptionNames) {
  EXPECT_EQ(ParseEncodingOption("UTF-8"), Encoding::Utf8);
  EXPECT_EQ(ParseEncodingOption("windows-1250"), Encoding::Windows1250);
  EXPECT_EQ(ParseEncodingOption("ISO-8859-2"), Encoding::Iso8859_2);
  EXPECT_EQ(ParseEncodingOption("latin1"), std::nullopt);
}

}  // namespace
}  // namespace tpm::cli

namespace tpm::cli {
namespace {

// The input in UTF-16 or UTF-32 of that byte order, code unit by code unit.
std::string Wide(std::u32string_view text, std::size_t unit, bool bigEndian) {
  std::string out;
  for (char32_t c : text) {
    std::u32string units;
    if (unit == 2 && c > 0xFFFF) {
      units = {0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF)};
    } else {
      units = {c};
    }
    for (char32_t u : units) {
      for (std::size_t i = 0; i < unit; ++i) {
        const std::size_t shift = 8 * (bigEndian ? unit - 1 - i : i);
        out += static_cast<char>((u >> shift) & 0xFF);
      }
    }
  }
  return out;
}

TEST(InputEncoding, AByteOrderMarkDecides) {
  // A UTF-8 mark: the rest is UTF-8 even with a stray byte, which the note
  // places; the mark overrides --encoding, and goes.
  Decoded decoded = Decode("\xEF\xBB\xBFSm\xC4\x9Bna\nLinka \xE8. 1\n");
  EXPECT_EQ(decoded.text, "Směna\nLinka \uFFFD. 1\n");
  EXPECT_EQ(decoded.note, "the input starts with a UTF-8 byte order mark, but line 2 holds bytes that are not UTF-8; "
                          "each is read as U+FFFD");
  decoded = Decode("\xEF\xBB\xBFSm\xC4\x9Bna\n", Encoding::Windows1250);
  EXPECT_EQ(decoded.text, "Směna\n");
  EXPECT_EQ(decoded.note, "the input starts with a UTF-8 byte order mark and is read as UTF-8, not as --encoding says");
  // UTF-16 and UTF-32 of either byte order, across blocks, with a character
  // beyond the first plane; a unit cut by the end of the input is U+FFFD.
  const std::u32string text = U"Směna;Tpcs\r\n" + std::u32string(40000, U'č') + U"\U0001F600\n";
  const std::string utf8 = "Směna;Tpcs\r\n" + [] { std::string s; for (int i = 0; i < 40000; ++i) s += "č"; return s; }() +
                           "\U0001F600\n";
  for (const std::size_t unit : {2, 4}) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::to_string(unit) + (bigEndian ? " big" : " little"));
      decoded = Decode(Wide(U"\uFEFF", unit, bigEndian) + Wide(text, unit, bigEndian));
      EXPECT_EQ(decoded.text, utf8);
      EXPECT_EQ(decoded.note, "");
    }
  }
  EXPECT_EQ(Decode(std::string("\xFF\xFE" "A\0B", 5)).text, "A\uFFFD");
}

TEST(InputEncoding, WideTextWithoutAMarkIsRefused) {
  std::string note;
  std::string input = Wide(U"Směna;Tpcs\n", 2, false);
  std::FILE* in = fmemopen(input.data(), input.size(), "rb");
  EXPECT_EQ(OpenDecoded(in, std::nullopt, note), nullptr);
  EXPECT_EQ(note, "the input is largely NUL bytes, as UTF-16 or UTF-32 without a byte order mark is; save it as UTF-8");
  std::fclose(in);
}

}  // namespace
}  // namespace tpm::cli
