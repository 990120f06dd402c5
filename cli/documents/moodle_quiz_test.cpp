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

TEST(Worksheet, TheCheckLinkStandsUnderTheSiteOrAlone) {
  EXPECT_EQ(CheckLink("", "1BS-TJD-MRA"), "kontrola.html?kod=1BS-TJD-MRA");
  EXPECT_EQ(CheckLink("https://x.cz/tpm", "1BS-TJD-MRA"), "https://x.cz/tpm/kontrola.html?kod=1BS-TJD-MRA");
  EXPECT_EQ(CheckLink("https://x.cz/tpm/", "1BS-TJD-MRA"), "https://x.cz/tpm/kontrola.html?kod=1BS-TJD-MRA");
}

}  // namespace
}  // namespace tpm::cli
