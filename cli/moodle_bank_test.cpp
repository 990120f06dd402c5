// The Moodle bank of a class, read back as Moodle's Cloze reader reads it
// (testing/moodle_cloze_reader.py) and graded as Moodle grades a NUMERICAL
// answer, beside the check page's marks of the same texts: the key, the
// careful student who computes from the shown results, and every known
// slip, for every variant of a class.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calc/answer_rule.h"
#include "calc/float_format.h"
#include "calc/shift_evaluation.h"
#include "documents/answer_check.h"
#include "documents/refusal_text.h"
#include "variants/shift_generator.h"
#include "variants/variant_code.h"
#include "records/testing/split_record.h"
#include "testing/shell_run.h"

namespace {

using tpm::test::ProgramRun;
using namespace tpm;
using namespace tpm::cli;

// The reader's output has one item per line, with its parts separated by tabs.
std::vector<std::string> Fields(const std::string& line) { return tpm::test::SplitOn(line, '\t'); }

// One answer of a subquestion. Value and tolerance stay 0 when the reader prints "-" for the
// tolerance, as there is then no interval to compare with.
struct MoodleAnswer {
  double fraction = 0;
  std::string answer;  // "*" for the catch-all
  double value = 0;
  double tolerance = 0;
  std::string feedback;
};

// The answers keep the order of the bank, which matters because grading takes the first that fits.
struct SubQuestion {
  std::string type;
  std::vector<MoodleAnswer> answers;
};

// One student's question; its idnumber is the variant code from which the test draws the same
// shift again.
struct Question {
  std::string idnumber;
  std::string name;
  std::string text;
  std::vector<SubQuestion> subs;
};

struct Bank {
  std::string category;
  std::vector<Question> questions;
};

// The first field names the kind of line: C the category, Q a question, T its text, S a
// subquestion, A an answer. Each line belongs to the latest one above it, so a Q must precede its
// T and S lines, and an S its A lines.
Bank ReadBack(const std::string& path) {
  const ProgramRun run = tpm::test::Shell("python3 " TPM_CLI_TESTING_DIR "/moodle_cloze_reader.py " + path);
  EXPECT_EQ(run.status, 0) << run.output;
  Bank bank;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "C") bank.category = f[1];
    if (f[0] == "Q") bank.questions.push_back({f[1], f[2], {}, {}});
    if (f[0] == "T") bank.questions.back().text = f[1];
    if (f[0] == "S") bank.questions.back().subs.push_back({f[1], {}});
    if (f[0] == "A") {
      MoodleAnswer answer{std::strtod(f[1].c_str(), nullptr), f[2], 0, 0, f[4]};
      if (f[3] != "-") {
        answer.value = std::strtod(f[2].c_str(), nullptr);
        answer.tolerance = std::strtod(f[3].c_str(), nullptr);
      }
      bank.questions.back().subs.back().answers.push_back(answer);
    }
  }
  return bank;
}

// A student's text as a Czech Moodle reads it (decimal comma, digit
// groups with spaces), then the first answer whose interval holds it.
const MoodleAnswer* Graded(const SubQuestion& sub, std::string typed) {
  // "1 234,5" becomes "1234.5", which strtod can read.
  std::erase(typed, ' ');
  for (char& c : typed) c = c == ',' ? '.' : c;
  const double value = std::strtod(typed.c_str(), nullptr);
  for (const MoodleAnswer& answer : sub.answers) {
    // The catch-all accepts any text, so answers listed after it would never be reached.
    if (answer.answer == "*") return &answer;
    // Widens the interval a little so that a value on its edge is not lost to binary rounding: for
    // 28800 by 2.88E-10, for values up to 1 by 1E-14.
    const double tolerance = answer.tolerance + 1E-14 * std::max(1.0, std::fabs(answer.value));
    if (answer.value - tolerance <= value && value <= answer.value + tolerance) return &answer;
  }
  return nullptr;
}

// Removes leading spaces only; a text of nothing but spaces becomes empty.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? "" : std::string(text.substr(first));
}

// How a student types a slip's value: as the indicator shows it, or with
// the digits the slip keeps when it is about digits.
std::string SlipText(const LikelyMistake& slip, Indicator indicator) {
  // A half unit of 0 marks a slip whose digits matter, so its value is written out in full and not
  // rounded to the indicator's form.
  if (slip.halfUnit == 0) return FloatToStr(Extended(slip.value), U',');
  return Trimmed(Display(kIndicators[indicator].form, Extended(slip.value), U','));
}

// The parameters are the number of students and how many of their shifts are refused.
class MoodleBank : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  tpm::test::TemporaryFolder folder_;
};

// Goes from each question's code back to its shift, evaluates that with the core, and requires the
// bank and CheckAnswers to agree on the texts derived from it.
TEST_P(MoodleBank, GradesAsTheCheckMarksAndShowsNoName) {
  const auto [size, refused] = GetParam();
  {
    // The enclosing block closes the file, and so flushes it, before the program reads it.
    std::ofstream list(Path("trida.csv"));
    list << "Příjmení a jméno;Osobní číslo\n";
    // Every student gets a distinct name and number, the first 400001; parts of both are searched
    // for in the question texts below.
    for (int i = 1; i <= size; ++i) list << "Nováková Žofie " << i << ";" << 400000 + i << "\n";
  }
  // The decimal comma given here must match the U',' used throughout the test, or the texts would
  // differ.
  const ProgramRun made = tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " -s , --class " + Path("trida.csv") +
                                           " --seed 7 --refused " + std::to_string(refused) + " --moodle " +
                                           Path("kviz.xml") + " 2>&1");
  ASSERT_EQ(made.status, 0) << made.output;
  const Bank bank = ReadBack(Path("kviz.xml"));
  EXPECT_EQ(bank.category, "$course$/top/TPM/trida, seed 7");
  ASSERT_EQ(bank.questions.size(), static_cast<std::size_t>(size));
  int refusedSeen = 0;
  long slipsSeen = 0;
  long carefulApart = 0;  // the careful student's texts that are not the key's
  for (const Question& question : bank.questions) {
    SCOPED_TRACE(question.idnumber);
    EXPECT_EQ(question.name, "Varianta " + question.idnumber);
    EXPECT_EQ(question.text.find("Nováková"), std::string::npos);
    EXPECT_EQ(question.text.find("4000"), std::string::npos);
    const std::optional<Variant> variant = ParseCode(question.idnumber);
    ASSERT_TRUE(variant);
    const std::optional<DrawnShift> drawn = DrawShift(*variant, U',');
    ASSERT_TRUE(drawn);
    ShiftEntries entries;
    for (InputField field : AllOf<InputField>()) entries[field] = drawn->entries[field];
    // A fresh state for each question; the evaluation works on it, and FromShownOperands takes it
    // again below.
    CalculatorState state;
    const ShiftOutcome outcome = EvaluateEntries(state, entries, U',');
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
      ++refusedSeen;
      ASSERT_EQ(question.subs.size(), 1u);
      const MoodleAnswer* right = nullptr;
      // Finds the answer with full marks, which must name the very condition that the core reports
      // as failed.
      for (const MoodleAnswer& answer : question.subs[0].answers) right = answer.fraction == 1 ? &answer : right;
      ASSERT_TRUE(right);
      EXPECT_EQ(right->answer, "Ne: " + std::string(ConditionText(refusal->failedTest)));
      continue;
    }
    const IndicatorTexts& texts = std::get<IndicatorTexts>(outcome);
    // One subquestion per indicator in the order of the enumeration, since the indicator's number
    // is used as the index below.
    ASSERT_EQ(question.subs.size(), 11u);
    EnumArray<Indicator, std::string> key;
    EnumArray<Indicator, std::string> careful;
    for (Indicator indicator : AllOf<Indicator>()) {
      key[indicator] = Trimmed(texts[indicator]);
      // Computes the indicator again from the texts shown for its operands and formats it alike,
      // so it can differ from the key in the last digits.
      careful[indicator] =
          Trimmed(Display(kIndicators[indicator].form,
                          Extended(FromShownOperands(indicator, state, texts, U',')), U','));
      carefulApart += careful[indicator] != key[indicator];
    }
    for (const EnumArray<Indicator, std::string>* typed : {&key, &careful}) {
      EnumArray<Indicator, std::string_view> views;
      // The views point into key or careful, which outlive the check.
      for (Indicator indicator : AllOf<Indicator>()) views[indicator] = (*typed)[indicator];
      const AnswerCheck check = CheckAnswers(entries, views, U',');
      for (Indicator indicator : AllOf<Indicator>()) {
        SCOPED_TRACE(std::string(NameOf(indicator)) + " " + (*typed)[indicator]);
        EXPECT_EQ(check.marks[indicator], Mark::Right);
        const MoodleAnswer* graded = Graded(question.subs[static_cast<std::size_t>(indicator)], (*typed)[indicator]);
        ASSERT_TRUE(graded);
        EXPECT_EQ(graded->fraction, 1);
      }
    }
    for (Indicator indicator : AllOf<Indicator>()) {
      const SubQuestion& sub = question.subs[static_cast<std::size_t>(indicator)];
      EXPECT_EQ(sub.type, "NUMERICAL");
      // The catch-all has to be last, or it would hide the answers after it.
      EXPECT_EQ(sub.answers.back().answer, "*");
      for (const MoodleAnswer& answer : sub.answers) {  // no escape that Moodle leaves standing
        EXPECT_EQ(answer.feedback.find('\\'), std::string::npos) << answer.feedback;
        EXPECT_EQ(answer.answer.find('\\'), std::string::npos) << answer.answer;
      }
      for (const LikelyMistake& slip : LikelyMistakes(entries, U',', indicator)) {
        const std::string text = SlipText(slip, indicator);
        SCOPED_TRACE(std::string(NameOf(indicator)) + " " + slip.name + " " + text);
        EnumArray<Indicator, std::string_view> views;
        // All other indicators hold the key's texts, so the mark and the slip found can come only
        // from the one replaced.
        for (Indicator other : AllOf<Indicator>()) views[other] = key[other];
        views[indicator] = text;
        const AnswerCheck check = CheckAnswers(entries, views, U',');
        EXPECT_EQ(check.marks[indicator], Mark::Wrong);
        EXPECT_EQ(check.slips[indicator], slip.name);
        const MoodleAnswer* graded = Graded(sub, text);
        ASSERT_TRUE(graded);
        EXPECT_EQ(graded->fraction, 0);
        EXPECT_TRUE(graded->feedback.starts_with("Nejspíš " + slip.name + ".")) << graded->feedback;
        ++slipsSeen;
      }
    }
  }
  EXPECT_EQ(refusedSeen, refused);
  // Guards against loops that pass because they had nothing to check: 30 students must give more
  // than 300 slips.
  EXPECT_GT(slipsSeen, 10L * size);
  // Likewise shows that the careful student's texts do differ from the key: more than 10 times for
  // 30 students, more than 100 for 300.
  EXPECT_GT(carefulApart, size / 3);
}

INSTANTIATE_TEST_SUITE_P(Classes, MoodleBank, ::testing::Values(std::pair{30, 2}, std::pair{300, 4}));

// The guides quote the rule of a right answer as the core states it, word for
// word (the manual page, the check page and the bank take it from the core).
TEST(RightAnswerRule, TheGuidesQuoteTheCoresSentence) {
  // The paths start with a slash because they are appended directly to the fixtures folder.
  for (const char* guide : {"/../../README.md", "/../../docs/ucitel.md"}) {
    SCOPED_TRACE(guide);
    std::ifstream file(std::string(TPM_FIXTURES_DIR) + guide);
    ASSERT_TRUE(file.is_open());
    std::stringstream text;
    text << file.rdbuf();
    // The search runs over the whole file as one string, so the sentence must stand in the guide
    // without a line break inside it.
    EXPECT_NE(text.str().find(std::string(tpm::kRightAnswerRule)), std::string::npos);
  }
}

}  // namespace
