#include "options/help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "options/option_table.h"
#include "variants/shift_generator.h"

namespace tpm::cli {
namespace {

// Every option that is not an action of its own (a page, --generate,
// --help, --version) is on the first usage line, in --help as on the manual
// page, and the --generate line has what goes with it.
TEST(Help, TheUsageLinesListEveryOption) {
  const std::string help = HelpText();
  const std::string reading = help.substr(0, help.find("tpm-calc --report"));
  const std::string generating = help.substr(help.find("tpm-calc --generate"), help.find("\n\n") - help.find("tpm-calc --generate"));
  const std::string synopsis = ManualSynopsis();
  for (const char* name : {"separator", "delimiter", "header", "encoding", "bom", "language"}) {
    EXPECT_NE(reading.find(std::string("[--") + name + " "), std::string::npos) << name << "\n" << reading;
    EXPECT_NE(synopsis.find(std::string("[\\fB\\-\\-") + name + "\\fR"), std::string::npos) << name;
  }
  for (const char* name : {"separator", "delimiter", "bom", "seed", "refused"}) {
    EXPECT_NE(generating.find(std::string("[--") + name + " "), std::string::npos) << name << "\n" << generating;
  }
  std::size_t options = 0;
  for (const OptionDefinition& option : OptionTable()) options += option.usage == kNoUsageLine ? 0 : 1;
  EXPECT_EQ(options, 8u);
}

std::size_t Characters(const std::string& line) {
  std::size_t count = 0;
  for (char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// What is laid out from the tables (after the usage lines) keeps to a
// terminal's width, and every option of the table is listed once, with its
// short name when it has one.
TEST(HelpText, ListsEveryOptionWithinEightyColumns) {
  const std::string help = HelpText();
  std::istringstream lines(help.substr(help.find("\n\n")));
  for (std::string line; std::getline(lines, line);) {
    SCOPED_TRACE(line);
    EXPECT_LE(Characters(line), 80u);
  }
  EXPECT_EQ(help.find('{'), std::string::npos);  // every list filled in
  for (const OptionDefinition& option : OptionTable()) {
    SCOPED_TRACE(option.name);
    const std::string names = (option.letter != 0 ? std::string("-") + option.letter + ", " : std::string("    ")) +
                              "--" + std::string(option.name) + " ";
    EXPECT_EQ(help.find("\n  " + names), help.rfind("\n  " + names));
    EXPECT_NE(help.find("\n  " + names), std::string::npos);
  }
}

// The limits that --help and the manual page quote are the option table's
// own values, and both say the same of each exit status.
TEST(Help, QuotesTheTablesValuesAndTheExitStatusesOnce) {
  const std::string help = HelpText();
  const std::string manual = ManualOptions();
  EXPECT_EQ(manual.find('{'), std::string::npos);  // every value filled in
  for (const OptionDefinition& option : OptionTable()) {
    SCOPED_TRACE(option.name);
    if (option.most) {
      EXPECT_NE(manual.find(" to " + std::to_string(*option.most)), std::string::npos);
    }
  }
  EXPECT_NE(help.find("--encoding E   utf-8, windows-1250 or iso-8859-2;"), std::string::npos);
  EXPECT_NE(manual.find("\\fButf\\-8\\fR, \\fBwindows\\-1250\\fR or \\fBiso\\-8859\\-2\\fR"), std::string::npos);
  EXPECT_NE(help.find("(N at most " + std::to_string(kMaxGeneratedOnPage) + ")"), std::string::npos);
  EXPECT_NE(help.find("(at most " + std::to_string(kMaxGeneratedRefusals) + ") are refused"), std::string::npos);

  const std::string exits = ManualExitStatus();
  EXPECT_EQ(exits.find(".TP\n.B 0\nThe input was read to its end, whatever the outcomes of its records.\n.TP\n.B 2\n"), 0u);
  EXPECT_NE(exits.find("also for \\fB\\-\\-help\\fR and \\fB\\-\\-version\\fR, or"), std::string::npos);
  EXPECT_NE(help.find("Exit status:\n  0  The input was read to its end, whatever the outcomes of its records.\n"
                      "  2  A usage error;"),
            std::string::npos);
  EXPECT_NE(help.find("--class takes; a record"), std::string::npos);  // the exit statuses flowed under their number
}

}  // namespace
}  // namespace tpm::cli
