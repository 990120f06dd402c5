// tpm-calc on files as spreadsheets save them: each cli/fixtures/NAME.csv is
// run with the options in NAME.args and must write NAME.expected to standard
// output and NAME.stderr to standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/shell_run.h"

namespace {

const std::filesystem::path kFixtures = TPM_FIXTURES_DIR;

// Binary mode keeps line ends unchanged for the comparison. A file that cannot be opened reads as
// an empty string: a fixture without .args runs with no options, and one without .stderr must
// print no notes.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    if (entry.path().extension() == ".csv") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(names.begin(), names.end());
  return names;
}

class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, GivesTheExpectedOutput) {
  const std::filesystem::path base = kFixtures / GetParam();
  // replace_extension changes the path it is called on, hence the copies of base. Final line ends
  // are cut because a newline would end the shell command before the file name.
  std::string arguments = Contents(std::filesystem::path(base).replace_extension(".args"));
  while (!arguments.empty() && arguments.back() == '\n') arguments.pop_back();
  // The process number keeps test processes running side by side from sharing this file.
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("tpm-fixture-" + std::to_string(::getpid()) + ".err");
  // The options go in unquoted, so the shell splits them and honours quotes in .args; the paths
  // stand in single quotes and must hold none themselves.
  const tpm::test::ProgramRun run =
      tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " " + arguments + " '" +
                       std::filesystem::path(base).replace_extension(".csv").string() + "' 2>'" + errors.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, Contents(std::filesystem::path(base).replace_extension(".expected")));
  EXPECT_EQ(Contents(errors), Contents(std::filesystem::path(base).replace_extension(".stderr")));
  std::filesystem::remove(errors);
}

// With Czech messages the output is the same bytes, and each English note
// has its Czech line in its place.
TEST_P(Fixture, GivesTheSameOutputWithCzechNotes) {
  const std::filesystem::path base = kFixtures / GetParam();
  std::string arguments = Contents(std::filesystem::path(base).replace_extension(".args"));
  while (!arguments.empty() && arguments.back() == '\n') arguments.pop_back();
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("tpm-fixture-cs-" + std::to_string(::getpid()) + ".err");
  // An empty LC_ALL counts as unset; a value there would override LC_MESSAGES.
  const tpm::test::ProgramRun run = tpm::test::Shell(
      "LC_ALL= LC_NUMERIC= LANG=C.UTF-8 LC_MESSAGES=cs_CZ.UTF-8 " + std::string(TPM_CALC_COMMAND) + " " + arguments +
      " '" + std::filesystem::path(base).replace_extension(".csv").string() + "' 2>'" + errors.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, Contents(std::filesystem::path(base).replace_extension(".expected")));
  const std::string english = Contents(std::filesystem::path(base).replace_extension(".stderr"));
  const std::string czech = Contents(errors);
  EXPECT_EQ(std::count(czech.begin(), czech.end(), '\n'), std::count(english.begin(), english.end(), '\n'));
  // A run without notes gives two empty texts, so only a run with notes must differ.
  if (!english.empty()) {
    EXPECT_NE(czech, english);
  }
  std::filesystem::remove(errors);
}

// The file's stem becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores; a hyphen in a fixture's name stops the test program.
INSTANTIATE_TEST_SUITE_P(SpreadsheetFiles, Fixture, ::testing::ValuesIn(FixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
