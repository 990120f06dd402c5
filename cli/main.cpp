// tpm-calc: the calculator's computation for many sets of inputs at once.

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "answer_key.h"
#include "batch.h"
#include "input_encoding.h"
#include "report.h"
#include "report_file.h"
#include "same_file.h"
#include "shift_generator.h"
#include "worksheet.h"
#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "calc/utf8.h"
#include "separator_option.h"

namespace {

// The limits, defaults and exit statuses stand here as plain text, so a change to the option table
// or to the checks in Run has to be repeated here. The raw string prints \t as a backslash and a
// letter, which is how the user types it.
constexpr const char* kHelp = R"(Usage: tpm-calc [--separator C] [--delimiter D] [--header H] [FILE]
       tpm-calc --report|--worksheet|--key OUT.html [OPTION]... [FILE]
       tpm-calc --generate N [--seed S] [--refused K] [--separator C] [--delimiter D]

Computes the TPM indicators of one machine shift per CSV record, with the
texts the TPM calculator window shows. Reads FILE, or standard input when
FILE is missing or "-". Each record holds the twelve entry texts, taken
exactly as they stand: without a header in field order, Tpcs, Torg, Tosob,
Tpu, Tup, Tps, Ttp, Wjm, Qh, Zchyb, Znab, CV; a record of thirteen fields is
a label (the shift's name) followed by them. A header names the columns, in
any order, by symbol or caption (with or without the unit), and a label
column as Směna, Označení, Label, Name or Název. Records whose fields are
all empty are skipped and counted on standard error. Writes one record per
shift to standard output, in the same order, led by its label when the
input had labels:
  ok;<the eleven indicator texts, ProductiveTime to MaintenanceEffectiveness>
  refused;<the refusal message>
  error;<the text of the error box, or how many fields the record had>
When the input had a header, the output starts with one: the label column's
name, outcome, ProductiveTime, OperativeTime, ActualPerformance,
NetProduction, NetProductionValue, OperatingTimeUse, ProductiveTimeUse,
PerformanceUse, QualityFactor, OverallEffectiveness, MaintenanceEffectiveness.

With --report, writes instead one HTML page, a teacher's handout in Czech,
pages titled with the shift's label or "Směna N": for a computed shift two
A4 pages, the inputs, the indicators (ratios also in per cent), notes on
implausible entries, the six big losses as time, the effectiveness products
and every formula with the shift's numbers; else the refusal and its reason,
or the error, on one page.
With --worksheet, writes an exercise sheet (two shifts to an A4 page, the
inputs and an empty box for each indicator); with --key, the compact answer
key (a table row per shift, landscape A4).

--generate writes N realistic shifts as CSV with a header and labels, the
same file for the same N and seed on every machine; K of them (at most 4)
are refused, each by another condition.

Options:
  -s, --separator C  decimal separator, exactly one character; default: the
                     one of your regional settings (LC_ALL, LC_NUMERIC, LANG),
                     or "." with a warning when that locale cannot be loaded
  -d, --delimiter D  CSV field delimiter, one ASCII character or tab,
                     \t, semicolon, comma, but no quote, digit, sign or
                     exponent letter; default ";"
      --header H     auto (default): the first record is a header when each
                     of its fields is a column name; yes; no
  -e, --encoding E   utf-8, windows-1250 or iso-8859-2; default: UTF-8, or
                     Windows-1250 (with a note) when the first 64 KiB are
                     not UTF-8
  -r, --report OUT   write the HTML handout to OUT instead of CSV output
                     (OUT "-" for this and the next two: standard output)
  -w, --worksheet OUT  write the exercise sheet to OUT
  -k, --key OUT      write the answer key to OUT
  -g, --generate N   write N generated shifts instead of reading any
      --seed S       the generator's seed, 0 to 18446744073709551615; default 1
      --refused K    how many generated shifts are refused, 0 to 4; default 0
  -h, --help         show this help
      --version      show the version

Input and output are CSV (RFC 4180), the output UTF-8; blank lines are
skipped. A quote may only enclose a whole field, doubled inside it; a record
that breaks this rule is an error record, and reading goes on with the next
line (after an unclosed quote, with the line after the one where it opened).
Refuses to write into its input file; a page is written under a temporary
name and renamed when complete. Exit status: 0 when the input was read to
its end, whatever the records' outcomes; 2 on a usage error, a header that
cannot be read, an output that would be the input file, or when the input
cannot be read or the output written.
)";

// Returns the exit status as well as printing, so that Run can leave with a single return
// statement. Failure does the same for errors that the help would not explain.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tpm-calc: %s (see tpm-calc --help)\n", message.c_str());
  return 2;
}

// What an option given without its value needs, named by its long name.
std::string MissingValue(const option* options, int value) {
  // The search stops at the table's closing entry, whose name is null; a value without a long name
  // is then shown as a short option. For a missing value of -s the table gives "--separator needs
  // a character".
  const option* given = options;
  while (given->name != nullptr && given->val != value) ++given;
  const std::string name = given->name != nullptr ? std::string("--") + given->name
                                                  : std::string("-") + static_cast<char>(value);
  switch (value) {
    case 's':
    case 'd': return name + " needs a character";
    case 'r':
    case 'w':
    case 'k': return name + " needs a file name";
    default: return name + " needs a value";
  }
}

// Numbers in the user's regional settings cannot be read where the C library
// cannot load the locale they name: one line says which separator is used
// instead and the two ways out.
void WarnOfUnloadableLocale(char32_t separator) {
  // The separator is one code point, while printf's %s needs bytes, so it is encoded as UTF-8
  // first.
  std::string used;
  tpm::AppendUtf8(used, separator);
  std::fprintf(stderr,
               "tpm-calc: the locale \"%s\" cannot be loaded, so the decimal separator is \"%s\"; "
               "give it with --separator, or generate the locale (dpkg-reconfigure locales)\n",
               tpm::NumericLocaleName(), used.c_str());
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "tpm-calc: %s\n", message.c_str());
  return 2;
}

// A whole number in [0, max] written in decimal digits only.
std::optional<unsigned long long> WholeNumber(const char* text, unsigned long long max) {
  // strtoull would skip leading blanks and accept a sign, turning "-1" into the largest value.
  // Requiring a digit first refuses both, and the empty text as well, whose first character is the
  // terminator.
  if (*text < '0' || *text > '9') return std::nullopt;
  // strtoull reports overflow only through errno and returns the largest value, which is also a
  // valid seed. Clearing errno first is what tells the two apart.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // The end pointer must have reached the terminator, so "12x" is refused and not read as 12.
  if (errno != 0 || *end != '\0' || value > max) return std::nullopt;
  return value;
}

// Which document a run writes.
enum class Document { Csv, Report, Worksheet, Key };


// Writes a text such as the help to standard output; 2 when it cannot.
int Show(const std::string& text) {
  // fputs may only fill the buffer, so a full disk or a closed pipe can first show up at the
  // flush; both results are checked.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return Failure(std::string("cannot write standard output: ") + std::strerror(errno));
  }
  return 0;
}

// Why the input may not be written to, if it may not: the page or standard
// output is the input file itself, which would destroy it or make it grow
// without end.
std::optional<std::string> WritingIntoInput(std::FILE* input, const std::string& inputPath, bool toStandardOutput,
                                            const std::string& documentPath) {
  const int descriptor = ::fileno(input);
  if (toStandardOutput && tpm::cli::SameRegularFile(descriptor, STDOUT_FILENO)) {
    // Standard input has no file name to put in the message, hence the separate wording for "-".
    return inputPath == "-" ? std::string("standard output is the same file as standard input; refusing to write into it")
                            : "standard output is the input file " + inputPath + "; refusing to write into it";
  }
  if (!toStandardOutput && tpm::cli::SameRegularFile(descriptor, documentPath.c_str())) {
    return documentPath + " is the input file; refusing to overwrite it";
  }
  return std::nullopt;
}

// Parses all options, then either generates shifts and returns, or opens the input, checks it
// against the output, converts it, opens the page and runs the chosen document. The order matters:
// nothing is written before the check that the output is not the input, and a page is committed
// only after its input was read to the end. Returns the exit status of the process.
int Run(int argc, char** argv) {
  // The default separator is copied from tpm::DecimalSeparator here, which is why main refreshes
  // that value before it calls Run.
  tpm::cli::ReadOptions read{';', tpm::DecimalSeparator, tpm::cli::HeaderMode::Auto};
  Document document = Document::Csv;
  std::string documentPath;
  // Only --generate gives this a value, and that value later decides between generating and
  // reading. The request below collects --seed and --refused on its own, so these may stand before
  // or after --generate.
  std::optional<tpm::cli::GeneratorRequest> generate;
  tpm::cli::GeneratorRequest request;
  std::optional<tpm::cli::Encoding> encoding;
  // Options without a short letter get values above any character code, so they cannot collide
  // with 's' or 'd': kSeed is 257 and kRefused 258.
  enum : int { kHeader = 256, kSeed, kRefused };
  bool separatorGiven = false;
  // The message for an empty page name picks rows 3, 4 and 5 of this table by index, so a row
  // inserted before "key" shifts those indices. The all-null row ends the table for getopt_long
  // and for MissingValue.
  const option options[] = {{"separator", required_argument, nullptr, 's'},
                            {"delimiter", required_argument, nullptr, 'd'},
                            {"header", required_argument, nullptr, kHeader},
                            {"encoding", required_argument, nullptr, 'e'},
                            {"report", required_argument, nullptr, 'r'},
                            {"worksheet", required_argument, nullptr, 'w'},
                            {"key", required_argument, nullptr, 'k'},
                            {"generate", required_argument, nullptr, 'g'},
                            {"seed", required_argument, nullptr, kSeed},
                            {"refused", required_argument, nullptr, kRefused},
                            {"help", no_argument, nullptr, 'h'},
                            {"version", no_argument, nullptr, 'V'},
                            {nullptr, 0, nullptr, 0}};
  // Silences getopt's own messages; the ':' and default cases below print the program's instead.
  opterr = 0;
  bool seedGiven = false;
  bool refusedGiven = false;
  // The leading colon makes getopt return ':' for a missing value and not '?', so the two errors
  // get different messages. There is no V in the short list, so the version is reached by its long
  // name only.
  for (int opt; (opt = getopt_long(argc, argv, ":s:d:e:r:w:k:g:h", options, nullptr)) != -1;) {
    switch (opt) {
      case 's': {
        const std::optional<char32_t> parsedSeparator = tpm::cli::ParseSeparatorOption(optarg);
        if (!parsedSeparator) return UsageError(std::string("--separator takes ") + std::string(tpm::kUsableSeparatorRule));
        read.separator = *parsedSeparator;
        separatorGiven = true;
        break;
      }
      case 'd': {
        const std::optional<char> parsed = tpm::cli::ParseDelimiterOption(optarg);
        if (!parsed) {
          return UsageError("--delimiter takes one ASCII character that is no quote, line break, digit, sign or "
                            "exponent letter, or tab, \\t, semicolon, comma");
        }
        read.delimiter = *parsed;
        break;
      }
      case kHeader: {
        const std::string_view mode = optarg;
        if (mode == "auto") read.header = tpm::cli::HeaderMode::Auto;
        else if (mode == "yes") read.header = tpm::cli::HeaderMode::Yes;
        else if (mode == "no") read.header = tpm::cli::HeaderMode::No;
        else return UsageError("--header takes auto, yes or no");
        break;
      }
      case 'e':
        encoding = tpm::cli::ParseEncodingOption(optarg);
        if (!encoding) return UsageError("--encoding takes utf-8, windows-1250 or iso-8859-2");
        break;
      case 'r':
      case 'w':
      case 'k':
        // Csv doubles as "no page chosen yet", so a second page option is refused, also when it
        // repeats the first.
        if (document != Document::Csv) return UsageError("one of --report, --worksheet and --key at a time");
        document = opt == 'r' ? Document::Report : opt == 'w' ? Document::Worksheet : Document::Key;
        documentPath = optarg;
        if (documentPath.empty()) return UsageError(std::string("--") + options[opt == 'r' ? 3 : opt == 'w' ? 4 : 5].name + " takes a file name");
        break;
      case 'g': {
        // The upper bound of 100000000 also fits a 32-bit long, so the cast below cannot change
        // the value.
        const std::optional<unsigned long long> count = WholeNumber(optarg, 100'000'000);
        if (!count) return UsageError("--generate takes a number of shifts, 0 to 100000000");
        // A repeated --generate starts again from the request, so the last count wins. Seed and
        // refusals are copied once more after the loop, when all options are known.
        generate = request;
        generate->count = static_cast<long>(*count);
        break;
      }
      case kSeed: {
        // The bound is the largest unsigned long long, so on this path only the digit and overflow
        // checks can refuse a seed.
        const std::optional<unsigned long long> seed = WholeNumber(optarg, ~0ULL);
        if (!seed) return UsageError("--seed takes a whole number, 0 to 18446744073709551615");
        request.seed = *seed;
        seedGiven = true;
        break;
      }
      case kRefused: {
        const std::optional<unsigned long long> refused = WholeNumber(optarg, tpm::cli::kMaxGeneratedRefusals);
        if (!refused) return UsageError("--refused takes 0 to 4, one shift for each condition that can refuse");
        request.refused = static_cast<int>(*refused);
        refusedGiven = true;
        break;
      }
      case 'h': return Show(kHelp);
      case 'V': return Show(std::string("tpm-calc ") + TPM_VERSION + "\n");
      case ':':
        return UsageError(MissingValue(options, optopt));
      default:
        // For an unknown long option getopt leaves optopt at 0 and has already moved past the
        // word, which is therefore found at optind - 1.
        return UsageError(optopt != 0 ? std::string("unknown option -") + static_cast<char>(optopt)
                                      : std::string("unknown option ") + argv[optind - 1]);
    }
  }
  // Decided after the loop because --separator may come last on the command line. The warning
  // concerns only a run that falls back on the locale's separator, and --help and --version have
  // returned before it.
  if (!separatorGiven && !tpm::LocaleDecimalSeparator()) WarnOfUnloadableLocale(read.separator);
  if (generate) {
    if (optind < argc || document != Document::Csv) return UsageError("--generate reads no FILE and writes CSV only");
    // Takes over the seed and refusals gathered by the loop, so "--seed 5 --generate 3" and
    // "--generate 3 --seed 5" ask for the same shifts.
    generate->seed = request.seed;
    generate->refused = request.refused;
    // Each refused shift is one of those generated: "--generate 2 --refused 3" is a usage error,
    // while 3 of 3 is accepted.
    if (generate->refused > generate->count) return UsageError("--refused cannot exceed the number of shifts");
    return tpm::cli::WriteGeneratedShifts(stdout, *generate, read.delimiter, read.separator)
               ? 0
               : Failure("cannot write standard output");
  }
  // The two flags are needed because a seed given as its default value could not be told from one
  // not given.
  if (seedGiven || refusedGiven) return UsageError("--seed and --refused go with --generate");
  if (argc - optind > 1) return UsageError("at most one FILE");

  std::FILE* in = stdin;
  // A missing FILE and "-" become the same path, so the later tests and messages need to look only
  // for "-".
  const std::string path = optind < argc ? argv[optind] : "-";
  if (path != "-") {
    in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return Failure("cannot open " + path + ": " + std::strerror(errno));
  }
  // CSV has no output option of its own and goes to standard output, as does a page whose name is
  // "-".
  const bool toStandardOutput = document == Document::Csv || documentPath == "-";
  // This has to come before ReportFile::Create and before the first byte of output. The input is
  // already open, so the comparison is made on its descriptor, which works for standard input too.
  if (const std::optional<std::string> refusal = WritingIntoInput(in, path, toStandardOutput, documentPath)) {
    if (in != stdin) std::fclose(in);
    return Failure(*refusal);
  }
  std::string note;
  // Keeps the stream as first opened, because the conversion may hand back a different one and
  // both must then be closed.
  std::FILE* const opened = in;
  // Typed input is UTF-8 and read line by line, not in blocks to be checked.
  const bool typed = ::isatty(::fileno(opened)) == 1 && !encoding;
  if (!typed) in = tpm::cli::OpenDecoded(opened, encoding, note);
  if (in == nullptr) {
    // When the conversion yields no stream, the original is still open and is closed here, unless
    // it is standard input.
    if (opened != stdin) std::fclose(opened);
    return Failure("cannot convert the input to UTF-8");
  }
  // The note goes to standard error so that it never mixes with the CSV or page on standard
  // output.
  if (!note.empty()) std::fprintf(stderr, "tpm-calc: %s\n", note.c_str());
  // Closes the converted stream only if it differs from the opened one, so that no stream is
  // closed twice; standard input is left open.
  const auto closeInput = [&] {
    if (in != opened) std::fclose(in);
    if (opened != stdin) std::fclose(opened);
  };
  // A page is written under a temporary name and renamed when complete.
  std::optional<tpm::cli::ReportFile> page =
      toStandardOutput ? std::nullopt : tpm::cli::ReportFile::Create(documentPath);
  if (!toStandardOutput) {
    if (!page) {
      // Closing the input can overwrite errno, so the reason for the failed creation is saved
      // first.
      const int error = errno;
      closeInput();
      return Failure("cannot write " + documentPath + ": " + std::strerror(error));
    }
  }
  std::FILE* const out = page ? page->Stream() : stdout;
  tpm::cli::BatchEnd end = tpm::cli::BatchEnd::InputRead;
  // The four runs take the same arguments and report the same kind of end, so closing, committing
  // and the exit status are handled once for all of them below.
  switch (document) {
    case Document::Csv: end = tpm::cli::RunBatch(in, out, read); break;
    case Document::Report: end = tpm::cli::RunReport(in, out, read); break;
    case Document::Worksheet: end = tpm::cli::RunWorksheet(in, out, read); break;
    case Document::Key: end = tpm::cli::RunAnswerKey(in, out, read); break;
  }
  closeInput();
  const std::string outputName = toStandardOutput ? std::string("standard output") : documentPath;
  // Commit is tried only after a complete read; after a failed read or write the page stays
  // uncommitted. For standard output there is no page and the condition is false.
  if (end == tpm::cli::BatchEnd::InputRead && page && !page->Commit()) {
    return Failure("cannot write " + outputName + ": " + std::strerror(errno));
  }
  switch (end) {
    case tpm::cli::BatchEnd::InputRead: return 0;
    case tpm::cli::BatchEnd::ReadFailed: return Failure("cannot read " + (path == "-" ? std::string("standard input") : path));
    case tpm::cli::BatchEnd::WriteFailed: return Failure("cannot write " + outputName);
    // Leaves with status 2 and prints no message here, unlike the two failures above.
    case tpm::cli::BatchEnd::TableUnreadable: return 2;
  }
  // Reached only for a value outside the enumerators; it counts as a failure.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Both calls set up state for the whole process and come before Run, which reads the separator
  // as its default at once.
  tpm::EstablishFloatingPointSettings();
  tpm::RefreshDecimalSeparator();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // An allocation that fails anywhere in Run ends with a message and status 2, like the other
    // failures, instead of terminating the process.
    return Failure("out of memory");
  }
}
