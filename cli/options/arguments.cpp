#include "options/arguments.h"

#include <getopt.h>

#include <string>
#include <string_view>
#include <vector>

#include "options/cli_error.h"
#include "options/option_table.h"

namespace tpm::cli {

namespace {

// The option table in getopt_long's terms. An option without a letter is
// known to getopt_long by a number above every character.
class GetoptTable {
 public:
  GetoptTable() {
    shortOptions_ = ":";  // a missing value is told apart from an unknown option
    for (const OptionDefinition& option : OptionTable()) {
      const int value = ValueOf(option);
      longOptions_.push_back({option.name.data(), option.value.empty() ? no_argument : required_argument, nullptr,
                              value});
      if (option.letter == 0) continue;
      shortOptions_ += option.letter;
      if (!option.value.empty()) shortOptions_ += ':';
    }
    longOptions_.push_back({nullptr, 0, nullptr, 0});
  }

  const char* ShortOptions() const { return shortOptions_.c_str(); }
  const option* LongOptions() const { return longOptions_.data(); }

  // The option getopt_long returned as `value`, if it is one of the table.
  static const OptionDefinition* Find(int value) {
    for (const OptionDefinition& option : OptionTable()) {
      if (ValueOf(option) == value) return &option;
    }
    return nullptr;
  }

 private:
  static int ValueOf(const OptionDefinition& option) {
    constexpr int kFirstNumber = 256;
    return option.letter != 0 ? option.letter : kFirstNumber + static_cast<int>(&option - OptionTable().data());
  }

  std::string shortOptions_;
  std::vector<option> longOptions_;
};

std::string Flag(const OptionDefinition& option) { return "--" + std::string(option.name); }

// The usage error for what getopt_long could not take: `given` is the
// argument it stopped at.
CliError NotTaken(int returned, const char* given) {
  const OptionDefinition* option = GetoptTable::Find(optopt);
  if (returned == ':' && option != nullptr) return CliError::Usage(Flag(*option) + " needs " + std::string(option->needs));
  if (option != nullptr) return CliError::Usage(Flag(*option) + " takes no value");  // as in --help=x
  if (optopt != 0) return CliError::Usage("unknown option -" + std::string(1, static_cast<char>(optopt)));
  return CliError::Usage("unknown option " + std::string(given));
}

}  // namespace

Arguments ParseArguments(int argc, char** argv) {
  const GetoptTable table;
  Arguments arguments;
  opterr = 0;
  optind = 0;  // start afresh, also on a second call
  for (int returned; (returned = getopt_long(argc, argv, table.ShortOptions(), table.LongOptions(), nullptr)) != -1;) {
    const OptionDefinition* option = returned == '?' || returned == ':' ? nullptr : GetoptTable::Find(returned);
    if (option == nullptr) throw NotTaken(returned, argv[optind - 1]);
    option->take(arguments, Flag(*option), optarg);
    if (arguments.asked != Arguments::Asked::Run) return arguments;
  }
  arguments.files.assign(argv + optind, argv + argc);
  return arguments;
}

Request Resolve(const Arguments& arguments, char32_t localeSeparator) {
  const char32_t separator = arguments.separator.value_or(localeSeparator);
  if (arguments.generate) {
    if (!arguments.files.empty() || arguments.page) throw CliError::Usage("--generate reads no FILE and writes CSV only");
    GeneratorRequest generator;
    generator.count = *arguments.generate;
    generator.seed = arguments.seed.value_or(generator.seed);
    generator.refused = arguments.refused.value_or(generator.refused);
    if (generator.refused > generator.count) throw CliError::Usage("--refused cannot exceed the number of shifts");
    return GenerateRequest{generator, arguments.delimiter, separator, arguments.bom == MarkMode::Yes};
  }
  if (arguments.seed || arguments.refused) throw CliError::Usage("--seed and --refused go with --generate");
  if (arguments.files.size() > 1) throw CliError::Usage("at most one FILE");
  ComputeRequest request;
  request.read = ReadOptions{arguments.delimiter, separator, arguments.header};
  request.encoding = arguments.encoding;
  request.bom = arguments.bom;
  if (arguments.page) {
    request.document = arguments.page->kind;
    if (arguments.page->path != "-") request.pageFile = arguments.page->path;
  }
  if (!arguments.files.empty()) request.input = arguments.files.front();
  return request;
}

}  // namespace tpm::cli
