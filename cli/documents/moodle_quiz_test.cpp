#include "documents/moodle_quiz.h"

#include <gtest/gtest.h>

#include "documents/worksheet.h"

namespace tpm::cli {
namespace {

TEST(MoodleQuiz, AnswersAreTheShortestDecimalsOfTheirDoubles) {
  struct Case {
    double value;
    std::string_view text;
  };
  const Case cases[] = {
      {0.7778, "0.7778"},  {25200, "25200"},       {0.00005, "0.00005"},   {-3, "-3"},
      {0, "0"},            {1E300, "1E300"},       {1.5E-25, "1.5E-25"},   {2.0 / 3, "0.6666666666666666"},
      {122500.5, "122500.5"}, {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MoodleDecimal(c.value), c.text);
  }
}

TEST(MoodleQuiz, OnlyTheEscapesMoodleReadsAreWritten) {
  // Moodle's Cloze reader turns "\}", "\#" and "\~" back into the character
  // and leaves every other backslash standing.
  EXPECT_EQ(ClozeText("Qh / (Tpcs × Wjm)"), "Qh / (Tpcs × Wjm)");
  EXPECT_EQ(ClozeText("a}b#c~d\"e"), "a\\}b\\#c\\~d\"e");
  EXPECT_EQ(ClozeText("C:\\TPM"), "C:&#92;TPM");
}

// What a teacher gives for --site, the folder or the check page's own
// address: the link is the same; anything else is refused.
TEST(Worksheet, TheCheckLinkStandsUnderTheSiteWhateverAddressIsGiven) {
  struct Case {
    std::string address;
    std::optional<std::string> site;
  };
  const Case cases[] = {
      {"https://x.cz/tpm", "https://x.cz/tpm/"},
      {"https://x.cz/tpm/", "https://x.cz/tpm/"},
      {"https://x.cz/tpm/kontrola.html", "https://x.cz/tpm/"},
      {"https://x.cz", "https://x.cz/"},
      {"http://127.0.0.1:8080/site/", "http://127.0.0.1:8080/site/"},
      {"https://x.cz/~ucitel/tpm%20web/", "https://x.cz/~ucitel/tpm%20web/"},
      {"https://", std::nullopt},
      {"https:///tpm/", std::nullopt},
      {"https://x.cz/tpm/?a=1", std::nullopt},
      {"https://x.cz/tpm/#kontrola", std::nullopt},
      {"https://x.cz/tp m/", std::nullopt},
      {"https://x.cz/tpm/\n", std::nullopt},
      {"https://x.cz/\"onload=\"", std::nullopt},
      {"https://x.cz:80a/", std::nullopt},
      {"https://x.cz/škola/", std::nullopt},
      {"ftp://x.cz/", std::nullopt},
      {"kontrola.html", std::nullopt},
      {"example.edu/tpm/", std::nullopt},
      // The longest site whose links a QR code of the worksheet holds, and one character more.
      {"https://x.cz/" + std::string(kMaxCheckLinkBytes - kCheckLinkTailBytes - 14, 'a') + "/",
       "https://x.cz/" + std::string(kMaxCheckLinkBytes - kCheckLinkTailBytes - 14, 'a') + "/"},
      {"https://x.cz/" + std::string(kMaxCheckLinkBytes - kCheckLinkTailBytes - 13, 'a') + "/", std::nullopt},
      {"https://x.cz/" + std::string(2924, 'a'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(CheckSite(c.address), c.site);
  }
  EXPECT_EQ(CheckLink("https://x.cz/tpm/", "23F-7A9-PKK"), "https://x.cz/tpm/kontrola.html?kod=23F-7A9-PKK");
}

}  // namespace
}  // namespace tpm::cli
