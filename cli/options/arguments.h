#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "documents/shift_document.h"
#include "records/input_encoding.h"
#include "records/read_options.h"
#include "variants/shift_generator.h"

namespace tpm::cli {

// A document named on the command line: which, and the file it goes to
// ("-" for standard output).
struct PageRequest {
  DocumentKind kind;
  std::string path;
};

// The command line as given: each option's value read into its type, nothing
// yet checked against the other options or the system.
struct Arguments {
  enum class Asked { Run, Help, Version };

  Asked asked = Asked::Run;              // --help, --version
  std::optional<char32_t> separator;     // --separator
  char delimiter = ';';                  // --delimiter
  HeaderMode header = HeaderMode::Auto;  // --header
  std::optional<Encoding> encoding;      // --encoding
  MarkMode bom = MarkMode::Auto;         // --bom
  std::vector<PageRequest> pages;        // --report, --worksheet, --key, --moodle, --csv, in order
  std::optional<long> generate;          // --generate
  std::optional<std::uint64_t> seed;     // --seed
  std::optional<int> refused;            // --refused
  std::optional<std::string> classList;  // --class
  std::optional<std::string> variant;    // --variant, a code that parses
  std::optional<std::string> site;       // --site
  std::optional<MoodleLanguage> moodleLanguage;  // --moodle-language
  bool czechResults = false;             // --language cs
  std::optional<std::string> grade;      // --grade
  std::vector<std::string> files;        // the operands, in order
};

// Reads the command line by the option table (option_table.h), in order,
// options and operands mixed; stops at --help or --version. Throws
// CliError::Usage at the first option that is unknown, lacks its value or
// has one it cannot take. Reads and writes nothing.
//   {"tpm-calc", "-s", ",", "in.csv"} -> separator ',', files {"in.csv"}
//   {"tpm-calc", "--header", "maybe"} -> throws "--header takes auto, yes or no"
Arguments ParseArguments(int argc, char** argv);

// Shifts made here instead of read from a file: generated, one for each
// student of a class list, or rebuilt from a variant code.
struct MadeShifts {
  enum class From { Generator, ClassList, Code };
  From from = From::Generator;
  GeneratorRequest generator;  // the count is the class's size for a class list
  std::string classList;       // the class list's path
  std::string code;            // the variant code
  std::string category;        // what the shifts are called together: "studenti, seed 7"
};

// At most this many generated shifts go into a page.
inline constexpr long kMaxGeneratedOnPage = 10000;
// A class list names at most this many students, so that each of its
// documents has at most as many shifts as a page of generated ones.
inline constexpr long kMaxClassStudents = kMaxGeneratedOnPage;

// A document of a run and the file it is written to.
struct DocumentRequest {
  DocumentKind kind = DocumentKind::OutcomeCsv;
  std::optional<std::string> file;  // none: standard output
  friend bool operator==(const DocumentRequest&, const DocumentRequest&) = default;
};

// Shifts read from a file, or made, into one or more documents, all written
// in one run from one reading of the shifts (one drawing of a class).
struct ComputeRequest {
  ReadOptions read;
  std::optional<Encoding> encoding;      // none: found out from the input
  MarkMode bom = MarkMode::Auto;         // the CSV output's byte order mark
  // In the order asked; at least one, at most one to standard output: the
  // results CSV when no document is named, the shifts themselves
  // (DocumentKind::ShiftsCsv) for --generate without one.
  std::vector<DocumentRequest> documents{DocumentRequest{}};
  std::string input = "-";               // the file read, "-" for standard input
  std::optional<MadeShifts> made;        // shifts made instead of read
  PageSettings page;                     // what the pages show beyond the shifts
};

// A grading worksheet (or a quiz's responses) graded: the worksheet filled in
// to standard output, and the class report to `reportFile` if asked.
struct GradeRequest {
  std::string sheet;                      // the worksheet or the responses
  std::optional<std::string> classList;   // none: codes alone
  GeneratorRequest generator;             // the seed and refused count that made the class's variants
  char delimiter = ';';                   // the class list's
  std::optional<Encoding> encoding;       // the class list's
  std::optional<std::string> reportFile;  // "-": standard output
};

// Every kind of run there is; a new kind adds its request here.
using Request = std::variant<ComputeRequest, GradeRequest>;

// What the arguments ask for, with `localeSeparator` as the decimal separator
// when none was given. Throws CliError::Usage when options do not go
// together: --generate, --class or --variant with FILE or one another,
// --generate above kMaxGeneratedOnPage with a page, --refused above
// --generate, --seed or --refused without --generate or --class, --site
// without --worksheet, more than one FILE, two documents to one file or to
// standard output; --grade with FILE, --generate, --variant or a page
// other than --report.
Request Resolve(const Arguments& arguments, char32_t localeSeparator);

}  // namespace tpm::cli
