#include "options/help.h"

#include <gtest/gtest.h>

#include <string>

#include "options/option_table.h"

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
  for (const char* name : {"separator", "delimiter", "header", "encoding", "bom"}) {
    EXPECT_NE(reading.find(std::string("[--") + name + " "), std::string::npos) << name << "\n" << reading;
    EXPECT_NE(synopsis.find(std::string("[\\fB\\-\\-") + name + "\\fR"), std::string::npos) << name;
  }
  for (const char* name : {"separator", "delimiter", "bom", "seed", "refused"}) {
    EXPECT_NE(generating.find(std::string("[--") + name + " "), std::string::npos) << name << "\n" << generating;
  }
  std::size_t options = 0;
  for (const OptionDefinition& option : OptionTable()) options += option.usage == kNoUsageLine ? 0 : 1;
  EXPECT_EQ(options, 7u);
}

}  // namespace
}  // namespace tpm::cli
