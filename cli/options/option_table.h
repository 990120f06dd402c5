#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "options/arguments.h"
#include "texts/text.h"

namespace tpm::cli {

// The usage lines an option is shown on, as a bit set: the line that reads
// shifts (and, with a page option, writes a page), the --generate line and
// the --class line and the --grade line.
enum UsageLine : unsigned { kNoUsageLine = 0, kReadingLine = 1, kGeneratingLine = 2, kClassLine = 4, kGradingLine = 8 };

// One option of tpm-calc, everything about it in one place: the parser, the
// help text and the manual page all read it from here.
struct OptionDefinition {
  std::string_view name;    // the long name without "--": "separator"
  char letter;              // the short name: 's' for -s; 0 for none
  std::string_view value;   // the value's name in the help, "C"; empty when it takes none
  Text needs;               // how a missing value is named: "a character" in "--separator needs a character"
  std::string_view help;    // the --help text beside the names, its lines as laid out there
  std::string_view manual;  // the manual page's paragraph, in roff
  // (In both, {most} and {choices} stand for `most` and `choices` below, and
  // {most-on-page} for kMaxGeneratedOnPage, when --help and the manual page
  // show them.)
  // Stores the value (nullptr for an option without one) in `arguments`;
  // throws CliError::Usage, naming the option as `flag` ("--separator"),
  // when it cannot take it.
  void (*take)(Arguments& arguments, std::string_view flag, const char* value);
  unsigned usage = kNoUsageLine;  // the usage lines it is shown on in brackets
  // The values it takes by name, the default first when it is one of them
  // ("auto", "yes", "no"); empty when its value is free or a number.
  std::span<const std::string_view> choices = {};
  // A whole-number value's largest (the smallest is 0); none for others.
  std::optional<unsigned long long> most = std::nullopt;
};

// Every option, in the order --help and the manual page list them.
std::span<const OptionDefinition> OptionTable();

}  // namespace tpm::cli
