// tpm-calc run as a program: options, files, exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "calc/worked_examples.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

ProgramRun Shell(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  ProgramRun run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs tpm-calc through the shell with `arguments`, standard error joined to
// standard output.
ProgramRun TpmCalc(const std::string& arguments) {
  return Shell(std::string("LC_ALL=C.UTF-8 ") + TPM_CALC_COMMAND + " " + arguments + " 2>&1");
}

template <std::size_t N>
std::string Record(const std::array<std::string_view, N>& texts) {
  return tpm::test::Joined(texts) + "\n";
}

class TpmCalcProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("tpm-calc-test-" + std::to_string(::getpid()) + ".csv");
    std::ofstream(path_) <<
        // A, B, C, D of the worked examples, then each kind of failure.
        Record(tpm::test::kExampleA.entries) + Record(tpm::test::kExampleB.entries) +
        Record(tpm::test::kExampleC.entries) + Record(tpm::test::kExampleD.entries) +
        "28800;1800;1800;1200;900;600;300;0,5;10000;150;50;1E305\n"
        "28800;1800;1800;1200;900;600;300;0.5;10000;150;50;12,5\n"
        "1;2;3;4;5;6;7;8;9;10;11;12;13;14\n";
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::filesystem::path path_;
};

TEST_F(TpmCalcProgram, ReproducesTheWorkedExamplesAndErrors) {
  const ProgramRun run = TpmCalc("--separator , '" + path_.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "ok;" + Record(tpm::test::kExampleA.results) + "ok;" + Record(tpm::test::kExampleB.results) +
            "ok;" + Record(tpm::test::kExampleC.results) +
            "refused;Pro zadané honoty nelze spočítat produktivitu údržby!\n"
            "error;Floating point overflow.\n"
            "error;'0.5' is not a valid floating point value.\n"
            "error;The record has 14 fields instead of 12 (or 13 with a label first).\n");
}

TEST_F(TpmCalcProgram, ReadsStandardInputWithTheLocaleSeparator) {
  // C.UTF-8 has "." as its separator, so the comma texts are refused.
  const ProgramRun run = TpmCalc("< '" + path_.string() + "' | head -n 1");
  EXPECT_EQ(run.output, "error;'0,5' is not a valid floating point value.\n");
  std::ofstream(path_) << "28800,1800,1800,1200,900,600,300,0.5,10000,150,50,12.5\n";
  const ProgramRun dotted = TpmCalc("-d , -s . - < '" + path_.string() + "'");
  EXPECT_EQ(dotted.output, "ok,25200,22200,0.4505,9800, 122500,0.8750,0.8810,0.9009,0.9800,0.6806,0.7778\n");
}

TEST_F(TpmCalcProgram, UsageErrorsAndUnreadableFilesExitWithTwo) {
  for (const std::string arguments : {"--separator ,,", "--separator ''", "--separator 5", "--delimiter ';;'",
                                      "--bogus", "a.csv b.csv", "/nonexistent/input.csv", "--separator"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = TpmCalc(arguments + " </dev/null");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output.rfind("tpm-calc: ", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

TEST_F(TpmCalcProgram, ReportGoesToItsFile) {
  const std::filesystem::path report = path_.string() + ".html";
  const ProgramRun run = TpmCalc("--separator , --report '" + report.string() + "' '" + path_.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  std::ifstream written(report);
  const std::string page((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("<section class=\"record\"><h1>Směna 7</h1>"), std::string::npos);
  std::filesystem::remove(report);
  const ProgramRun unwritable = TpmCalc("--report /nonexistent/folder/out.html </dev/null");
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_EQ(unwritable.output.rfind("tpm-calc: cannot write /nonexistent/folder/out.html", 0), 0u) << unwritable.output;
}

TEST_F(TpmCalcProgram, AnOptionWithoutItsValueIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"--report", "tpm-calc: --report needs a file name (see tpm-calc --help)\n"},
      {"-r", "tpm-calc: --report needs a file name (see tpm-calc --help)\n"},
      {"--separator", "tpm-calc: --separator needs a character (see tpm-calc --help)\n"},
      {"--delimiter", "tpm-calc: --delimiter needs a character (see tpm-calc --help)\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const ProgramRun run = TpmCalc(std::string(arguments) + " </dev/null");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, message);
  }
}

// A locale the C library cannot load: one line on standard error names it,
// the separator used instead and the ways out; --separator silences it.
TEST_F(TpmCalcProgram, UnloadableLocaleIsReportedInOneLine) {
  const std::string program = TPM_CALC_COMMAND;
  const ProgramRun run = Shell("LC_ALL=cs_CZ.NO-SUCH-CODESET " + program + " </dev/null 2>&1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "tpm-calc: the locale \"cs_CZ.NO-SUCH-CODESET\" cannot be loaded, so the decimal separator is \".\"; "
            "give it with --separator, or generate the locale (dpkg-reconfigure locales)\n");
  EXPECT_EQ(Shell("LC_ALL=cs_CZ.NO-SUCH-CODESET " + program + " -s , </dev/null 2>&1").output, "");
}

TEST_F(TpmCalcProgram, HelpVersionAndEmptyInput) {
  const ProgramRun help = TpmCalc("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: tpm-calc"), std::string::npos);
  const ProgramRun version = TpmCalc("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "tpm-calc " TPM_VERSION "\n");
  const ProgramRun empty = TpmCalc("</dev/null");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.output, "");
}

}  // namespace
