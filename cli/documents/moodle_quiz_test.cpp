#include "documents/moodle_quiz.h"

#include <gtest/gtest.h>

#include "documents/worksheet.h"

namespace tpm::cli {
namespace {

TEST(MoodleQuiz, AnswersKeepTheDisplayedDigitsAndTheirTolerance) {
  struct Case {
    std::string_view text;
    std::optional<std::string> number;
    std::string tolerance;
  };
  const Case cases[] = {
      {"0,7778", "0.7778", "0.00005"},   {"25200", "25200", "0.5"},
      {" 122500", "122500", "0.5"},      {"  -3", "-3", "0.5"},
      {"-0,4000", "-0.4000", "0.00005"}, {"2,835483E7", "2.835483E7", "5"},
      {"1,5E-5", "1.5E-5", "0.0000005"},  {"1E10", "1E10", "5000000000"},
      {"NAN", std::nullopt, ""},         {"INF", std::nullopt, ""},
      {"-INF", std::nullopt, ""},        {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string> number = MoodleNumber(c.text, U',');
    EXPECT_EQ(number, c.number);
    if (number) {
      EXPECT_EQ(DisplayTolerance(*number), c.tolerance);
    }
  }
  EXPECT_EQ(MoodleNumber("0·5", U'·'), "0.5");  // a separator of more than one byte
}

TEST(MoodleQuiz, ClozeReservedCharactersAreEscaped) {
  EXPECT_EQ(ClozeText("Qh / (Tpcs × Wjm)"), "Qh \\/ (Tpcs × Wjm)");
  EXPECT_EQ(ClozeText("a}b#c~d\"e\\f"), "a\\}b\\#c\\~d\\\"e\\\\f");
  EXPECT_EQ(ClozeText("plain"), "plain");
}

TEST(Worksheet, TheCheckLinkStandsUnderTheSiteOrAlone) {
  EXPECT_EQ(CheckLink("", "1BS-TJD-MRA"), "kontrola.html?kod=1BS-TJD-MRA");
  EXPECT_EQ(CheckLink("https://x.cz/tpm", "1BS-TJD-MRA"), "https://x.cz/tpm/kontrola.html?kod=1BS-TJD-MRA");
  EXPECT_EQ(CheckLink("https://x.cz/tpm/", "1BS-TJD-MRA"), "https://x.cz/tpm/kontrola.html?kod=1BS-TJD-MRA");
}

}  // namespace
}  // namespace tpm::cli
