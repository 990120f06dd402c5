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
