/*
 * Turns a command line into a checked request in two steps. ParseArguments walks argv with
 * getopt_long, using the lists GetoptTable builds from the option table, and lets each option
 * store its value in Arguments. Resolve then weighs the options against one another: with --grade
 * it hands over to Grading, otherwise Made settles whether shifts are made or read, and Documents
 * pairs document kinds with files. Both steps throw at the first problem they meet, so the order
 * of the checks decides which message the user sees.
 */
#include "options/arguments.h"

#include <getopt.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "options/cli_error.h"
#include "options/option_table.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

// A file's name without its folder and extension: "tridy/studenti.csv" -> "studenti".
std::string BaseName(const std::string& path) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // Only the last extension goes, "a.tar.gz" -> "a.tar"; a leading dot stays, so ".csv" does not
  // become empty.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  // A path ending in a slash leaves no name, so the path itself stands in.
  return name.empty() ? path : name;
}

// The option table in getopt_long's terms. An option without a letter is
// known to getopt_long by a number above every character.
class GetoptTable {
 public:
  GetoptTable() {
    shortOptions_ = ":";  // a missing value is told apart from an unknown option
    for (const OptionDefinition& option : OptionTable()) {
      const int value = ValueOf(option);
      // getopt_long reads the name as a C string through this pointer, so names in the option
      // table must end in a null character and outlive this object. The null flag makes it return
      // the value instead of storing it.
      longOptions_.push_back({option.name.data(), option.value.empty() ? no_argument : required_argument, nullptr,
                              value});
      if (option.letter == 0) continue;
      // A colon after a letter says that it takes a value: -s with one and -h without give ":s:h".
      shortOptions_ += option.letter;
      if (!option.value.empty()) shortOptions_ += ':';
    }
    // getopt_long is given no length; this entry of zeros ends the list.
    longOptions_.push_back({nullptr, 0, nullptr, 0});
  }

  // Both pointers look into this object's members, so it must live until the last getopt_long
  // call.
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
    // The number comes from the option's place in the table, so `option` must refer to the table's
    // own entry, not a copy: a letterless fourth entry gets 256 + 3 = 259.
    return option.letter != 0 ? option.letter : kFirstNumber + static_cast<int>(&option - OptionTable().data());
  }

  std::string shortOptions_;
  std::vector<option> longOptions_;
};

// The long spelling is used even when the letter was typed, so an empty value after -k is reported
// for --key.
std::string Flag(const OptionDefinition& option) { return "--" + std::string(option.name); }

// The usage error for what getopt_long could not take: `given` is the
// argument it stopped at.
CliError NotTaken(int returned, const char* given) {
  // For an unknown long option optopt is 0, which matches no entry, as a missing letter is
  // numbered from 256 up.
  const OptionDefinition* option = GetoptTable::Find(optopt);
  if (returned == ':' && option != nullptr) {
    return CliError::Usage(Say({"{1} needs {2}", "{1} potřebuje {2}"}, {Flag(*option), Say(option->needs)}));
  }
  if (option != nullptr) {  // as in --help=x
    return CliError::Usage(Say({"{1} takes no value", "{1} se píše bez hodnoty"}, {Flag(*option)}));
  }
  // An unknown letter may be one of several in an argument, so it is named alone; an unknown long
  // option is quoted whole.
  const std::string unknown = optopt != 0 ? "-" + std::string(1, static_cast<char>(optopt)) : std::string(given);
  return CliError::Usage(Say({"unknown option {1}", "neznámý přepínač {1}"}, {unknown}));
}

}  // namespace

Arguments ParseArguments(int argc, char** argv) {
  const GetoptTable table;
  Arguments arguments;
  // Keeps getopt_long from printing its own message beside the thrown one.
  opterr = 0;
  optind = 0;  // start afresh, also on a second call
  for (int returned; (returned = getopt_long(argc, argv, table.ShortOptions(), table.LongOptions(), nullptr)) != -1;) {
    // '?' and ':' are failure codes here, so no option in the table can have either as its letter.
    const OptionDefinition* option = returned == '?' || returned == ':' ? nullptr : GetoptTable::Find(returned);
    if (option == nullptr) throw NotTaken(returned, argv[optind - 1]);
    // optarg is null for an option that takes no value.
    option->take(arguments, Flag(*option), optarg);
    if (arguments.asked != Arguments::Asked::Run) return arguments;
  }
  // getopt_long has moved the operands behind the options by now, so they are what is left from
  // optind on.
  arguments.files.assign(argv + optind, argv + argc);
  return arguments;
}

namespace {

// The shifts the arguments ask to make, if any, and what they are called.
std::optional<MadeShifts> Made(const Arguments& arguments) {
  // Presence counts, not the value: --generate 0 is a source too.
  const int sources = (arguments.generate ? 1 : 0) + (arguments.classList ? 1 : 0) + (arguments.variant ? 1 : 0);
  if (sources > 1) {
    throw CliError::Usage(Say({"one of --generate, --class and --variant at a time",
                               "zadejte jen jedno z --generate, --class a --variant"}));
  }
  if (sources == 1 && !arguments.files.empty()) {
    throw CliError::Usage(Say({"--generate, --class and --variant read no FILE",
                               "s --generate, --class a --variant se nezadává žádný FILE"}));
  }
  // Must come before the return for no source, or a lone --seed would be dropped silently; with
  // --variant it is refused as well.
  if ((arguments.seed || arguments.refused) && !arguments.generate && !arguments.classList) {
    throw CliError::Usage(Say({"--seed and --refused go with --generate or --class",
                               "--seed a --refused patří k --generate nebo --class"}));
  }
  if (sources == 0) return std::nullopt;
  MadeShifts made;
  // Options not given keep the defaults of GeneratorRequest.
  made.generator.seed = arguments.seed.value_or(made.generator.seed);
  made.generator.refused = arguments.refused.value_or(made.generator.refused);
  const std::string seed = "seed " + std::to_string(made.generator.seed);
  if (arguments.generate) {
    made.generator.count = *arguments.generate;
    made.category = seed;
    // Equality passes: 4 refused of 4. A class list has no such check here, since its size is not
    // known before it is read.
    if (made.generator.refused > made.generator.count) {
      throw CliError::Usage(Say({"--refused cannot exceed the number of shifts", "--refused nesmí být větší než počet směn"}));
    }
  } else if (arguments.classList) {
    made.from = MadeShifts::From::ClassList;
    made.classList = *arguments.classList;
    made.category = BaseName(made.classList) + ", " + seed;
  } else {
    made.from = MadeShifts::From::Code;
    made.code = *arguments.variant;
    made.category = "varianta " + made.code;
  }
  return made;
}

// The documents the arguments name, each to its file; refuses two to one
// file (by the name as given, "./k.html" and "k.html" alike) or to standard
// output.
std::vector<DocumentRequest> Documents(const Arguments& arguments) {
  std::vector<DocumentRequest> documents;
  std::vector<std::string> names;  // the files as compared
  for (const PageRequest& page : arguments.pages) {
    // Compares spelling alone, without asking the file system: "./k.html" and "a/../k.html" both
    // become "k.html".
    const std::string name = page.path == "-" ? "-" : std::filesystem::path(page.path).lexically_normal().string();
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      throw CliError::Usage(page.path == "-" ? Say({"only one document can go to standard output (\"-\")",
                                                    "na standardní výstup (\"-\") může jít jen jeden dokument"})
                                             : Say({"two documents are to be written to {1}",
                                                    "do souboru {1} mají jít dva dokumenty"},
                                                   {page.path}));
    }
    names.push_back(name);
    documents.push_back({page.kind, page.path == "-" ? std::nullopt : std::optional<std::string>(page.path)});
  }
  return documents;
}

}  // namespace

namespace {

GradeRequest Grading(const Arguments& arguments) {
  // The size is tested before front(), which needs a page to exist.
  if (arguments.generate || arguments.variant || !arguments.files.empty() || arguments.site ||
      arguments.pages.size() > 1 || (arguments.pages.size() == 1 && arguments.pages.front().kind != DocumentKind::Handout)) {
    throw CliError::Usage(Say({"--grade goes with --class, --seed, --refused and --report only",
                               "--grade patří jen k --class, --seed, --refused a --report"}));
  }
  // --generate is already ruled out above, so a class list is the only thing a seed can belong to.
  if ((arguments.seed || arguments.refused) && !arguments.classList) {
    throw CliError::Usage(Say({"--seed and --refused go with --class", "--seed a --refused patří k --class"}));
  }
  GradeRequest request;
  request.sheet = *arguments.grade;
  request.classList = arguments.classList;
  request.generator.seed = arguments.seed.value_or(request.generator.seed);
  request.generator.refused = arguments.refused.value_or(request.generator.refused);
  request.delimiter = arguments.delimiter;
  request.encoding = arguments.encoding;
  // "-" is kept as it is here, while a DocumentRequest has no file for standard output.
  if (!arguments.pages.empty()) request.reportFile = arguments.pages.front().path;
  return request;
}

}  // namespace

Request Resolve(const Arguments& arguments, char32_t localeSeparator) {
  // Grading has its own checks; none of those below run for it, and the locale's separator is not
  // used.
  if (arguments.grade) return Grading(arguments);
  const char32_t separator = arguments.separator.value_or(localeSeparator);
  std::optional<MadeShifts> made = Made(arguments);
  const auto asked = [&](DocumentKind kind) {
    return std::any_of(arguments.pages.begin(), arguments.pages.end(),
                       [&](const PageRequest& page) { return page.kind == kind; });
  };
  // Any document but the results CSV counts as a page, a Moodle bank too.
  const bool pages = std::any_of(arguments.pages.begin(), arguments.pages.end(),
                                 [](const PageRequest& page) { return page.kind != DocumentKind::OutcomeCsv; });
  if (arguments.moodleLanguage && !asked(DocumentKind::Moodle)) {
    throw CliError::Usage(Say({"--moodle-language goes with --moodle", "--moodle-language patří k --moodle"}));
  }
  if (arguments.site && !asked(DocumentKind::Worksheet)) {
    throw CliError::Usage(Say({"--site goes with --worksheet", "--site patří k --worksheet"}));
  }
  // Shifts read from a file need no --site for a worksheet; only made ones do.
  if (made && asked(DocumentKind::Worksheet) && !arguments.site) {
    throw CliError::Usage(Say({"a worksheet of variant codes needs --site, the address where kontrola.html is "
                               "published (such as https://example.edu/tpm/), so that its QR codes open on a phone",
                               "pracovní list s kódy variant potřebuje --site, adresu, kde je zveřejněná stránka "
                               "kontrola.html (např. https://example.edu/tpm/), aby se jeho QR kódy otevřely v telefonu"}));
  }
  // 10000 shifts still pass, and 10001 do when only the results CSV is asked for.
  if (made && made->from == MadeShifts::From::Generator && pages && made->generator.count > kMaxGeneratedOnPage) {
    throw CliError::Usage(Say({"--generate with a page takes at most {1}", "--generate se stránkou dovoluje nejvýše {1}"},
                              {Count(kMaxGeneratedOnPage, {"shift", "shifts", "směnu", "směny", "směn"})}));
  }
  if (arguments.files.size() > 1) throw CliError::Usage(Say({"at most one FILE", "nejvýše jeden FILE"}));
  ComputeRequest request;
  request.read = ReadOptions{arguments.delimiter, separator, arguments.header};
  request.encoding = arguments.encoding;
  request.bom = arguments.bom;
  // With neither branch taken, the request keeps its default document, the results CSV to standard
  // output; this also holds for --class and --variant.
  if (!arguments.pages.empty()) {
    request.documents = Documents(arguments);
  } else if (made && made->from == MadeShifts::From::Generator) {
    request.documents = {DocumentRequest{DocumentKind::ShiftsCsv, std::nullopt}};
  }
  if (!arguments.files.empty()) request.input = arguments.files.front();
  request.page.site = arguments.site.value_or("");
  request.page.moodleLanguage = arguments.moodleLanguage.value_or(MoodleLanguage::Czech);
  // A bank's category is never empty: the shift file's name, as a class list's is.
  request.page.category = arguments.files.empty() || arguments.files.front() == "-"
                              ? std::string("směny ze standardního vstupu")
                              : BaseName(arguments.files.front());
  request.page.czechResults = arguments.czechResults;
  if (made) {
    // Replaces the name taken from the input, since made shifts have no FILE. Both settings must
    // be read from `made` before it is moved away.
    request.page.category = made->category;
    request.page.studentPerPage = made->from != MadeShifts::From::Generator;
    request.made = std::move(made);
  }
  return request;
}

}  // namespace tpm::cli
