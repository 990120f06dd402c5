// tpm-calc's options for teachers run as a program: the generator, headers
// and encodings, and their usage errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "testing/shell_run.h"

namespace {

using tpm::test::ProgramRun;

// Runs `tpm-calc ARGUMENTS` through the shell, standard error joined to
// standard output; `line` (without quotes), if any, is its input.
ProgramRun TpmCalc(const std::string& arguments, const std::string& line = "") {
  // The single quotes keep the shell from splitting the line at its semicolons. Without a line the
  // program inherits the test's own standard input, hence the </dev/null in some arguments below.
  const std::string input = line.empty() ? "" : "printf '%s\\n' '" + line + "' | ";
  // When the arguments themselves hold a pipe, the redirection and the exit status belong to the
  // last command only.
  return tpm::test::Shell(input + TPM_CALC_COMMAND + " " + arguments + " 2>&1");
}

TEST(TeacherOptions, GenerateGivesTheSameBytesForTheSameSeed) {
  const ProgramRun first = TpmCalc("--generate 30 --seed 1 --refused 2 --separator ,");
  const ProgramRun second = TpmCalc("--separator , --refused 2 --seed 1 --generate 30");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.output, second.output);
  // The header and 30 shifts, a line each.
  EXPECT_EQ(std::count(first.output.begin(), first.output.end(), '\n'), 31);
  EXPECT_NE(first.output, TpmCalc("--generate 30 --seed 2 --refused 2 --separator ,").output);
  // Piped back in, the shifts compute, two of them refused.
  const ProgramRun computed =
      TpmCalc("--generate 30 --seed 1 --refused 2 --separator , | " + std::string(TPM_CALC_COMMAND) + " --separator ,");
  EXPECT_EQ(computed.status, 0);
  std::size_t refused = 0;
  // With a delimiter on both sides, only a whole field counts as a refusal.
  for (std::size_t at = computed.output.find(";refused;"); at != std::string::npos;
       at = computed.output.find(";refused;", at + 1)) {
    ++refused;
  }
  EXPECT_EQ(refused, 2u);
  EXPECT_EQ(computed.output.find(";error;"), std::string::npos);
}

TEST(TeacherOptions, UsageErrorsExitWithTwo) {
  // The seed 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit integer
  // holds.
  for (const std::string arguments :
       {"--generate 3 --refused 5", "--generate 3 --refused 4", "--generate -1", "--generate 3x",
        "--seed 1 </dev/null", "--generate 3 --seed 18446744073709551616", "--generate 3 file.csv",
        "--header maybe </dev/null", "--encoding latin1 </dev/null", "--key a.html --key b.html </dev/null",
        "--generate 10001 --key a.html"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = TpmCalc(arguments);
    EXPECT_EQ(run.status, 2);
    // Searching back from position 0 can match only there, so this checks the prefix.
    EXPECT_EQ(run.output.rfind("tpm-calc: ", 0), 0u) << run.output;
    // Both streams are joined, so a single newline means one message and no other complete line,
    // such as a header or a shift.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

TEST(TeacherOptions, AHeaderThatCannotBeReadStopsTheRun) {
  // All twelve inputs are named before the thirteenth column repeats the first, so the repetition
  // is the only fault.
  const ProgramRun duplicate = TpmCalc("", "Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV;Tpcs");
  EXPECT_EQ(duplicate.status, 2);
  EXPECT_EQ(duplicate.output, "tpm-calc: column 13 of the header, \"Tpcs\", names Tpcs again\n");
  // The option makes a row of plain numbers count as a header. Only the start of the message is
  // compared, leaving the rest of the list of lacking inputs open.
  const ProgramRun notHeader = TpmCalc("--header yes", "1;2;3;4;5;6;7;8;9;10;11;12");
  EXPECT_EQ(notHeader.status, 2);
  EXPECT_TRUE(notHeader.output.starts_with("tpm-calc: column 1 of the header, \"1\", names no input; the header lacks "
                                           "Tpcs, Torg,"))
      << notHeader.output;
}

}  // namespace
