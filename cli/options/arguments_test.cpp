/*
 * Checks the command line from words to request, with no files read. Parse builds an argv from a
 * list of words and runs ParseArguments on it; the Resolve tests pass its result on with a locale
 * separator. UsageError turns a thrown usage error into its message and success into "", so tables
 * of cases can hold accepted and refused command lines side by side. The expected messages are the
 * English ones, so these tests depend on Say choosing English.
 */
#include "options/arguments.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "options/cli_error.h"
#include "options/option_table.h"

namespace tpm::cli {
namespace {

// The result owns its strings, so it may outlive the words that argv points to.
Arguments Parse(std::initializer_list<std::string> words) {
  std::vector<std::string> texts{"tpm-calc"};
  texts.insert(texts.end(), words);
  std::vector<char*> argv;
  // Pointers are taken only once `texts` is complete; adding a word later could move the strings
  // and leave argv dangling.
  for (std::string& text : texts) argv.push_back(text.data());
  // argv ends in a null pointer as in main, and argc does not count it.
  argv.push_back(nullptr);
  return ParseArguments(static_cast<int>(texts.size()), argv.data());
}

// The usage error's message, or "" when there is none.
template <class Call>
std::string UsageError(Call call) {
  // Only CliError is caught; any other exception leaves the helper and fails the test.
  try {
    call();
  } catch (const CliError& error) {
    // EXPECT rather than ASSERT, as the function returns a value and the message is still worth
    // comparing.
    EXPECT_EQ(error.kind, CliError::Kind::Usage);
    return error.message;
  }
  return "";
}

TEST(ParseArguments, ReadsEachOptionIntoItsType) {
  // The operand comes first to show that options after it are still read, and --gen that
  // getopt_long takes an unambiguous beginning of a long name.
  const Arguments arguments = Parse({"in.csv", "-s", ",", "--delimiter", "tab", "--header", "no", "-e", "cp1250",
                                     "-w", "sheet.html", "--gen", "30", "--seed", "7", "--refused", "2"});
  EXPECT_EQ(arguments.asked, Arguments::Asked::Run);
  EXPECT_EQ(arguments.separator, U',');
  EXPECT_EQ(arguments.delimiter, '\t');
  EXPECT_EQ(arguments.header, HeaderMode::No);
  EXPECT_EQ(arguments.encoding, Encoding::Windows1250);
  // ASSERT stops the test here, because front() on an empty vector is undefined.
  ASSERT_EQ(arguments.pages.size(), 1u);
  EXPECT_EQ(arguments.pages.front().kind, DocumentKind::Worksheet);
  EXPECT_EQ(arguments.pages.front().path, "sheet.html");
  EXPECT_EQ(arguments.generate, 30);
  EXPECT_EQ(arguments.seed, 7u);
  EXPECT_EQ(arguments.refused, 2);
  EXPECT_EQ(arguments.files, std::vector<std::string>{"in.csv"});
  // --help ends the reading: what follows it is not looked at.
  EXPECT_EQ(Parse({"--help", "--bogus"}).asked, Arguments::Asked::Help);
  // The first of the two wins, since reading stops there.
  EXPECT_EQ(Parse({"--version", "-h"}).asked, Arguments::Asked::Version);
}

TEST(ParseArguments, UsageErrorsNameTheOptionAsGiven) {
  // Must stay an aggregate: the arrays behind the initializer lists then live as long as `cases`.
  // With a constructor taking the list they would be gone after the initialization.
  struct Case {
    std::initializer_list<std::string> words;
    std::string message;
  };
  // Covers the separate ways to fail: a missing value, a value the option refuses, an option given
  // twice (-k and --key are one), an unknown option, and a value where none belongs. In
  // {"--generate", "-1"} the -1 is taken as the value, not as an option, so the complaint is about
  // the range.
  const Case cases[] = {
      {{"--separator", ",,"}, "--separator takes one character that is no digit, sign, space or exponent letter"},
      {{"-s"},                "--separator needs a character"},
      {{"-r"},                "--report needs a file name"},
      {{"--seed"},            "--seed needs a value"},
      {{"--header", "maybe"}, "--header takes auto, yes or no"},
      {{"-k", ""},            "--key takes a file name"},
      {{"--key", ""},         "--key takes a file name"},
      {{"--report", ""},      "--report takes a file name"},
      {{"--worksheet", ""},   "--worksheet takes a file name"},
      {{"-r", "a", "-k", "b", "--key", "c"}, "--key is given twice"},
      {{"--variant", "1BS-TJD-MRB"}, "--variant takes a variant code of nine characters, such as 23F-7A9-PKK, as printed"},
      {{"--site", "example.edu"},
       "--site takes the address of the published check page or of its folder: http:// or https://, a host and a "
       "path, no query, at most 242 characters, such as https://example.edu/tpm/"},
      {{"--moodle-language", "de"}, "--moodle-language takes cs or en"},
      {{"--generate", "-1"},  "--generate takes a number of shifts, 0 to 100000000"},
      {{"--refused", "5"},    "--refused takes 0 to 4, one shift for each condition that can refuse"},
      {{"--bogus"},           "unknown option --bogus"},
      {{"-x"},                "unknown option -x"},
      {{"--help=1"},          "--help takes no value"},  // getopt_long names it by its letter
      {{"--version=1"},       "--version takes no value"},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, which the shared EXPECT line alone would not.
    SCOPED_TRACE(c.message);
    EXPECT_EQ(UsageError([&] { Parse(c.words); }), c.message);
  }
}

// What the table tells others (the teacher's page builds its form from it)
// is what the options take: each named choice, and a whole number up to its
// largest but not beyond.
TEST(ParseArguments, TakesWhatTheOptionTableOffers) {
  for (const OptionDefinition& option : OptionTable()) {
    const std::string flag = "--" + std::string(option.name);
    for (const std::string_view choice : option.choices) {
      // Only Parse runs, so an option that needs another beside it can be tried alone.
      EXPECT_EQ(UsageError([&] { Parse({flag, std::string(choice)}); }), "") << flag << " " << choice;
    }
    // Options without a largest number have no bound to test.
    if (!option.most) continue;
    EXPECT_EQ(UsageError([&] { Parse({flag, std::to_string(*option.most)}); }), "") << flag;
    // Adding 1 to the largest 64-bit number would wrap to 0, a value that may well be accepted, so
    // 2^64 is written out as text. For a smaller bound such as 4 the word is "5".
    const std::string beyond = *option.most == ~0ULL ? "18446744073709551616" : std::to_string(*option.most + 1);
    // Any usage error will do; the wording is not compared here.
    EXPECT_NE(UsageError([&] { Parse({flag, beyond}); }), "") << flag << " " << beyond;
  }
}

TEST(Resolve, OptionsThatDoNotGoTogether) {
  struct Case {
    std::initializer_list<std::string> words;
    std::string message;
  };
  // An empty message marks a combination that must pass. Several stand beside a refused neighbour:
  // 10001 shifts fail with a key but pass with --csv, and 4 refused of 4 pass while 2 of 1 fail.
  // For x.html and ./x.html the message quotes the second path as it was typed, not in its
  // normalized form.
  const Case cases[] = {
      {{"-g", "3", "in.csv"},             "--generate, --class and --variant read no FILE"},
      {{"-g", "3", "--class", "c.csv"},   "one of --generate, --class and --variant at a time"},
      {{"-g", "10001", "-k", "k.html"},   "--generate with a page takes at most 10000 shifts"},
      {{"-g", "1", "--refused", "2"},     "--refused cannot exceed the number of shifts"},
      {{"--seed", "2"},                   "--seed and --refused go with --generate or --class"},
      {{"--variant", "1BS-TJD-MRA", "--seed", "2"}, "--seed and --refused go with --generate or --class"},
      {{"-g", "3", "--site", "https://x.cz/"}, "--site goes with --worksheet"},
      {{"-g", "3", "-w", "w.html"},
       "a worksheet of variant codes needs --site, the address where kontrola.html is published (such as "
       "https://example.edu/tpm/), so that its QR codes open on a phone"},
      {{"-w", "w.html", "--site", "https://x.cz/", "in.csv"}, ""},
      {{"-g", "3", "--key", "k.html"},    ""},
      {{"--class", "c.csv", "-w", "w.html", "--site", "https://x.cz/"}, ""},
      {{"a.csv", "b.csv"},                "at most one FILE"},
      {{"-g", "4", "--refused", "4"},     ""},
      {{"-r", "-", "a.csv"},              ""},
      {{"-r", "a", "-k", "b", "-w", "c", "-m", "d", "--csv", "e", "f.csv"}, ""},
      {{"-r", "-", "--csv", "-", "a.csv"}, "only one document can go to standard output (\"-\")"},
      {{"-k", "x.html", "-w", "./x.html", "a.csv"}, "two documents are to be written to ./x.html"},
      {{"-g", "10001", "--csv", "r.csv"}, ""},
      {{"-r", "-", "--moodle-language", "en", "a.csv"}, "--moodle-language goes with --moodle"},
      {{"-m", "-", "--moodle-language", "en", "a.csv"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Parse runs inside the call too, so an error already thrown while reading the words would
    // show up as a wrong message.
    EXPECT_EQ(UsageError([&] { Resolve(Parse(c.words), U','); }), c.message);
  }
}

TEST(Resolve, TheRequestTakesTheSeparatorGivenOrTheLocales) {
  // -d sets the field delimiter only; the decimal separator still comes from the locale, here a
  // point.
  const Request generate = Resolve(Parse({"-g", "5", "--seed", "9", "-d", ","}), U'.');
  // Refers into `generate`, which must therefore stay alive through the checks below.
  const ComputeRequest& shifts = std::get<ComputeRequest>(generate);
  ASSERT_TRUE(shifts.made.has_value());
  EXPECT_EQ(shifts.made->generator.count, 5);
  EXPECT_EQ(shifts.made->generator.seed, 9u);
  // Not given on the command line, so this is the generator's default.
  EXPECT_EQ(shifts.made->generator.refused, 0);
  EXPECT_EQ(shifts.read.delimiter, ',');
  EXPECT_EQ(shifts.read.separator, U'.');
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(shifts.documents, (std::vector<DocumentRequest>{{DocumentKind::ShiftsCsv, std::nullopt}}));

  const Request toStandardOutput = Resolve(Parse({"-s", ";", "--report", "-"}), U'.');
  const ComputeRequest& page = std::get<ComputeRequest>(toStandardOutput);
  // The separator given with -s wins over the locale's point.
  EXPECT_EQ(page.read.separator, U';');
  EXPECT_EQ(page.documents, (std::vector<DocumentRequest>{{DocumentKind::Handout, std::nullopt}}));
  // No operand was given, so the input stays standard input.
  EXPECT_EQ(page.input, "-");
  EXPECT_EQ(std::get<ComputeRequest>(Resolve(Parse({"in.csv"}), U',')).documents,
            (std::vector<DocumentRequest>{{DocumentKind::OutcomeCsv, std::nullopt}}));
  EXPECT_EQ(std::get<ComputeRequest>(Resolve(Parse({"--key", "k.html", "in.csv"}), U',')).documents,
            (std::vector<DocumentRequest>{{DocumentKind::AnswerKey, "k.html"}}));
}

// Every document of a class in one run, each to its file, in the order asked;
// the results CSV to standard output or its own file.
TEST(Resolve, DocumentsAskedTogether) {
  // Copied out on purpose: Resolve returns a temporary, and a reference into it would dangle after
  // this statement.
  const ComputeRequest all = std::get<ComputeRequest>(
      Resolve(Parse({"--class", "c.csv", "-w", "w.html", "--site", "https://x.cz/", "-k", "k.html", "-m", "q.xml", "-r",
                     "r.html", "--csv", "-"}),
              U','));
  // Vectors compare in order, so this also fails if the documents are sorted or grouped. The "-"
  // after --csv becomes a request without a file.
  EXPECT_EQ(all.documents, (std::vector<DocumentRequest>{{DocumentKind::Worksheet, "w.html"},
                                                          {DocumentKind::AnswerKey, "k.html"},
                                                          {DocumentKind::Moodle, "q.xml"},
                                                          {DocumentKind::Handout, "r.html"},
                                                          {DocumentKind::OutcomeCsv, std::nullopt}}));
  // Once a document is named, the results CSV is written only if --csv asks for it too.
  EXPECT_EQ(std::get<ComputeRequest>(Resolve(Parse({"-k", "k.html", "--csv", "v.csv", "in.csv"}), U',')).documents,
            (std::vector<DocumentRequest>{{DocumentKind::AnswerKey, "k.html"}, {DocumentKind::OutcomeCsv, "v.csv"}}));
}

// A Moodle bank's category is never empty: the class list's or the shift
// file's name, the seed of generated shifts; its students' language.
TEST(Resolve, AMoodleBankIsAlwaysNamed) {
  struct Case {
    std::initializer_list<std::string> words;
    std::string category;
    MoodleLanguage language;
  };
  // The folder and the extension are dropped, "a/3B.csv" -> "3B", and a class list adds its seed.
  // The last case gives no --seed, so its name shows the default seed, 1.
  const Case cases[] = {
      {{"-m", "q.xml", "tridy/smeny.csv"},                        "smeny",                        MoodleLanguage::Czech},
      {{"-m", "q.xml"},                                           "směny ze standardního vstupu", MoodleLanguage::Czech},
      {{"-m", "q.xml", "--class", "a/3B.csv", "--seed", "7"},     "3B, seed 7",                   MoodleLanguage::Czech},
      {{"-m", "q.xml", "-g", "5", "--moodle-language", "en"},     "seed 1",                       MoodleLanguage::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    // std::get throws if the request is of the other kind, so a case that ended up in grading
    // would fail here.
    const ComputeRequest request = std::get<ComputeRequest>(Resolve(Parse(c.words), U','));
    EXPECT_EQ(request.page.category, c.category);
    EXPECT_EQ(request.page.moodleLanguage, c.language);
  }
}

}  // namespace
}  // namespace tpm::cli
