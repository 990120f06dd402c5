/*
 * Builds the text of --help and the roff parts of the manual page from the option table and a few
 * lists kept here, so both quote the same names, limits and exit statuses. HelpText() runs a
 * template through Filled(), which hands each {name} to a matching entry of kFillers; these append
 * straight to the growing output, because their line breaking depends on what already stands on
 * the current line. ManualPage() builds every section first and then puts each in place of its
 * @MARKER@ line. OptionTableJson() turns the same option table into JSON. Nothing here keeps state
 * between calls.
 */
#include "options/help.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "calc/answer_rule.h"
#include "calc/enum_array.h"
#include "calc/indicator.h"
#include "calc/input_field.h"
#include "calc/utf8.h"
#include "calc/shift_evaluation.h"
#include "documents/outcome_csv.h"
#include "options/option_table.h"
#include "variants/class_list.h"
#include "variants/machine_kinds.h"
#include "records/shift_table.h"
#include "texts/json_text.h"

namespace tpm::cli {

namespace {

// The help without its lists: each {name} is filled in by kFillers.
constexpr std::string_view kHelp = R"({usage}

Computes the TPM indicators of one machine shift per CSV record, with the
texts the TPM calculator window shows. Reads FILE, or standard input when
FILE is missing or "-". Each record holds the twelve entry texts, taken
exactly as they stand: without a header in field order, {inputs}; a record of thirteen fields is
a label (the shift's name) followed by them. A first row with no number in
it is a header: it names the columns, in any order, by symbol or caption,
compared without case, accents, spaces, separators such as "_", a trailing
unit in [...] or (...) and a colon. Once the twelve inputs are named, one
other column is the label column whatever its name (first one named
{labels}); further columns are left
out with a note. A row of text that cannot be matched stops the run.
Records whose fields are all empty are skipped and counted on standard
error. Writes one record per shift to standard output, in the same order,
led by its label when the input had labels:
  {ok};<the eleven indicator texts, {first} to {last}>
  {refused};<the refusal message>
  {error};<the text of the error box, or how many fields the record had>
When the input had a header, the output starts with one: the label column's
name, {columns}.

With --report, writes instead one HTML page, a teacher's handout in Czech,
pages titled with the shift's label or "Směna N": for a computed shift two
A4 pages, the inputs, the indicators (ratios also in per cent), notes on
implausible entries, the six big losses as time, the effectiveness products
and every formula with the shift's numbers; else the refusal and its reason,
or the error, on one page.
With --worksheet, writes an exercise sheet (two shifts to an A4 page, the
inputs and an empty box for each indicator); with --key, the compact answer
key (a table row per shift, landscape A4). A record that gives an error
stops either, naming its line and field.

PAGE is --report, --worksheet, --key, --moodle or --csv (the results CSV to
a file of its own); any of them may be given together, each once, and all
are written in one run from one reading of the shifts.

--generate writes N realistic shifts as CSV with a header, labels and
variant codes, the same file for the same N and seed on every machine; K of
them (at most {most-refused}) are refused, each by another condition. With
a page option, it writes those pages of them instead. --class gives each
student of a class list (at most {largestClass} students) a shift of their own
and writes name, code and outcome (or the pages, all from one drawing);
--variant rebuilds the shift of a code. --moodle writes a Moodle XML question
bank. Each shift is drawn for one of these kinds of machine:
{kinds}.

Options:
{options}
Input and output are CSV (RFC 4180), the output UTF-8; blank lines are
skipped. A quote may only enclose a whole field, doubled inside it; a record
that breaks this rule is an error record, and reading goes on with the next
line (after an unclosed quote, with the line after the one where it opened).
Refuses to write into its input file; a page is written under a temporary
name and renamed when complete.

Exit status:
{exit})";

// What each exit status says, for --help and the manual page. Options are
// written "--help"; the manual shows them in bold.
struct ExitStatusText {
  int status;
  // One paragraph without line breaks: --help splits it at spaces and flows it anew, the manual
  // page leaves the flowing to roff.
  std::string_view when;
};

// Read by both AppendExitStatuses and ManualExitStatus, so a change here shows in --help and in
// the manual. Write an option as "--name" at the start or after a space or "(", or ManualProse
// will not set it in bold. Adjacent literals join without a gap, so each piece needs its own space
// at the seam.
constexpr ExitStatusText kExitStatuses[] = {
    {0, "The input was read to its end, whatever the outcomes of its records."},
    {2, "A usage error; a header that cannot be read (also a first row of text that names no input, and a "
        "header further on whose columns stand otherwise); an output, standard error too, that would be the "
        "input file; input that is largely NUL bytes; a class list with more students than --class takes; a record that gives an error in a worksheet or key; an "
        "input that cannot be read, an output (standard output, also for --help and --version, or the page) "
        "that cannot be written, or memory that runs out. A one-line message on standard error says which."},
};

// How wide a line of the help may run where a list is laid out.
constexpr std::size_t kWidth = 78;
// Where an option's help text starts, right of its names.
constexpr std::size_t kOptionTextColumn = 21;

// Appends each piece in turn. (Joining a literal and a std::string first
// makes g++ 12 at -O3 warn falsely, -Wrestrict.)
template <class... Pieces>
void Append(std::string& out, const Pieces&... pieces) {
  (out.append(std::string_view(pieces)), ...);
}

// Counts code points by leaving out UTF-8 continuation bytes (10xxxxxx): "Směna" is 6 bytes but 5
// characters. Byte counts would break lines with Czech names too early.
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// How many characters stand after the last newline of `out`, or in all of it when it has none. The
// line-breaking code asks this before each word, so template text that precedes a list on its line
// is counted too.
std::size_t Column(const std::string& out) {
  const std::size_t lineStart = out.rfind('\n');
  return Characters(std::string_view(out).substr(lineStart == std::string::npos ? 0 : lineStart + 1));
}

// The roff form of a name: a hyphen is "\-".
std::string Roff(std::string_view text) {
  std::string roff;
  for (char c : text) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

// `text` with each {name} in it replaced by what `fill` appends for the
// name; a name it does not know (it returns false) stays as it stands.
template <class Fill>
std::string Filled(std::string_view text, Fill fill) {
  std::string out;
  // `text` shrinks past each placeholder while `out` is not searched again, so braces in a
  // filled-in value are never taken for a placeholder.
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
    out += text.substr(0, open);
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // `fill` must append nothing when it returns false, for the name is then written back with its
    // braces right after whatever `out` holds.
    if (!fill(out, name)) Append(out, "{", name, "}");
    text.remove_prefix(close + 1);
  }
  return out += text;
}

// The names joined by ", " and a last " or ", in roff each in bold:
//   "utf-8, windows-1250 or iso-8859-2"
std::string Alternatives(std::span<const std::string_view> names, bool roff) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The separator goes before each name but the first, and only the last gets " or ": two names
    // give "a or b", one stands alone, and an empty list gives an empty text.
    if (i > 0) out += i + 1 < names.size() ? ", " : " or ";
    if (roff) {
      Append(out, "\\fB", Roff(names[i]), "\\fR");
    } else {
      out += names[i];
    }
  }
  return out;
}

// The largest value that the option `name` of the table takes.
unsigned long long MostOf(std::string_view name) {
  // An option that is absent from the table or has no largest value gives 0, so a renamed option
  // would show up in the help as a limit of 0 rather than as an error.
  for (const OptionDefinition& option : OptionTable()) {
    if (option.name == name && option.most) return *option.most;
  }
  return 0;
}

// An option's help or manual text with its values filled in (see
// OptionDefinition).
std::string OptionText(const OptionDefinition& option, std::string_view text, bool roff) {
  // "most" and "choices" count as known only when the option has them. Otherwise the lambda
  // returns false and the placeholder stays visible in the text, which the tests notice by looking
  // for a "{". The last two names are program-wide limits and work in the text of any option.
  return Filled(text, [&](std::string& out, std::string_view name) {
    if (name == "most" && option.most) {
      out += std::to_string(*option.most);
    } else if (name == "choices" && !option.choices.empty()) {
      out += Alternatives(option.choices, roff);
    } else if (name == "most-on-page") {
      out += std::to_string(kMaxGeneratedOnPage);
    } else if (name == "largest-class") {
      out += std::to_string(kMaxClassStudents);
    } else {
      return false;
    }
    return true;
  });
}

// The words joined by ", ", a line broken before a word that would pass kWidth.
void AppendFlowing(std::string& out, const std::vector<std::string_view>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The comma is joined to its word before measuring, so it counts towards the width and cannot
    // end up at the start of a line.
    const std::string word = std::string(words[i]) + (i + 1 < words.size() ? "," : "");
    // The 1 is the space before the word. With 70 characters on the line, a word of 7 makes 78 and
    // stays, while one of 8 makes 79 and moves to the next line. Text that the template puts after
    // the list is not measured.
    if (i > 0) out += Column(out) + 1 + Characters(word) > kWidth ? '\n' : ' ';
    out += word;
  }
}

// The help presents this list as the field order of a record without a header, so the order that
// AllOf gives has to be the one in which such records are read.
void AppendInputs(std::string& out) {
  std::vector<std::string_view> symbols;
  for (InputField field : AllOf<InputField>()) symbols.push_back(SymbolOf(field));
  AppendFlowing(out, symbols);
}

// "Směna, Označení, Label, Name or Název"
void AppendLabels(std::string& out) { out += Alternatives(kLabelColumnNames, false); }

// The output header's columns after the label column.
void AppendColumns(std::string& out) {
  std::vector<std::string_view> names = IndicatorColumnNames();
  // The outcome goes in front of the indicators, as it does in the output records, where only the
  // label precedes it.
  names.insert(names.begin(), kOutcomeColumn);
  AppendFlowing(out, names);
}

// "lis, soustruh, ..."
void AppendKinds(std::string& out) {
  std::vector<std::string_view> names;
  for (const MachineKind& kind : MachineKinds()) names.push_back(kind.name);
  AppendFlowing(out, names);
}

void AppendOption(std::string& out, const OptionDefinition& option) {
  const std::size_t lineStart = out.size();
  // A letter of 0 makes this an empty string, so it can be appended either way. The prefixes "
  // -s, " and six spaces are equally wide, which lines up the long names.
  const char letter[] = {option.letter, '\0'};
  Append(out, option.letter != 0 ? "  -" : "      ", letter, option.letter != 0 ? ", " : "", "--", option.name);
  if (!option.value.empty()) Append(out, " ", option.value);
  const std::size_t names = out.size() - lineStart;
  // Pads to the text column, but leaves at least two spaces after long names. "      --encoding E"
  // is 18 wide and gets 3 spaces, reaching column 21; names 20 wide get 2, so their first line of
  // text starts at column 22 and the following ones at 21 again.
  out.append(names + 2 > kOptionTextColumn ? 2 : kOptionTextColumn - names, ' ');
  const std::string help = OptionText(option, option.help, false);
  // The line breaks in an option's help are kept as written and only indented; nothing is wrapped
  // here, so the author of the text has to mind the width. The last line has no break of its own
  // and gets one before the loop ends.
  for (std::string_view text = help;;) {
    const std::size_t lineEnd = text.find('\n');
    out += text.substr(0, lineEnd);
    out += '\n';
    if (lineEnd == std::string_view::npos) break;
    text.remove_prefix(lineEnd + 1);
    out.append(kOptionTextColumn, ' ');
  }
}

// The words of a usage line: "tpm-calc", `lead`, each option on `line` as
// "[--separator C]", then `last`.
std::vector<std::string> UsageWords(std::string_view lead, UsageLine line, std::string_view last) {
  std::vector<std::string> words{"tpm-calc"};
  if (!lead.empty()) words.emplace_back(lead);
  for (const OptionDefinition& option : OptionTable()) {
    // `usage` is a set of bits, one option being able to stand on several usage lines.
    if ((option.usage & line) == 0) continue;
    // Option and value form a single word, so a line break never parts "--separator" from its "C".
    words.push_back("[--" + std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value)) + "]");
  }
  if (!last.empty()) words.emplace_back(last);
  return words;
}

// A usage line: its words before and after the options, also in roff.
struct Usage {
  std::string_view lead;
  UsageLine line;
  std::string_view last;
  // The roff forms are written by hand because ManualSynopsis takes only the options from
  // UsageWords. A change to `lead` or `last` needs the same change here.
  std::string_view roffLead;
  std::string_view roffLast;
};

constexpr Usage kUsages[] = {
    {"", kReadingLine, "[FILE]", "", "[\\fIFILE\\fR]"},
    {"PAGE OUT [PAGE OUT]...", kNoUsageLine, "[OPTION]... [FILE]",
     "\\fIPAGE OUT\\fR [\\fIPAGE OUT\\fR]...", "[\\fIOPTION\\fR]... [\\fIFILE\\fR]"},
    {"--generate N", kGeneratingLine, "", "\\fB\\-\\-generate\\fR \\fIN\\fR", ""},
    {"--class LIST|--variant CODE", kClassLine, "[PAGE OUT]...",
     "\\fB\\-\\-class\\fR \\fILIST\\fR|\\fB\\-\\-variant\\fR \\fICODE\\fR", "[\\fIPAGE OUT\\fR]..."},
    {"--grade SHEET [--class LIST]", kGradingLine, "[--report OUT.html]",
     "\\fB\\-\\-grade\\fR \\fISHEET\\fR [\\fB\\-\\-class\\fR \\fILIST\\fR]", "[\\fB\\-\\-report\\fR \\fIOUT.html\\fR]"},
};

// The usage lines, a long one continued under its first option.
void AppendUsage(std::string& out) {
  constexpr std::string_view kIndent = "       ";  // as wide as "Usage: "
  for (const Usage& usage : kUsages) {
    // Only the first element has the array's own address, so it alone gets "Usage: "; the others
    // start a new line with an indent of the same width.
    out += &usage == kUsages ? "Usage: " : "\n" + std::string(kIndent);
    const std::vector<std::string> words = UsageWords(usage.lead, usage.line, usage.last);
    // Continued lines start below the word after "tpm-calc": 7 for the indent, 8 for the name and
    // 1 for the space give 16.
    const std::size_t hang = Column(out) + Characters(words[0]) + 1;
    for (std::size_t i = 0; i < words.size(); ++i) {
      // A lead such as "PAGE OUT [PAGE OUT]..." is one word and stays whole. A word too long for
      // even a fresh line is not split but runs past kWidth.
      if (i > 0) out += Column(out) + 1 + Characters(words[i]) > kWidth ? "\n" + std::string(hang, ' ') : " ";
      out += words[i];
    }
  }
}

void AppendOptions(std::string& out) {
  for (const OptionDefinition& option : OptionTable()) AppendOption(out, option);
}

// Each exit status and what it says, the text flowed under its start.
void AppendExitStatuses(std::string& out) {
  constexpr std::size_t kTextColumn = 5;
  for (const ExitStatusText& exit : kExitStatuses) {
    const std::string status = std::to_string(exit.status);
    // Two spaces, the status and the padding fill the 5 columns: "  0  ". The subtraction is
    // unsigned, so a status may have at most three digits.
    Append(out, "  ", status, std::string(kTextColumn - 2 - status.size(), ' '));
    std::string_view rest = exit.when;
    for (bool first = true; !rest.empty(); first = false) {
      const std::size_t space = rest.find(' ');
      const std::string_view word = rest.substr(0, space);
      if (!first) out += Column(out) + 1 + Characters(word) > kWidth ? "\n" + std::string(kTextColumn, ' ') : " ";
      out += word;
      // The last word has no space after it and is removed by its full size; adding 1 to npos
      // would give 0, remove nothing and keep the loop running forever.
      rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    }
    out += '\n';
  }
}

using Filler = void (*)(std::string& out);

// Each name here answers to a {name} in kHelp, and the order does not matter. The entries are
// functions, so the tables they read are consulted only when the help is built.
const std::pair<std::string_view, Filler> kFillers[] = {
    {"usage", AppendUsage},
    {"inputs", AppendInputs},
    {"labels", AppendLabels},
    {"ok", [](std::string& out) { out += NameOf(OutcomeKind::Ok); }},
    {"refused", [](std::string& out) { out += NameOf(OutcomeKind::Refused); }},
    {"error", [](std::string& out) { out += NameOf(OutcomeKind::Error); }},
    {"first", [](std::string& out) { out += NameOf(AllOf<Indicator>().front()); }},
    {"last", [](std::string& out) { out += NameOf(AllOf<Indicator>().back()); }},
    {"columns", AppendColumns},
    {"kinds", AppendKinds},
    {"largestClass", [](std::string& out) { out += std::to_string(kMaxClassStudents); }},
    {"most-refused", [](std::string& out) { out += std::to_string(MostOf("refused")); }},
    {"options", AppendOptions},
    {"exit", AppendExitStatuses},
};

// What the manual says of an exit status: its text with each option in bold.
//   "--help and --version" -> "\fB\-\-help\fR and \fB\-\-version\fR"
std::string ManualProse(std::string_view text) {
  std::string roff;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An option starts only at the beginning of the text or after a space or "(", so other
    // hyphens, as in "one-line", are merely escaped.
    const bool option = text.substr(i, 2) == "--" && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '(');
    if (!option) {
      roff += text[i] == '-' ? std::string("\\-") : std::string(1, text[i]);
      continue;
    }
    std::size_t end = i + 2;
    while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
    Append(roff, "\\fB", Roff(text.substr(i, end - i)), "\\fR");
    // Steps back by one because the loop adds one: the character that ended the name, such as the
    // comma in "--version,", is then handled as ordinary text.
    i = end - 1;
  }
  return roff;
}

}  // namespace

std::string HelpText() {
  return Filled(kHelp, [](std::string& out, std::string_view name) {
    for (const auto& [fillerName, fill] : kFillers) {
      if (fillerName != name) continue;
      fill(out);
      return true;
    }
    // An unknown name stays in the help in its braces, where the test that looks for "{" finds it.
    return false;
  });
}

std::string ManualOptions() {
  std::string out;
  for (const OptionDefinition& option : OptionTable()) {
    out += ".TP\n";
    // A tag that is bold throughout can use the .B macro; one with a short name or a value mixes
    // plain, bold and italic and needs font escapes within the line.
    if (option.letter == 0 && option.value.empty()) {
      Append(out, ".B \\-\\-", Roff(option.name));
    } else {
      const char letter[] = {option.letter, '\0'};
      if (option.letter != 0) Append(out, "\\fB\\-", letter, "\\fR, ");
      Append(out, "\\fB\\-\\-", Roff(option.name), "\\fR");
      if (!option.value.empty()) Append(out, " \\fI", Roff(option.value), "\\fR");
    }
    Append(out, "\n", OptionText(option, option.manual, true), "\n");
  }
  return out;
}

std::string ManualSynopsis() {
  std::string out;
  for (const Usage& usage : kUsages) {
    if (!out.empty()) out += ".br\n";
    // With empty lead and last, the words are "tpm-calc" and the options. The loop below starts at
    // 1 because the program's name is written separately in bold.
    const std::vector<std::string> words = UsageWords("", usage.line, "");
    out += ".B tpm\\-calc\n";
    if (!usage.roffLead.empty()) out += std::string(usage.roffLead) + "\n";
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::string roff;
      for (const char c : words[i]) {
        if (c == '-') {
          roff += "\\-";
        } else if (c == ' ') {
          // The space between name and value switches from bold to italic: "[--separator C]"
          // becomes "[\-\-separator\fR \fIC]", and the step after the loop makes it
          // "[\fB\-\-separator\fR \fIC\fR]".
          roff += "\\fR \\fI";
        } else {
          roff += c;
        }
      }
      const std::size_t close = roff.rfind(']');
      out += "[\\fB" + roff.substr(1, close - 1) + "\\fR]\n";
    }
    if (!usage.roffLast.empty()) out += std::string(usage.roffLast) + "\n";
  }
  return out + ".br\n.B tpm\\-calc \\-\\-help\n|\n.B \\-\\-version\n";
}

// A UTF-8 text in roff's ASCII: each other character as \[uXXXX], a hyphen as "\-".
std::string RoffCharacters(std::string_view text) {
  std::string out;
  for (std::string_view rest = text; !rest.empty();) {
    // Each round moves on by the decoded length, so the decoder has to report at least 1 for text
    // that is not empty. Bytes that give no code point become "?".
    const Utf8Character character = DecodeUtf8(rest);
    rest.remove_prefix(character.length);
    const char32_t c = character.codePoint.value_or(U'?');
    // Room for the longest result: "\[u", up to 8 hex digits, "]" and the final null make 13.
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(c));
    out += c == U'-' ? std::string("\\-") : c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(escape);
  }
  return out;
}

namespace {

template <std::size_t N>
std::string RoffNames(const std::string_view (&names)[N]) {
  std::string out;
  for (std::string_view name : names) out += (out.empty() ? "\"" : ", \"") + RoffCharacters(name) + "\"";
  return out;
}

}  // namespace

std::string ManualClassColumns() {
  // The names come from the arrays and are escaped by RoffNames, but the prose between them goes
  // out as it stands, so its accented letters must be written as roff escapes by hand.
  return ".TP\nname\n" + RoffNames(kNameColumnNames) + "\n.TP\nfirst name and surname\n" +
         RoffNames(kFirstNameColumnNames) + " beside " + RoffNames(kSurnameColumnNames) +
         " (\"Jm\\[u00E9]no\" or \"Name\" beside a surname is the first name)\n.TP\nstudent number\n" +
         RoffNames(kNumberColumnNames) + "\n";
}

// The kinds of machine as a roff table: their ranges in the units of the entries.
std::string ManualKinds() {
  // Writes a whole number of small units as a decimal with a comma, for units of zero or more. 5
  // with 3 decimals is padded to "0005" and becomes "0,005"; 850 becomes "0,850", then "0,85";
  // 1000 becomes "1,000" and ends as "1", the comma keeping the zeros before it from being
  // stripped.
  auto decimal = [](long units, int decimals) {
    std::string text = std::to_string(units);
    if (decimals == 0) return text;
    text.insert(0, static_cast<std::size_t>(std::max(0, decimals + 1 - static_cast<int>(text.size()))), '0');
    text.insert(text.size() - static_cast<std::size_t>(decimals), ",");
    while (text.back() == '0') text.pop_back();
    if (text.back() == ',') text.pop_back();
    return text;
  };
  auto range = [&](WholeRange r, int decimals) { return decimal(r.low, decimals) + "\\(en" + decimal(r.high, decimals); };
  // A table for the tbl preprocessor with eight left-aligned columns, the first without a heading.
  // A new column needs a change in the format line, the headings and the rows below.
  std::string out = ".TS\nl1 l1 l1 l1 l1 l1 l1 l.\n\tWjm\tCV\tQh %\tZchyb %\tZnab %\tTps\tTtp\n";
  for (const MachineKind& kind : MachineKinds()) {
    // The decimals turn stored units into those of the heading: 985 per mille with 1 decimal is
    // printed as 98,5 under a per cent sign.
    out += RoffCharacters(kind.name) + "\t" + range(kind.performance, 3) + "\t" + range(kind.price, 2) + "\t" +
           range(kind.grossPerMille, 1) + "\t" + range(kind.processRejects, 2) + "\t" +
           range(kind.startUpRejects, 2) + "\t" + range(kind.changeoverMinutes, 0) + "\t" +
           range(kind.technologicalMinutes, 0) + "\n";
  }
  return out + ".TE\n";
}

std::string ManualExitStatus() {
  std::string out;
  for (const ExitStatusText& exit : kExitStatuses) {
    Append(out, ".TP\n.B ", std::to_string(exit.status), "\n", ManualProse(exit.when), "\n");
  }
  return out;
}

std::string ManualPage(std::string_view pageTemplate) {
  std::string page(pageTemplate);
  // The markers include their newline, so a whole line is replaced and each text has to end with a
  // newline itself.
  for (const auto& [marker, text] : {std::pair<std::string_view, std::string>{"@SYNOPSIS@\n", ManualSynopsis()},
                                     std::pair<std::string_view, std::string>{"@OPTIONS@\n", ManualOptions()},
                                     std::pair<std::string_view, std::string>{"@KINDS@\n", ManualKinds()},
                                     std::pair<std::string_view, std::string>{"@EXIT@\n", ManualExitStatus()},
                                     std::pair<std::string_view, std::string>{
                                         "@RIGHT_ANSWER_RULE@\n", RoffCharacters(kRightAnswerRule) + "\n"},
                                     std::pair<std::string_view, std::string>{"@CLASS_COLUMNS@\n", ManualClassColumns()}}) {
    // Only the first occurrence is replaced, and a template without the marker is left as it is,
    // with no error.
    const std::size_t at = page.find(marker);
    if (at != std::string::npos) page.replace(at, marker.size(), text);
  }
  // The largest class, wherever the prose names it.
  const std::string_view largestClass = "@LARGEST_CLASS@";
  // Runs after the sections are in place, so the marker is also filled in within inserted text.
  // The search resumes at the number just written, which has no "@" and so cannot match again.
  for (std::size_t at = page.find(largestClass); at != std::string::npos; at = page.find(largestClass, at)) {
    page.replace(at, largestClass.size(), std::to_string(kMaxClassStudents));
  }
  return page;
}

std::string OptionTableJson() {
  std::string out = "{";
  for (const OptionDefinition& option : OptionTable()) {
    // `out` holds just "{" before the first option, so its size tells whether a comma is due.
    // "value" is written even when empty, while "choices" and "most" appear only for options that
    // have them.
    Append(out, out.size() > 1 ? "," : "", JsonString(option.name), ":{\"value\":", JsonString(option.value));
    if (!option.choices.empty()) {
      out += ",\"choices\":[";
      // The first choice is recognised by its text, not its position, so it must not occur twice
      // in the list, or a comma would be lost.
      for (const std::string_view choice : option.choices) Append(out, choice == option.choices.front() ? "" : ",", JsonString(choice));
      out += "]";
    }
    if (option.most) Append(out, ",\"most\":", JsonString(std::to_string(*option.most)));
    out += "}";
  }
  return out += "}";
}

}  // namespace tpm::cli
