/*
 * Pins down how a typed submission is read: texts that have to give the code and eleven results,
 * texts that have to be refused with an exact reason, and a round trip through SubmissionLine. The
 * tests share one code and its eleven result texts, so the two constants have to change together.
 * Results are compared as texts, not as numbers, so the decimal mark and the trailing zeros count
 * too.
 */
#include "grading/submission.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace tpm::cli {
namespace {

// Adéla Nováková's variant of the class list studenti.csv, seed 7, and its results.
constexpr std::string_view kCode = "1MA-5PW-E05";
// In the order of Indicator, because the round trip below casts a position in this list to the
// enum.
const std::vector<std::string> kRight = {"39180",  "29580",  "0,2804", "8025",   "103523", "0,9069",
                                         "0,7550", "0,8550", "0,9675", "0,5664", "0,6245"};

std::vector<std::string> Results(const Submission& submission) {
  return {submission.results.begin(), submission.results.end()};
}

TEST(ReadSubmission, ReadsTheCodeAndElevenResultsFromWhatStudentsSendAndMoodleFlattens) {
  struct Case {
    std::string_view what;
    std::string text;
    // Given for each case because the reader keeps what was typed: "0.2804" keeps its point, and
    // "90,69 %" is not turned into "0,9069".
    std::vector<std::string> results;
  };
  const std::vector<Case> cases = {
      {"the line the check page gives, as the worksheet shows it",
       "1MA-5PW-E05; 39180; 29580; 0,2804; 8025; 103523; 0,9069; 0,7550; 0,8550; 0,9675; 0,5664; 0,6245   ", kRight},
      {"a spreadsheet row pasted: table cells as runs of six spaces",
       "                  1MA-5PW-E05      39180      29580      0,2804      8025      103523      0,9069      0,7550"
       "      0,8550      0,9675      0,5664      0,6245                  ",
       kRight},
      {"a line each, labelled, paragraph ends as nine spaces",
       "1MA-5PW-E05         Tpč = 39180         Top = 29580         Vs = 0,2804         Qc = 8025         Hc = 103523"
       "         Kč = 0,9069         Kpč = 0,7550         Kv = 0,8550         Kq = 0,9675         OEE = 0,5664"
       "         TEEP = 0,6245   ",
       kRight},
      {"a greeting before whose <br> vanished, a signature after",
       "Dobrý den,posílám výsledky:         1MA-5PW-E05; 39180; 29580; 0,2804; 8025; 103523; 0,9069; 0,7550; 0,8550;"
       " 0,9675; 0,5664; 0,6245         S pozdravem Adéla",
       kRight},
      {"a note with numbers after the results",
       "1MA-5PW-E05; 39180; 29580; 0,2804; 8025; 103523; 0,9069; 0,7550; 0,8550; 0,9675; 0,5664; 0,6245         "
       "(Vs v ks/h & OEE < 85 %)   ",
       kRight},
      {"lower case, commas between results and as decimal marks, a trailing comma",
       "1ma-5pw-e05, 39180, 29580, 0,2804, 8025, 103523, 0,9069, 0,7550, 0,8550, 0,9675, 0,5664, 0,6245,   ", kRight},
      {"odd spacing, U+00A0 for typed double spaces",
       "1MA-5PW-E05 ;39180 ;\u00a0 29580;0,2804 ; 8025;103523; 0,9069;0,7550;0,8550;0,9675;0,5664;0,6245\u00a0 \u00a0  ",
       kRight},
      {"thousands split by spaces, units and per cent",
       "1MA-5PW-E05; 39 180 s; 29 580 s; 0,2804 kus/s; 8 025 ks; 103 523 Kč; 90,69 %; 0,7550; 0,8550; 0,9675; "
       "0,5664; 0,6245",
       {"39180", "29580", "0,2804", "8025", "103523", "90,69 %", "0,7550", "0,8550", "0,9675", "0,5664", "0,6245"}},
      {"commas between results without spaces, points as decimal marks",
       "1MA-5PW-E05,39180,29580,0.2804,8025,103523,0.9069,0.7550,0.8550,0.9675,0.5664,0.6245",
       {"39180", "29580", "0.2804", "8025", "103523", "0.9069", "0.7550", "0.8550", "0.9675", "0.5664", "0.6245"}},
      {"the code typed with spaces and O for 0",
       "1MA 5PW EO5 39180 29580 0,2804 8025 103523 0,9069 0,7550 0,8550 0,9675 0,5664 0,6245", kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadSubmission(c.text);
    // ASSERT rather than EXPECT, as std::get below throws on the other alternative. It ends the
    // whole test, so the cases after a failing one do not run. The message is built only on
    // failure, when the UnreadableSubmission is there to get.
    ASSERT_TRUE(std::holds_alternative<Submission>(read)) << WhyUnreadable(Language::English, std::get<UnreadableSubmission>(read));
    const Submission& submission = std::get<Submission>(read);
    // Compared through the variant, not the typed code, so "1ma-5pw-e05" and "1MA 5PW EO5" have to
    // come to the same code text.
    EXPECT_EQ(CodeText(submission.variant), kCode);
    EXPECT_EQ(Results(submission), c.results);
  }
}

TEST(ReadSubmission, SaysWhyNot) {
  using Why = UnreadableSubmission::Why;
  struct Case {
    std::string_view text;
    // Compared in all three fields: NoCode has to leave the code empty and the count 0,
    // CodeMistyped has to hold the text as typed, and ResultCount the code together with the
    // count.
    UnreadableSubmission expected;
  };
  const Case cases[] = {
      {"39180; 29580; 0,2804", {Why::NoCode, "", 0}},
      {"Dobrý den, výsledky pošlu zítra.", {Why::NoCode, "", 0}},
      {"1MA-5PW-E06; 39180", {Why::CodeMistyped, "1MA-5PW-E06", 0}},
      {"1MA-5PW-E05; 39180; 29580", {Why::ResultCount, "1MA-5PW-E05", 2}},
      // Shift+Enter between results: Moodle's worksheet drops the <br> and joins them.
      {"1MA-5PW-E05 3918029580 0,2804 8025 103523 0,9069 0,7550 0,8550 0,9675 0,5664 0,6245",
       {Why::ResultCount, "1MA-5PW-E05", 10}},
      {"1MA-5PW-E05; 39180; 29580; 0,2804; 8025; 103523; 0,9069; 0,7550; 0,8550; 0,9675; 0,5664; 0,6245; 1",
       {Why::ResultCount, "1MA-5PW-E05", 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = ReadSubmission(c.text);
    ASSERT_TRUE(std::holds_alternative<UnreadableSubmission>(read));
    EXPECT_EQ(std::get<UnreadableSubmission>(read), c.expected);
  }
  // Only the start is pinned, with the count 10 put in; the wording inside the bracket is free to
  // change.
  EXPECT_TRUE(WhyUnreadable(Language::Czech, {Why::ResultCount, "1MA-5PW-E05", 10})
                  .starts_with("za kódem varianty je čísel 10, ne 11 ("));
}

TEST(SubmissionLine, IsReadBack) {
  EnumArray<Indicator, std::string_view> results;
  // The views point into kRight, which outlives them. Casting i needs kRight to have no more
  // entries than Indicator has values.
  for (std::size_t i = 0; i < kRight.size(); ++i) results[static_cast<Indicator>(i)] = kRight[i];
  // A leading blank that SubmissionLine has to drop: the expected line has a single blank before
  // 103523, the one after the semicolon.
  results[Indicator::NetProductionValue] = " 103523";
  const std::string line = SubmissionLine(kCode, results);
  EXPECT_EQ(line, "1MA-5PW-E05; 39180; 29580; 0,2804; 8025; 103523; 0,9069; 0,7550; 0,8550; 0,9675; 0,5664; 0,6245");
  const auto read = ReadSubmission(line);
  ASSERT_TRUE(std::holds_alternative<Submission>(read));
  EXPECT_EQ(Results(std::get<Submission>(read)), kRight);
}

}  // namespace
}  // namespace tpm::cli
