#include "grading/worksheet_grading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "grading/class_report.h"
#include "grading/moodle_csv.h"
#include "grading/quiz_responses.h"
#include "documents/submission_line.h"

namespace tpm::cli {
namespace {

using Outcome = GradedRow::Outcome;

std::string Fixture(std::string_view name) {
  std::ifstream in(std::string(TPM_MOODLE_FIXTURES) + "/" + std::string(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The class list and seed that made the worksheets of these files.
ClassVariants Class() {
  auto list = ReadClassListText(Fixture("studenti.csv"), ';', 1000);
  GeneratorRequest generator;
  generator.seed = 7;
  return VariantsOfClass(std::get<ClassList>(std::move(list)).students, generator);
}

GradedWorksheet Graded(std::string_view bytes, const std::optional<ClassVariants>& roster) {
  auto graded = GradeWorksheet(bytes, roster);
  if (auto* problem = std::get_if<std::string>(&graded)) ADD_FAILURE() << *problem;
  return std::get<GradedWorksheet>(std::move(graded));
}

// The written file is the downloaded one but for the Grade and Feedback
// comments fields: every other field the same bytes, every row as long as the header.
void ExpectOnlyGradesAndFeedbackChanged(std::string_view before, std::string_view after, char delimiter = ',') {
  const auto in = ReadMoodleCsv(before, delimiter), out = ReadMoodleCsv(after, delimiter);
  ASSERT_TRUE(in && out);
  EXPECT_EQ(before.substr(0, in->start), after.substr(0, out->start));
  ASSERT_EQ(in->lines.size(), out->lines.size());
  const std::vector<CsvSpan>& header = in->lines.front();
  for (std::size_t line = 0; line < in->lines.size(); ++line) {
    ASSERT_EQ(out->lines[line].size(), header.size()) << "line " << line + 1;
    for (std::size_t field = 0; field < header.size(); ++field) {
      const CsvSpan& a = in->lines[line][field];
      const CsvSpan& b = out->lines[line][field];
      if (line > 0 && (header[field].value == "Grade" || header[field].value == "Feedback comments")) {
        if (a.value == b.value) continue;
        // Moodle's reader takes a backslash before a quote for an escape.
        EXPECT_EQ(after.substr(b.begin, b.end - b.begin).find("\\\""), std::string_view::npos);
        continue;
      }
      EXPECT_EQ(before.substr(a.begin, a.end - a.begin), after.substr(b.begin, b.end - b.begin))
          << "line " << line + 1 << ", " << header[field].value;
    }
  }
}

struct Expected {
  std::string_view participant;
  Outcome outcome;
  int right = 0;                      // Graded
  std::optional<Indicator> firstWrong = std::nullopt;
  std::string_view mistake = {};      // the slip named, if any
  std::string_view grade = {};
};

void ExpectRows(const std::vector<GradedRow>& rows, const std::vector<Expected>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const GradedRow& row = rows[i];
    SCOPED_TRACE(row.participant + " " + row.fullName + ": " + WhyLeft(Language::English, row));
    EXPECT_EQ(row.participant, expected[i].participant);
    EXPECT_EQ(row.outcome, expected[i].outcome);
    if (expected[i].outcome != Outcome::Graded) continue;
    ASSERT_TRUE(row.marked);
    EXPECT_EQ(row.marked->rightCount, expected[i].right);
    EXPECT_EQ(row.marked->check.firstWrong, expected[i].firstWrong);
    EXPECT_EQ(row.marked->check.mistake, expected[i].mistake);
    if (!expected[i].grade.empty()) {
      EXPECT_EQ(row.grade, expected[i].grade);
    }
  }
}

using enum Indicator;

// What each student of the real Moodle course submitted, marked as the check page marks it.
const std::vector<Expected> kCourse = {
    {"Participant 1", Outcome::Graded, 11, {}, {}, "11"},
    {"Participant 11", Outcome::Graded, 11},  // decimal points
    {"Participant 10", Outcome::Graded, 5, OperatingTimeUse, "poměr v procentech místo desetinného čísla", "5"},
    {"Participant 12", Outcome::Graded, 10, QualityFactor, "zaokrouhleno jen na 3 desetinná místa"},  // a pasted row
    {"Participant 3", Outcome::Graded, 9, ProductiveTime, "záměna s ukazatelem „operativní čas směny“"},
    {"Participant 6", Outcome::Graded, 9, OperatingTimeUse, "záměna s ukazatelem „využití produktivního času směny“"},
    {"Participant 9", Outcome::Graded, 11},  // thousands with spaces
    {"Participant 7", Outcome::NoSubmission},
    {"Participant 2", Outcome::Graded, 10, ActualPerformance, "kusy za minutu místo za sekundu"},
    {"Participant 8", Outcome::Graded, 11},  // lower case, commas
    {"Participant 5", Outcome::Graded, 11},  // O for 0 in the code
    {"Participant 4", Outcome::Graded, 11},  // a greeting around the line
};

// The variants are the ones the worksheets were made with: key.csv is what
// tpm-calc --class studenti.csv --seed 7 printed for the real course.
TEST(VariantsOfClass, AreTheVariantsTheClassWasGiven) {
  const ClassVariants roster = Class();
  const std::string key = Fixture("key.csv");
  std::vector<std::string> codes;
  for (std::size_t at = key.find('\n') + 1; at < key.size(); at = key.find('\n', at) + 1) {
    const std::size_t code = key.find(';', at) + 1;
    codes.push_back(key.substr(code, key.find(';', code) - code));
  }
  ASSERT_EQ(codes.size(), roster.variants.size());
  // The codes printed may be of an older generator version; the shifts are the same.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ASSERT_TRUE(ParseCode(codes[i]));
    EXPECT_TRUE(SameShift(roster.variants[i], *ParseCode(codes[i]))) << roster.students[i].name;
    if (i > 0) {
      EXPECT_FALSE(SameShift(roster.variants[i - 1], *ParseCode(codes[i])));
    }
  }
}

TEST(GradeWorksheet, MarksEachStudentsOwnVariantAndChangesOnlyGradeAndFeedback) {
  const std::string before = Fixture("worksheet-before-grading.csv");
  const GradedWorksheet graded = Graded(before, Class());
  ExpectRows(graded.rows, kCourse);
  EXPECT_EQ(graded.written, 11);
  EXPECT_FALSE(graded.secondPass);
  ExpectOnlyGradesAndFeedbackChanged(before, graded.bytes);
  // Read back as Moodle reads it: the grade and the comment as HTML.
  const auto out = ReadMoodleCsv(graded.bytes, ',');
  const std::vector<CsvSpan>& cenek = out->lines[3];
  EXPECT_EQ(cenek[5].value, "5");
  EXPECT_EQ(cenek[11].value,
            "Správně 5 z 11 výsledků (varianta 1V3-SPR-NR5).<br>První chybný výsledek: Využití provozního času "
            "směny: odevzdáno 85,42 %, správně 0,8542.<br>Vzorec: Využití provozního času směny = Produktivní čas směny / Tpcs"
            "<br>S čísly vaší směny: 24600 / 28800 = 0,8542<br>Nejspíš: poměr v procentech místo desetinného čísla."
            "<br>Znak % sem nepatří: poměr se píše jako desetinné číslo (tedy 0,8542).");
}

TEST(GradeWorksheet, CodesAloneMarkEachSubmissionByItsCode) {
  const GradedWorksheet graded = Graded(Fixture("worksheet-before-grading.csv"), std::nullopt);
  ExpectRows(graded.rows, kCourse);
}

// Replaces the first `from` in `text` by `to`.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(GradeWorksheet, LeavesRowsItCannotGradeAndSaysWhy) {
  std::string bytes = Fixture("worksheet-before-grading.csv");
  // Adéla sends Bořivoj's code; Bořivoj a code of no one in the class; Čeněk mistypes his.
  bytes = Replaced(bytes, "\"1MA-5PW-E05;", "\"1RT-E7K-98H;");
  bytes = Replaced(bytes, "\"1RT-E7K-98H; 38340", "\"100-000-00Z; 38340");
  bytes = Replaced(bytes, "\"1V3-SPR-NR5;", "\"1V3-SPR-NR6;");
  // Dagmar is graded 4 in Moodle already; Eliška's grade cannot be changed.
  bytes = Replaced(bytes, "\"Submitted for grading -  - \",,11.00,Yes,\"Saturday, 19 December 2026, 4:24 PM\",\"      ",
                   "\"Submitted for grading -  - \",4.00,11.00,Yes,\"Saturday, 19 December 2026, 4:24 PM\",\"      ");
  bytes = Replaced(bytes, ",11.00,Yes,\"Saturday, 19 December 2026, 4:24 PM\",\"13Y", ",11.00,No,\"Saturday, 19 December 2026, 4:24 PM\",\"13Y");
  // František was graded 2 at 4:20 PM and submitted again at 4:24 PM: graded anew.
  bytes = Replaced(bytes, "\"Submitted for grading -  - \",,11.00,Yes,\"Saturday, 19 December 2026, 4:24 PM\",\"1AP",
                   "\"Submitted for grading -  - \",2,11.00,Yes,\"Saturday, 19 December 2026, 4:24 PM\",\"1AP");
  bytes = Replaced(bytes, "0,6228\u00a0 \u00a0   \",-,", "0,6228\u00a0 \u00a0   \",\"Saturday, 19 December 2026, 4:20 PM\",");
  const GradedWorksheet graded = Graded(bytes, Class());
  std::vector<Expected> expected = kCourse;
  expected[0].outcome = Outcome::ForeignCode;
  expected[1].outcome = Outcome::UnknownCode;
  expected[2].outcome = Outcome::Unreadable;
  expected[3].outcome = Outcome::ChangedInMoodle;
  expected[4].outcome = Outcome::GradeLocked;
  ExpectRows(graded.rows, expected);
  EXPECT_EQ(WhyLeft(Language::English, graded.rows[0]),
            "the code 1RT-E7K-98H is the variant of Bořivoj Dvořák, not this student's own");
  EXPECT_EQ(WhyLeft(Language::Czech, graded.rows[2]), "kód varianty „1V3-SPR-NR6“ je přepsaný: nesedí jeho kontrolní znak");
  EXPECT_EQ(WhyLeft(Language::English, graded.rows[3]), "graded 4.00 in Moodle already, not 10: kept");
  EXPECT_EQ(graded.written, 6);
  EXPECT_TRUE(graded.secondPass);
  ExpectOnlyGradesAndFeedbackChanged(bytes, graded.bytes);
  // The rows left keep their grade and comment.
  const auto out = ReadMoodleCsv(graded.bytes, ',');
  EXPECT_EQ(out->lines[4][5].value, "4.00");
  EXPECT_EQ(out->lines[6][5].value, "9");  // František's resubmission graded anew
  EXPECT_EQ(out->lines[1][11].value, "");
}

TEST(GradeWorksheet, TellsTwoStudentsOfOneNameApartOnlyByTheirIdNumber) {
  // The worksheet of a site whose "Show user identity" is e-mail only.
  std::string bytes = Fixture("worksheet-before-grading.csv");
  std::string withoutId;
  const auto csv = ReadMoodleCsv(bytes, ',');
  std::size_t copied = 0;
  for (const std::vector<CsvSpan>& line : csv->lines) {
    // The ID number field with the delimiter before it.
    withoutId += bytes.substr(copied, line[2].begin - 1 - copied);
    copied = line[2].end;
  }
  withoutId += bytes.substr(copied);
  ASSERT_NE(withoutId.find("\"Full name\",\"Email address\""), std::string::npos);
  // Both Jiří Nováks submit.
  withoutId = Replaced(withoutId, "\"No submission -  - \",,11.00,Yes,-,,-,",
                       "\"Submitted for grading -  - \",,11.00,Yes,-,\"1Z2-6D1-MRY; 25980; 19740; 0,0475; 933; 190332; "
                       "0,9021; 0,7598; 0,8800; 0,9947; 0,5999; 0,6650\",-,");
  GradedWorksheet graded = Graded(withoutId, Class());
  std::vector<Expected> expected = kCourse;
  expected[6].outcome = Outcome::SameName;
  expected[7].outcome = Outcome::SameName;
  ExpectRows(graded.rows, expected);
  ExpectOnlyGradesAndFeedbackChanged(withoutId, graded.bytes);
  // With the ID number, each is graded on their own variant.
  bytes = Replaced(bytes, "\"No submission -  - \",,11.00,Yes,-,,-,",
                   "\"Submitted for grading -  - \",,11.00,Yes,-,\"1Z2-6D1-MRY; 25980; 19740; 0,0475; 933; 190332; "
                   "0,9021; 0,7598; 0,8800; 0,9947; 0,5999; 0,6650\",-,");
  graded = Graded(bytes, Class());
  expected = kCourse;
  expected[7] = {"Participant 7", Outcome::Graded, 11};
  ExpectRows(graded.rows, expected);
  // A Jiří Novák whose ID number the list does not hold is not the one it holds.
  ClassVariants one = Class();
  one.students.erase(one.students.begin() + 7);
  one.variants.erase(one.variants.begin() + 7);
  graded = Graded(bytes, one);
  expected[7].outcome = Outcome::NotInClass;
  ExpectRows(graded.rows, expected);
}

TEST(GradeWorksheet, ReadsGradesOfATeacherWithADecimalComma) {
  // The maximum as such a teacher's worksheet gives it, and grades set already.
  std::string bytes = Fixture("worksheet-before-grading.csv");
  for (std::size_t at; (at = bytes.find(",,11.00,")) != std::string::npos;) bytes.replace(at, 8, ",,\"11,00\",");
  bytes = Replaced(bytes, "\",,\"11,00\",Yes,\"Saturday, 19 December 2026, 4:25 PM\",\"1MA",
                   "\",\"11,00\",\"11,00\",Yes,\"Saturday, 19 December 2026, 4:25 PM\",\"1MA");
  const GradedWorksheet graded = Graded(bytes, Class());
  ExpectRows(graded.rows, kCourse);
  EXPECT_EQ(graded.written, 11);  // Adéla's 11,00 is her grade: written again with its feedback
  ExpectOnlyGradesAndFeedbackChanged(bytes, graded.bytes);
  EXPECT_EQ(ReadMoodleCsv(graded.bytes, ',')->lines[1][5].value, "11");
  // Moodle's own file of that teacher: every row without a submission, all left.
  const GradedWorksheet comma = Graded(Fixture("worksheet-teacher-decimal-comma.csv"), Class());
  EXPECT_EQ(comma.written, 0);
  EXPECT_EQ(comma.bytes, Fixture("worksheet-teacher-decimal-comma.csv"));
}

TEST(GradeWorksheet, ReadsAWorksheetASpreadsheetSavedWithSemicolonsAndCrLf) {
  // As "CSV (semicolon)" saves it: ";", CR LF, no byte order mark, quotes only where needed.
  const std::string before = Fixture("worksheet-before-grading.csv");
  std::string saved;
  const auto csv = ReadMoodleCsv(before, ',');
  for (const std::vector<CsvSpan>& line : csv->lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      std::string field = line[i].value;
      const bool quote = field.find_first_of(";\"\r\n") != std::string::npos;
      for (std::size_t at = 0; quote && (at = field.find('"', at)) != std::string::npos; at += 2) field.insert(at, 1, '"');
      saved += (i ? ";" : "") + (quote ? "\"" + field + "\"" : field);
    }
    saved += "\r\n";
  }
  const GradedWorksheet graded = Graded(saved, Class());
  ExpectRows(graded.rows, kCourse);
  ExpectOnlyGradesAndFeedbackChanged(saved, graded.bytes, ';');
  EXPECT_NE(graded.bytes.find(";5;11.00;Yes;"), std::string::npos);
  // Saved in Windows-1250 it is told, not misread.
  const auto refused = GradeWorksheet("Identifier;Grade\r\nParticipant 1;\xe8\r\n", Class());
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_TRUE(std::get<std::string>(refused).starts_with("the worksheet is not UTF-8"));
}

TEST(GradeWorksheet, KeepsHostileTextsAsTheyAreAndWritesNoBackslashBeforeAQuote) {
  std::string bytes = Fixture("worksheet-before-grading.csv");
  // A text Moodle wrote with a backslash and quotes, markup and a formula.
  bytes = Replaced(bytes, "0,5664; 0,6245   \"", "0,5664; 0,6245   C:\\TPM\\\"x\"\" <script>alert(1)</script> =1+1\"");
  // A name with markup: not in the class list, and shown as text in the report.
  bytes = Replaced(bytes, "\"Bořivoj Dvořák\"", "\"<script>alert(1)</script> Dvořák & \"\"Boř\"\"\"");
  bytes = Replaced(bytes, ",A24102,", ",,");
  const GradedWorksheet graded = Graded(bytes, Class());
  std::vector<Expected> expected = kCourse;
  expected[1].outcome = Outcome::NotInClass;
  ExpectRows(graded.rows, expected);
  ExpectOnlyGradesAndFeedbackChanged(bytes, graded.bytes);
  const std::string report = ClassReport(graded.rows, {"<i>.csv", false, false, graded.written, false, 0});
  EXPECT_EQ(report.find("<script>"), std::string::npos);
  EXPECT_EQ(report.find("<i>"), std::string::npos);
  EXPECT_NE(report.find("&lt;script&gt;alert(1)&lt;/script&gt; Dvořák &amp; &quot;Boř&quot;"), std::string::npos);
  // A row with a field more than the header: Moodle would ignore the whole file.
  std::string extra = Fixture("worksheet-before-grading.csv");
  extra = Replaced(extra, "-,\n\"Participant 11\"", "-,,\n\"Participant 11\"");
  const auto refused = GradeWorksheet(extra, Class());
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused),
            "row 2 of the worksheet has 13 fields, the header 12: Moodle would ignore the whole file");
}

TEST(GradeWorksheet, ASecondPassKeepsGradesSetInMoodle) {
  // After round 1 of the real upload: grades set by hand, most of them not what the rule gives.
  const std::string after = Fixture("worksheet-after-upload.csv");
  const GradedWorksheet graded = Graded(after, Class());
  EXPECT_TRUE(graded.secondPass);
  ExpectOnlyGradesAndFeedbackChanged(after, graded.bytes);
  for (const GradedRow& row : graded.rows) {
    SCOPED_TRACE(row.fullName);
    EXPECT_TRUE(row.outcome == Outcome::Graded || row.outcome == Outcome::ChangedInMoodle ||
                row.outcome == Outcome::NoSubmission);
  }
  const std::string advice = UploadAdvice(Language::English, graded.written, true, graded.flattenedComments);
  EXPECT_NE(advice.find("so tick \"Allow updating records"), std::string::npos);
  // The rows kept hold Moodle's flattened comments: told.
  EXPECT_GT(graded.flattenedComments, 0);
  EXPECT_NE(advice.find("left as they are hold a comment"), std::string::npos) << advice;
}

// A class of 30 as Moodle writes its worksheet (PHP's fputcsv, as in the
// real files), each student submitting the line of their own right results:
// every row graded, in a file of which every row is as long as the header.
TEST(GradeWorksheet, GradesAClassOfThirty) {
  ClassVariants roster;
  std::string bytes = "\xEF\xBB\xBFIdentifier,\"Full name\",\"ID number\",\"Email address\",Status,Grade,"
                      "\"Maximum grade\",\"Grade can be changed\",\"Last modified (submission)\",\"Online text\","
                      "\"Last modified (grade)\",\"Feedback comments\"\n";
  std::vector<Student> students;
  for (int i = 1; i <= 30; ++i) students.push_back({"Student Číslo" + std::to_string(i), "B" + std::to_string(25000 + i)});
  GeneratorRequest generator;
  generator.seed = 20261219;
  generator.refused = 0;
  roster = VariantsOfClass(students, generator);
  for (std::size_t i = 0; i < students.size(); ++i) {
    const std::optional<MarkedVariant> key = MarkVariant(roster.variants[i], {});
    ASSERT_TRUE(key);
    EnumArray<Indicator, std::string_view> results;
    for (Indicator indicator : AllOf<Indicator>()) results[indicator] = key->right[indicator];
    const std::string fields[] = {"Participant " + std::to_string(40 + i), students[i].name, students[i].number,
                                  "s" + std::to_string(i) + "@example.invalid", "Submitted for grading -  - ", "", "11.00",
                                  "Yes", "Saturday, 19 December 2026, 4:25 PM",
                                  SubmissionLine(CodeText(roster.variants[i]), results) + "   ", "-", ""};
    for (const std::string& field : fields) bytes += MoodleCsvField(field, ',') + (&field == &fields[11] ? "\n" : ",");
  }
  const GradedWorksheet graded = Graded(bytes, roster);
  EXPECT_EQ(graded.written, 30);
  for (const GradedRow& row : graded.rows) EXPECT_EQ(row.grade, "11") << row.fullName << ": " << WhyLeft(Language::English, row);
  ExpectOnlyGradesAndFeedbackChanged(bytes, graded.bytes);
}

TEST(GradeQuizResponses, MarksEachAttemptAgainstTheVariantDrawn) {
  const auto rows = GradeQuizResponses(Fixture("quiz-responses-qtext-right.csv"));
  ASSERT_TRUE(std::holds_alternative<std::vector<GradedRow>>(rows));
  const std::vector<GradedRow>& attempts = std::get<std::vector<GradedRow>>(rows);
  ASSERT_EQ(attempts.size(), 12u);
  // The slips the students made, in order: right; decimal points; ratios in per cent; …
  const int right[] = {11, 11, 5, 11, 9, 9, 11, -1, 10, 11, 6, 10};
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    SCOPED_TRACE(attempts[i].fullName);
    if (right[i] < 0) {
      EXPECT_EQ(attempts[i].outcome, Outcome::NoSubmission);
      continue;
    }
    ASSERT_TRUE(attempts[i].marked);
    EXPECT_EQ(attempts[i].marked->rightCount, right[i]);
  }
  // Ondřej answered six: the five left out are what he lacks.
  ASSERT_EQ(attempts[10].marked->wrong.size(), 5u);
  EXPECT_EQ(attempts[10].marked->wrong.front().indicator, Indicator::ProductiveTimeUse);
  const auto without = GradeQuizResponses(Fixture("quiz-responses.csv"));
  ASSERT_TRUE(std::holds_alternative<std::string>(without));
  EXPECT_NE(std::get<std::string>(without).find("\"Question text\""), std::string::npos);
}

TEST(ClassReport, CountsRightResultsAndSlipsAndListsTheRowsLeft) {
  std::string bytes = Fixture("worksheet-before-grading.csv");
  bytes = Replaced(bytes, "\"1MA-5PW-E05;", "\"1RT-E7K-98H;");
  const GradedWorksheet graded = Graded(bytes, Class());
  const std::string report = ClassReport(graded.rows, {"Grades-TPM-3B.csv", false, false, graded.written, false});
  for (std::string_view part : {"<h1>TPM – výsledky třídy</h1>", "Hodnoceno: 10 z 12 řádků",
                                "<td>Využití provozního času směny</td><td class=\"number\">8 z 10</td>",
                                "<td>poměr v procentech místo desetinného čísla</td><td class=\"number\">1</td>",
                                "Čeněk Šťastný – Využití provozního času směny: 85,42 % místo 0,8542",
                                "kód 1RT-E7K-98H je varianta studenta Bořivoj Dvořák, ne jeho vlastní",
                                "Jiří Novák (Participant 7)</td><td>nic neodevzdal(a)",
                                "Zapsáno: 10 známek", "nechte nezaškrtnutou"}) {
    EXPECT_NE(report.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace tpm::cli
