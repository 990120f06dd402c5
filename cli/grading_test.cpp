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

const std::filesystem::path kMoodle = std::filesystem::path(TPM_FIXTURES_DIR) / "moodle";

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Grading : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tpm-grading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // tpm-calc ARGUMENTS, run in the fixtures' folder; its standard error in `errors`.
  ProgramRun Run(const std::string& arguments, std::string& errors) const {
    const std::filesystem::path err = dir_ / "stderr";
    const ProgramRun run = tpm::test::Shell("cd '" + kMoodle.string() + "' && " + TPM_CALC_COMMAND + " " + arguments +
                                            " 2>'" + err.string() + "'");
    errors = Read(err);
    return run;
  }

  std::filesystem::path dir_;
};

TEST_F(Grading, WritesTheFilledWorksheetToStandardOutputAndTellsWhatToTick) {
  std::string errors;
  const std::string report = (dir_ / "trida.html").string();
  const ProgramRun run =
      Run("--grade worksheet-before-grading.csv --class studenti.csv --seed 7 --report '" + report + "'", errors);
  EXPECT_EQ(run.status, 0) << errors;
  EXPECT_TRUE(run.output.starts_with("\xEF\xBB\xBFIdentifier,\"Full name\""));
  EXPECT_NE(run.output.find(",5,11.00,Yes,"), std::string::npos);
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
  const std::string report = (dir_ / "kviz.html").string();
  EXPECT_EQ(Run("--grade quiz-responses-qtext-right.csv --report '" + report + "'", errors).status, 0) << errors;
  EXPECT_NE(Read(report).find("Hodnoceno: 11 z 12 pokusů"), std::string::npos);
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

}  // namespace
