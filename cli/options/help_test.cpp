#include "options/help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "options/option_table.h"

namespace tpm::cli {
namespace {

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

}  // namespace
}  // namespace tpm::cli
