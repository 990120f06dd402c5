// tpm-calc --grade run as a program on the files a real Moodle wrote.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/shell_run.h"

namespace {

using tpm::test::ProgramRun;

// Run changes into this folder, so tests can name fixtures by bare file name, and the program's
// messages then quote those bare names.
const std::filesystem::path kMoodle = std::filesystem::path(TPM_FIXTURES_DIR) / "moodle";

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, so a report that was never written shows up as a failed search.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Grading : public ::testing::Test {
 protected:
  // tpm-calc ARGUMENTS, run in the fixtures' folder; its standard error in `errors`.
  ProgramRun Run(const std::string& arguments, std::string& errors) const {
    const std::filesystem::path err = folder_.Path("stderr");
    // The arguments go in unquoted, so a test quotes its own paths and may add a redirection of
    // standard output. The folder changes first, so relative paths in the arguments start at the
    // fixtures. The 2> empties the file at each run, so `errors` holds the messages of the latest
    // run only.
    const ProgramRun run = tpm::test::Shell("cd '" + kMoodle.string() + "' && " + TPM_CALC_COMMAND + " " + arguments +
                                            " 2>'" + err.string() + "'");
    errors = Read(err);
    return run;
  }

  tpm::test::TemporaryFolder folder_;
};

TEST_F(Grading, WritesTheFilledWorksheetToStandardOutputAndTellsWhatToTick) {
  std::string errors;
  const std::string report = folder_.Path("trida.html");
  const ProgramRun run =
      Run("--grade worksheet-before-grading.csv --class studenti.csv --seed 7 --report '" + report + "'", errors);
  EXPECT_EQ(run.status, 0) << errors;
  // The byte order mark must survive into the output. The escape \xBF ends there only because "I"
  // is no hex digit; a letter from A to F would be taken into it.
  EXPECT_TRUE(run.output.starts_with("\xEF\xBB\xBFIdentifier,\"Full name\""));
  // Five of eleven results right with a maximum of 11.00 gives the grade 5, written without
  // decimals or quotes.
  EXPECT_NE(run.output.find(",5,11.00,Yes,"), std::string::npos);
  // The whole of standard error is compared, so any further message fails here: one row left plus
  // 11 grades accounts for the 12 rows.
  EXPECT_EQ(errors,
            "tpm-calc: Participant 7 (Jiří Novák): left as it is: no submission\n"
            "tpm-calc: 11 grades written; upload the file in Moodle with Submissions → Actions → \"Upload grading "
            "worksheet\"; leave \"Allow updating records that have been modified more recently in Moodle than in the "
            "spreadsheet.\" unticked (tick it when you upload a second pass); Moodle then answers \"Updated 11 grades "
            "and 11 feedback instances.\", fewer where a grade is unchanged\n");
  EXPECT_NE(Read(report).find("Hodnoceno: 11 z 12 řádků"), std::string::npos);
}

TEST_F(Grading, AQuizsResponsesGiveTheReportOnly) {
  std::string errors;
  const std::string report = folder_.Path("kviz.html");
  EXPECT_EQ(Run("--grade quiz-responses-qtext-right.csv --report '" + report + "'", errors).status, 0) << errors;
  EXPECT_NE(Read(report).find("Hodnoceno: 11 z 12 pokusů"), std::string::npos);
  // Without --report a quiz run has nothing to give, so it ends with status 2.
  EXPECT_EQ(Run("--grade quiz-responses-qtext-right.csv", errors).status, 2);
  EXPECT_EQ(errors, "tpm-calc: a quiz's responses give the class report only: add --report OUT.html (see tpm-calc --help)\n");
  EXPECT_EQ(Run("--grade quiz-responses.csv --report '" + report + "'", errors).status, 2);
  EXPECT_NE(errors.find("\"Question text\""), std::string::npos);
  // The report never goes over what it is made from.
  EXPECT_EQ(Run("--grade worksheet-before-grading.csv --report worksheet-before-grading.csv", errors).status, 2);
  EXPECT_EQ(errors, "tpm-calc: worksheet-before-grading.csv is the worksheet; refusing to overwrite it\n");
  EXPECT_EQ(Run("--grade worksheet-before-grading.csv --class studenti.csv --report studenti.csv", errors).status, 2);
  EXPECT_EQ(errors, "tpm-calc: studenti.csv is the class list; refusing to overwrite it\n");
  EXPECT_EQ(Run("--grade worksheet-before-grading.csv --seed 7", errors).status, 2);
  EXPECT_EQ(errors, "tpm-calc: --seed and --refused go with --class (see tpm-calc --help)\n");
}

// Moodle's reader of an uploaded worksheet, PHP's fgetcsv (delimiter ",",
// enclosure and escape as Moodle leaves them), over the downloaded file and
// the filled one: each must read as as many records of the header's length,
// every field but Grade and Feedback comments the same; prints each record's
// grade and feedback as Moodle takes them, a line each.
constexpr std::string_view kMoodleReader = R"php(<?php
function records($path) {
  $f = fopen($path, 'r');
  if (fread($f, 3) !== "\xEF\xBB\xBF") rewind($f);
  $records = [];
  while (($record = fgetcsv($f, 0, ',')) !== false) $records[] = $record;
  return $records;
}
$before = records($argv[1]);
$after = records($argv[2]);
if (count($before) != count($after)) exit("records: " . count($before) . " and " . count($after) . "\n");
$header = $after[0];
$grade = array_search('Grade', $header);
$feedback = array_search('Feedback comments', $header);
foreach ($after as $n => $record) {
  if (count($record) != count($header)) echo "record $n: ", count($record), " fields\n";
  foreach ($record as $i => $field) {
    if ($n > 0 && ($i === $grade || $i === $feedback)) continue;
    if ($field !== $before[$n][$i]) echo "record $n, field $i differs\n";
  }
  if ($n > 0) echo $record[$grade], "|", $record[$feedback], "\n";
}
)php";

TEST_F(Grading, MoodlesOwnReaderTakesTheFilledWorksheetWhole) {
  if (tpm::test::Shell("command -v php >/dev/null").status != 0) GTEST_SKIP() << "no php (scripts/install-deps test installs it)";
  const std::filesystem::path reader = folder_.Path("reader.php");
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before php starts.
  std::ofstream(reader) << kMoodleReader;
  // The real worksheet, and one whose texts hold a backslash before a quote, as Moodle wrote them.
  std::string hostile = Read(kMoodle / "worksheet-before-grading.csv");
  const std::size_t at = hostile.find("0,6245   \"");
  // The ten characters replaced include the field's closing quote, so the new text ends with one
  // too. PHP takes the backslash before the inner quote as an escape and reads on to that last
  // quote.
  hostile.replace(at, 10, "0,6245  C:\\TPM\\\" <b>&amp;</b>\"");
  std::ofstream(folder_.Path("hostile.csv"), std::ios::binary) << hostile;
  for (const std::string& sheet : {(kMoodle / "worksheet-before-grading.csv").string(), folder_.Path("hostile.csv")}) {
    SCOPED_TRACE(sheet);
    std::string errors;
    const std::string filled = folder_.Path("filled.csv");
    // The filled worksheet goes to a file for php to open, so run.output stays empty here.
    const ProgramRun run = Run("--grade '" + sheet + "' --class studenti.csv --seed 7 > '" + filled + "'", errors);
    ASSERT_EQ(run.status, 0) << errors;
    const ProgramRun php = tpm::test::Shell("php '" + reader.string() + "' '" + sheet + "' '" + filled + "'");
    // PHP's exit with a string prints it and still returns status 0, so a differing record count
    // is caught by the comparison of `grades` below, not here.
    ASSERT_EQ(php.status, 0) << php.output;
    std::string grades;
    for (std::size_t line = 0; line < php.output.size();) {
      const std::size_t end = php.output.find('\n', line);
      const std::string record = php.output.substr(line, end - line);
      // "5|Správně 5 z 11 …" adds "5 ", and a bare "|", a row with neither grade nor feedback,
      // adds one space. Any other line, such as a difference the script reports, adds "? " and so
      // spoils the expected text.
      grades += record.substr(0, record.find('|')) + (record.find("|Správně ") != std::string::npos || record == "|" ? " " : "? ");
      // This relies on the script ending each line with a newline: without one, `end` is npos and
      // adding 1 wraps to 0, the start of the output.
      line = end + 1;
    }
    // The grades stand in the worksheet's row order; the double space after the seventh is
    // Participant 7, who submitted nothing. Both sheets must give the same grades, since the text
    // added to the second follows the last result.
    EXPECT_EQ(grades, "11 11 5 10 9 9 11  10 11 11 11 ") << php.output;
  }
}

}  // namespace
