/*
 * Defines the command line options as one constant table whose rows hold an option's names, its
 * help and manual texts and a pointer to the function that takes its value. Where there is a
 * value, that function checks it and either stores the result in the Arguments it is handed or
 * throws CliError::Usage with a message in English or Czech. The functions share no state but
 * Arguments and each writes a single member of it, so they do not depend on the order of the
 * options. OptionTable hands the rows out to the rest of the program.
 */
#include "options/option_table.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "options/cli_error.h"
#include "options/value_syntax.h"
#include "calc/decimal_separator.h"
#include "documents/worksheet.h"
#include "variants/variant_code.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

// The order carries meaning: TakeMode turns a position in this list into an enumerator, so "yes"
// at index 1 becomes Mode::Yes. The static_assert there checks the enumerations and not this list,
// so swapping two names here would still compile and change what they select.
constexpr std::string_view kModes[] = {"auto", "yes", "no"};
// Only feeds the named choices of the delimiter row. ParseDelimiterOption compares with its own
// spellings, so a name added here is not accepted until it is added there too.
constexpr std::string_view kDelimiterNames[] = {"semicolon", "comma", "tab"};
// Read by the refusal text and by the encoding row. ParseEncodingOption decides what is accepted,
// so this list and that function have to agree.
constexpr std::string_view kEncodings[] = {"utf-8", "windows-1250", "iso-8859-2"};
// TakeLanguage searches this list itself, so here the names shown and the names accepted cannot
// drift apart. "en" stands first because it is the default.
constexpr std::string_view kLanguages[] = {"en", "cs"};
// Stays below 2,147,483,647, the smallest maximum a long may have, so the cast in TakeGenerate
// loses nothing on any platform.
constexpr unsigned long long kMaxShifts = 100'000'000;
// All bits set, the largest unsigned long long. No parsed value can exceed this bound, so
// ParseWholeNumber notices a larger number only by strtoull's range error.
constexpr unsigned long long kMaxSeed = ~0ULL;

// "auto, yes or no"; in Czech "auto, yes nebo no"
std::string Listed(std::span<const std::string_view> choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // The first name gets nothing before it, the last gets the word for "or" and those between get
    // a comma. For kModes, i = 0 adds "auto", i = 1 adds ", yes" and i = 2 adds " or no". Testing
    // i == 0 first keeps a list of one name free of a leading "or"; an empty list gives an empty
    // text.
    text += i == 0 ? "" : i + 1 == choices.size() ? Pick({" or ", " nebo "}) : ", ";
    text += choices[i];
  }
  return text;
}

// `what` is in the message language already.
[[noreturn]] void Refuse(std::string_view flag, const std::string& what) {
  // {1} becomes the flag and {2} the wanted value, as in "--header takes auto, yes or no". Callers
  // rely on this not returning: they read an optional or a found position right after the check
  // without an else branch, and would otherwise dereference an empty result.
  throw CliError::Usage(Say({"{1} takes {2}", "{1} přijímá {2}"}, {flag, what}));
}

// The position of `value` among kModes, as the mode enumerations list them.
template <typename Mode>
Mode TakeMode(std::string_view flag, std::string_view value) {
  // The cast below holds only while the enumerators are numbered in the order of kModes. The check
  // is made for each enumeration the template is used with, here HeaderMode and MarkMode, and
  // stops the build when one of them is renumbered.
  static_assert(static_cast<int>(Mode::Auto) == 0 && static_cast<int>(Mode::Yes) == 1 && static_cast<int>(Mode::No) == 2);
  const auto* found = std::find(std::begin(kModes), std::end(kModes), value);
  // The match is exact, so "Yes" and "y" are refused. Without this exit the end position, 3, would
  // be cast to a mode that has no name.
  if (found == std::end(kModes)) Refuse(flag, Listed(kModes));
  // The distance from the start is the enumerator's number: "no" is found at 2, which is Mode::No.
  return static_cast<Mode>(found - std::begin(kModes));
}

void TakeSeparator(Arguments& arguments, std::string_view flag, const char* value) {
  // The result goes straight into arguments, so after a refusal the separator there is empty, even
  // if an earlier value had been stored. Arguments is not fit for use once this has thrown.
  arguments.separator = ParseSeparatorOption(value);
  if (!arguments.separator) {
    // kUsableSeparatorRule supplies the English wording and the Czech one is written out here, so
    // a change of the rule has to reach both.
    Refuse(flag, Say({kUsableSeparatorRule, "jeden znak, který není číslice, znaménko, mezera ani písmeno exponentu"}));
  }
}

void TakeDelimiter(Arguments& arguments, std::string_view flag, const char* value) {
  // Parsed into a local first, so a refused value leaves arguments.delimiter as it was, unlike the
  // separator above.
  const std::optional<char> delimiter = ParseDelimiterOption(value);
  if (!delimiter) {
    // States ParseDelimiterOption's rule by hand in two languages; when that function accepts or
    // refuses something new, both texts need the same change.
    Refuse(flag, Say({"one ASCII character that is no quote, line break, digit, sign or exponent letter, or tab, "
                      "\\t, semicolon, comma",
                      "jeden znak ASCII, který není uvozovka, konec řádku, číslice, znaménko ani písmeno exponentu, "
                      "nebo tab, \\t, semicolon, comma"}));
  }
  arguments.delimiter = *delimiter;
}

void TakeHeader(Arguments& arguments, std::string_view flag, const char* value) {
  // TakeMode throws before the assignment takes place, so a refused value leaves the header mode
  // untouched.
  arguments.header = TakeMode<HeaderMode>(flag, value);
}

void TakeEncoding(Arguments& arguments, std::string_view flag, const char* value) {
  arguments.encoding = ParseEncodingOption(value);
  // An empty result is the sign of an unknown name. The message lists the names that can be given
  // and does not repeat the one that was.
  if (!arguments.encoding) Refuse(flag, Listed(kEncodings));
}

void TakeLanguage(Arguments& arguments, std::string_view flag, const char* value) {
  const auto* found = std::find(std::begin(kLanguages), std::end(kLanguages), std::string_view(value));
  if (found == std::end(kLanguages)) Refuse(flag, Listed(kLanguages));
  // Two languages fit a yes-or-no member: "cs" sets it and "en" clears it, so a later "en" undoes
  // an earlier "cs". A third name in kLanguages would pass the check above and count as English
  // here until this line is changed.
  arguments.czechResults = *found == "cs";
}

void TakeBom(Arguments& arguments, std::string_view flag, const char* value) {
  arguments.bom = TakeMode<MarkMode>(flag, value);
}

// Makes one function for each document kind, because a table row holds a plain function pointer
// and has no other place for the kind. Requests are appended in the order they are given.
template <DocumentKind kind>
void TakePage(Arguments& arguments, std::string_view flag, const char* value) {
  for (const PageRequest& page : arguments.pages) {
    // Compares kinds and not file names: a second --key is refused whatever file it names, while
    // --key and --worksheet go together. The scan has to come before the push_back, or a request
    // would meet itself.
    if (page.kind == kind) throw CliError::Usage(Say({"{1} is given twice", "{1} je zadán dvakrát"}, {flag}));
  }
  // The first character is read, so value must not be null here. An empty text cannot name a file;
  // "-" passes like any other name and is stored as it stands.
  if (*value == '\0') Refuse(flag, Say({"a file name", "název souboru"}));
  arguments.pages.push_back(PageRequest{kind, value});
}

void TakeGenerate(Arguments& arguments, std::string_view flag, const char* value) {
  const std::optional<unsigned long long> count = ParseWholeNumber(value, kMaxShifts);
  // The test asks whether there is a number, not which one, so 0 is a valid count. "100000001" is
  // one above the limit and is refused, as are "-1" and "1e3".
  if (!count) Refuse(flag, Say({"a number of shifts, 0 to {1}", "počet směn od 0 do {1}"}, {std::to_string(kMaxShifts)}));
  arguments.generate = static_cast<long>(*count);
}

void TakeSeed(Arguments& arguments, std::string_view flag, const char* value) {
  // An optional holding 0 still counts as present, so seed 0 is taken and only a text that does
  // not parse is refused. The result is stored before the check, so a refusal leaves the seed
  // empty.
  arguments.seed = ParseWholeNumber(value, kMaxSeed);
  if (!arguments.seed) {
    Refuse(flag, Say({"a whole number, 0 to {1}", "celé číslo od 0 do {1}"}, {std::to_string(kMaxSeed)}));
  }
}

void TakeRefused(Arguments& arguments, std::string_view flag, const char* value) {
  // Checks K against the fixed limit only. The manual's other bound, the number of shifts or
  // students, depends on options that may come later on the command line and so cannot be tested
  // at this point.
  const std::optional<unsigned long long> refused = ParseWholeNumber(value, kMaxGeneratedRefusals);
  if (!refused) {
    Refuse(flag, Say({"0 to {1}, one shift for each condition that can refuse",
                      "0 až {1}, po jedné směně za každou podmínku, kvůli které se výpočet odmítá"},
                     {std::to_string(kMaxGeneratedRefusals)}));
  }
  arguments.refused = static_cast<int>(*refused);
}

void TakeClass(Arguments& arguments, std::string_view flag, const char* value) {
  // Only an empty name is refused. The file is not opened here, so a name that leads nowhere is
  // not noticed at this step.
  if (*value == '\0') Refuse(flag, Say({"a file name", "název souboru"}));
  arguments.classList = value;
}

void TakeGrade(Arguments& arguments, std::string_view flag, const char* value) {
  // Tests the name alone. Which other options go with --grade is not decided here, since those
  // behind it on the command line may not have been taken yet.
  if (*value == '\0') Refuse(flag, Say({"a file name", "název souboru"}));
  arguments.grade = value;
}

void TakeVariant(Arguments& arguments, std::string_view flag, const char* value) {
  // ParseCode serves only as a check here and its result is dropped. What gets stored is the text
  // as typed, so whoever needs the variant itself has to parse it again.
  if (!ParseCode(value)) {
    Refuse(flag, Say({"a variant code of nine characters, such as 23F-7A9-PKK, as printed",
                      "kód varianty o devíti znacích, tak jak je vytištěný, např. 23F-7A9-PKK"}));
  }
  arguments.variant = value;
}

void TakeSite(Arguments& arguments, std::string_view flag, const char* value) {
  // Unlike the variant code, the stored value is the text CheckSite returns and not the one typed,
  // so later code should read arguments.site and not go back to the argument.
  const std::optional<std::string> site = CheckSite(value);
  if (!site) {
    // The length named in the message is what remains for the site once the tail of the check link
    // is taken off the longest link allowed. Computing it from the two constants keeps the message
    // right when either changes.
    Refuse(flag, Say({"the address of the published check page or of its folder: http:// or https://, a host and a "
                      "path, no query, at most {1} characters, such as https://example.edu/tpm/",
                      "adresu zveřejněné kontrolní stránky nebo její složky: http:// nebo https://, server a cestu, "
                      "bez dotazu, nejvýše {1} znaků, např. https://example.edu/tpm/"},
                     {std::to_string(kMaxCheckLinkBytes - kCheckLinkTailBytes)}));
  }
  arguments.site = *site;
}

// Czech stands first because it is the default, the reverse of kLanguages. TakeMoodleLanguage also
// relies on this order, so the two lists cannot be merged or sorted without changing it.
constexpr std::string_view kMoodleLanguages[] = {"cs", "en"};

void TakeMoodleLanguage(Arguments& arguments, std::string_view flag, const char* value) {
  const auto* found = std::find(std::begin(kMoodleLanguages), std::end(kMoodleLanguages), std::string_view(value));
  if (found == std::end(kMoodleLanguages)) Refuse(flag, Listed(kMoodleLanguages));
  // Decides by position: the first entry is Czech and whatever else was found is English. With the
  // entries swapped, "en" would select Czech, and a third entry would be taken for English.
  arguments.moodleLanguage = found == std::begin(kMoodleLanguages) ? MoodleLanguage::Czech : MoodleLanguage::English;
}

// The parameters are there to fit the signature of OptionDefinition::take. The option has no
// value, so the pointer is null and must not be read.
void TakeHelp(Arguments& arguments, std::string_view /*flag*/, const char* /*value*/) {
  arguments.asked = Arguments::Asked::Help;
}

void TakeVersion(Arguments& arguments, std::string_view /*flag*/, const char* /*value*/) {
  // Writes the same member as TakeHelp, so when both functions run, the later one decides what is
  // shown.
  arguments.asked = Arguments::Asked::Version;
}

// Each option once. The help text of a row is laid out beside its names, a
// line of it to a line of the help; the manual paragraph follows the names
// on the manual page. In both, {most} stands for the row's largest value,
// {choices} for its named values ("utf-8, windows-1250 or iso-8859-2") and
// {most-on-page} for the most generated shifts a page takes and
// {largest-class} for the most students a class list names, filled in by
// --help and the manual page.
constexpr OptionDefinition kOptions[] = {
    {"separator", 's', "C", {"a character", "znak"},
      "decimal separator, exactly one character; default: the\n"
      "one of your regional settings (LC_ALL, LC_NUMERIC, LANG),\n"
      "or \".\" with a warning when that locale cannot be loaded",
      R"roff(The decimal separator, exactly one character that is no digit, sign, space or
exponent letter. The default is the separator of your regional settings
(LC_ALL, then LC_NUMERIC, then LANG), "." when they cannot be read; when the
locale they name cannot be loaded (it was never generated on this machine), a
warning on standard error says so.)roff",
      TakeSeparator, kReadingLine | kGeneratingLine},
    {"delimiter", 'd', "D", {"a character", "znak"},
      "CSV field delimiter, one ASCII character or tab,\n"
      "\\t, semicolon, comma, but no quote, digit, sign or\n"
      "exponent letter; default \";\"",
      R"roff(The CSV field delimiter, one ASCII character other than a quote or a line
break, or one of the names \fBtab\fR, \fB\et\fR, \fBsemicolon\fR,
\fBcomma\fR.
A character that a number text can hold (a digit, "+", "\-", "E", "e")
would make the records unreadable and is refused.
The decimal separator may be the delimiter too when the numbers that hold it
are quoted, as spreadsheets write them; when they are not, the records have
too many fields, and
.B tpm\-calc
says so once on standard error.
The default is ";", the usual delimiter where the decimal
separator is a comma.)roff",
      TakeDelimiter, kReadingLine | kGeneratingLine, kDelimiterNames},
    {"header", 0, "H", {"a value", "hodnotu"},
      "auto (default): the first record is a header when none\n"
      "of its fields reads as a number; yes; no",
      R"roff(\fBauto\fR (the default): the first record is the header when none of
its fields reads as a number; \fByes\fR: the first record is the header;
\fBno\fR: there is no header.)roff",
      TakeHeader, kReadingLine, kModes},
    {"encoding", 'e', "E", {"a value", "název kódování"},
      "{choices}; default: UTF-8, or\n"
      "Windows-1250 (with a note) when the first 64 KiB are\n"
      "not UTF-8; a byte order mark decides over it",
      R"roff(The input's encoding: {choices},
converted with the C library's iconv. Without it, input whose first 64\ KiB
(with a terminal as standard output: whatever the first read brings)
are valid UTF\-8 is read as UTF\-8, and any other as Windows\-1250, the
encoding in which Czech spreadsheets save "CSV (odd\[u011B]len\[u00FD] st\[u0159]edn\[u00ED]kem)", with a
one\-line note on standard error. A byte order mark (UTF\-8, UTF\-16, UTF\-32)
decides over this option. In UTF\-8 input a malformed sequence
becomes U+FFFD, so a label shows it and a number holding it is an error; so
does a byte that Windows\-1250 leaves undefined.)roff",
      TakeEncoding, kReadingLine, kEncodings},
    {"bom", 0, "B", {"a value", "hodnotu"},
      "the CSV output's UTF-8 byte order mark: auto (default):\n"
      "when the input had a mark or was not UTF-8; yes; no",
      R"roff(Whether the CSV output (also of \fB\-\-generate\fR) starts with a UTF\-8 byte order
mark. \fBauto\fR (the default): when the input started with a mark or was
not UTF\-8, so that a file that came from Excel goes back to Excel readable;
\fByes\fR; \fBno\fR. Czech Excel opens a CSV file without the mark as
Windows\-1250 and shows "Sm\[u00C4]\[u203A]na" for "Sm\[u011B]na"; LibreOffice asks for the
character set in its import dialog and needs no mark. For \fB\-\-generate\fR,
auto writes no mark.)roff",
      TakeBom, kReadingLine | kGeneratingLine, kModes},
    {"language", 0, "L", {"a value", "hodnotu"},
      "the CSV results' header and outcome names: en (default:\n"
      "the names in code, for scripts) or cs (Czech)",
      R"roff(The language of the CSV results' header and outcome names: \fBen\fR (the
default), the names in code (\fBoutcome\fR, \fBok\fR, \fBrefused\fR,
\fBerror\fR, \fBProductiveTime\fR ...), which scripts read; \fBcs\fR, Czech
for a teacher's spreadsheet: \fBV\[u00FD]sledek\fR, \fBspo\[u010D]teno\fR, \fBodm\[u00ED]tnuto\fR,
\fBchyba\fR and the indicators' captions as the window shows them.)roff",
      TakeLanguage, kReadingLine, kLanguages},
    {"report", 'r', "OUT", {"a file name", "název souboru"},
      "write the HTML handout to OUT instead of CSV output\n"
      "(OUT \"-\" for this and the next four: standard output)",
      R"roff(Write the HTML handout to \fIOUT\fR instead of CSV to standard output;
\fB\-\fR writes it to standard output.
Any of \fB\-\-report\fR, \fB\-\-worksheet\fR, \fB\-\-key\fR, \fB\-\-moodle\fR and
\fB\-\-csv\fR may be given together, each once: all are written in one run
from one reading of the shifts (one drawing of a class), at most one of them
to standard output, and none is written unless all are.)roff",
      TakePage<DocumentKind::Handout>},
    {"worksheet", 'w', "OUT", {"a file name", "název souboru"},
      "write the exercise sheet to OUT",
      R"roff(Write the exercise sheet to \fIOUT\fR.)roff",
      TakePage<DocumentKind::Worksheet>},
    {"key", 'k', "OUT", {"a file name", "název souboru"},
      "write the answer key to OUT",
      R"roff(Write the answer key to \fIOUT\fR.)roff",
      TakePage<DocumentKind::AnswerKey>},
    {"moodle", 'm', "OUT", {"a file name", "název souboru"},
      "write a Moodle XML question bank to OUT",
      R"roff(Write a Moodle XML question bank to \fIOUT\fR: a question for each shift,
see \fBMOODLE\fR below.)roff",
      TakePage<DocumentKind::Moodle>},
    {"csv", 0, "OUT", {"a file name", "název souboru"},
      "write the results CSV to OUT too (without any of these\n"
      "five options it goes to standard output)",
      R"roff(Write the results CSV, which goes to standard output when no document is
named, to \fIOUT\fR, beside the pages asked for.)roff",
      TakePage<DocumentKind::OutcomeCsv>},
    {"generate", 'g', "N", {"a value", "počet směn"},
      "write N generated shifts instead of reading any;\n"
      "with a page option (N at most {most-on-page}), the page of them",
      R"roff(Write \fIN\fR generated shifts (0 to {most}) to standard output, or with
\fB\-\-report\fR, \fB\-\-worksheet\fR, \fB\-\-key\fR or \fB\-\-moodle\fR (\fIN\fR at most
{most-on-page}) that page of them; see \fBGENERATED SHIFTS\fR below.)roff",
      TakeGenerate, kNoUsageLine, {}, kMaxShifts},
    {"class", 'c', "LIST", {"a file name", "název souboru"},
      "give each student of the class list LIST (CSV, at most\n"
      "{largest-class} students) a generated shift; writes name, code and\n"
      "outcome, or the pages asked for",
      R"roff(Give each student of the class list \fILIST\fR (CSV, read as shift files
are, at most {largest-class} students) a generated shift of their own, and write the
results as CSV (the name, the variant code, the outcome and the eleven
indicator texts), or with page options the pages, all from one drawing: a
worksheet page per student, the key by name and by code, a Moodle question
per student, the handout, the results CSV (\fB\-\-csv\fR). See \fBCLASS
LISTS\fR below.)roff",
      TakeClass},
    {"variant", 'V', "CODE", {"a code", "kód varianty"},
      "rebuild the generated shift of a variant code",
      R"roff(Rebuild the generated shift that the variant code \fICODE\fR stands for,
and write its outcome as CSV, or with a page option its page, so that
anyone can check a student's shift.)roff",
      TakeVariant},
    {"grade", 0, "SHEET", {"a file name", "název souboru"},
      "grade the submissions of Moodle's grading worksheet SHEET\n"
      "(with --class, the list and seed that made the variants);\n"
      "writes it filled in; with --report, also the class report",
      R"roff(Grade the students' submissions in \fISHEET\fR, the grading worksheet of
a Moodle assignment with online text (Submissions \(-> Actions \(-> "Download
grading worksheet"), and write it filled in to standard output, to be uploaded
back; with \fB\-\-report\fR \fIOUT\fR also the class report. \fISHEET\fR may
instead be a quiz's responses export, which gives the report only. See
\fBGRADING IN MOODLE\fR below.)roff",
      TakeGrade},
    {"seed", 0, "S", {"a value", "číslo"},
      "the generator's seed, 0 to {most}; default 1",
      R"roff(The generator's seed, a whole number from 0 to {most};
the default is 1.)roff",
      TakeSeed, kGeneratingLine | kClassLine | kGradingLine, {}, kMaxSeed},
    {"refused", 0, "K", {"a value", "číslo"},
      "how many generated shifts are refused, 0 to {most}; default 0",
      R"roff(How many generated shifts are refused, 0 to {most} and at most \fIN\fR (or the
number of students); the default is 0.)roff",
      TakeRefused, kGeneratingLine | kClassLine | kGradingLine, {}, kMaxGeneratedRefusals},
    {"site", 0, "URL", {"an address", "adresu"},
      "where the check page is published (its folder or its\n"
      "own address), for the worksheet's QR codes",
      R"roff(Where the browser edition is published: the folder, such as
https://example.edu/tpm/, or the check page's own address,
https://example.edu/tpm/kontrola.html; http or https with a host, no query.
Each shift with a variant code on a worksheet then has a QR code leading to
the check page for its variant, \fIURL\fRkontrola.html?kod=\fICODE\fR.
A worksheet of generated shifts or of a class list needs it: a QR code
without a site would hold a link that no phone opens. The link is at most
271 characters, so that the QR code stays readable on paper.)roff",
      TakeSite},
    {"moodle-language", 0, "LANG", {"a language", "jazyk"},
      "the language of the students' Moodle (cs or en),\n"
      "which decides the decimal mark the bank asks for",
      R"roff(The language of the students' Moodle for \fB\-\-moodle\fR: \fBcs\fR (the
default), whose numerical answers take a decimal comma, or \fBen\fR, which
reads a comma as a thousands separator and takes a decimal point only. The
questions tell the students the decimal mark to use.)roff",
      TakeMoodleLanguage, kNoUsageLine, kMoodleLanguages},
    {"help", 'h', "", {},
      "show this help",
      R"roff(Show a short help and exit.)roff",
      TakeHelp},
    {"version", 0, "", {},
      "show the version",
      R"roff(Show the version and exit.)roff",
      TakeVersion},
};

}  // namespace

// The span refers to a constant array that lasts as long as the program, so callers may keep it
// and the pointers into it. The array is local to this file, which makes this the one way to reach
// the rows; a row added above appears here without further change.
std::span<const OptionDefinition> OptionTable() { return kOptions; }

}  // namespace tpm::cli
