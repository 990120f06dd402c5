#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/enum_array.h"
#include "calc/indicator.h"
#include "documents/submission_line.h"
#include "variants/variant_code.h"
#include "texts/language.h"

namespace tpm::cli {

// A submission read back: the code as written, the variant it stands for,
// and the eleven results as number texts (digit groups joined, a unit or
// "%" after them left out: "1 880 620" -> "1880620", "85,42 %" -> "85,42").
struct Submission {
  std::string code;
  Variant variant;
  EnumArray<Indicator, std::string> results;
};

// Why a text gives no submission.
struct UnreadableSubmission {
  enum class Why {
    NoCode,         // nothing shaped like a variant code
    CodeMistyped,   // shaped like one, but its check character does not match
    ResultCount,    // the code, but not eleven numbers after it
  };
  Why why = Why::NoCode;
  std::string code;  // CodeMistyped: the text taken for a code
  int found = 0;     // ResultCount: how many numbers followed the code
  friend bool operator==(const UnreadableSubmission&, const UnreadableSubmission&) = default;
};

// Reads a submission from what a student typed, as it reaches the teacher:
// whole or pasted as a spreadsheet row, and also after Moodle's grading
// worksheet flattened it (paragraph ends as runs of spaces, line breaks
// inside a paragraph gone without a space, entities decoded, U+00A0 for a
// typed double space).
//
// The code is the first group of nine code characters in three groups of
// three, written with hyphens, or with spaces or together when it starts
// with a digit and holds a letter (ParseCode reads it: case aside, O as 0,
// I and L as 1). The results are the first run of numbers after it: numbers
// separated by blanks, ";", "," "|" or tabs, each with a decimal comma or
// point and perhaps a unit ("s", "kus/s", "Kč", "%"); a word followed by
// "=", ":" or a number is a label and is passed over, any other word ends
// the run ("S pozdravem", "(Vs v ks/h …)"). Digit groups split by single
// blanks ("1 880 620") are one number when that makes eleven; so are commas
// between digits taken as delimiters when only that makes eleven.
//   "1MA-5PW-E05; 39180; …; 0,6245"               -> code and eleven results
//   "Dobrý den,posílám výsledky:   1MA-5PW-E05; …" -> the same
//   "1MA-5PW-E06; …"                              -> CodeMistyped
//   "1MA-5PW-E05; 39180; 29580"                   -> ResultCount, found 2
std::variant<Submission, UnreadableSubmission> ReadSubmission(std::string_view text);

// One typed result as ReadSubmission reads each: its number text when the
// text is one number (digit groups joined, a unit left out, a "%" kept),
// else the text as it is, for the rule to call it unreadable.
//   "38 340" -> "38340";  "64,38%" -> "64,38 %";  "0,5 0,6" -> "0,5 0,6";  "" -> ""
std::string ResultText(std::string_view typed);

// The first variant code in a text, found as ReadSubmission finds it:
//   "JIŘÍ NOVÁK (A24107) – 1WA-63R-DGE   Stroj: …" -> "1WA-63R-DGE"
struct FoundVariant {
  std::string code;
  Variant variant;
};
std::optional<FoundVariant> FindVariantCode(std::string_view text);

// Why not, in `language` (Czech for the report and the student):
//   {ResultCount, "", 10} -> "za kódem varianty je čísel 10, ne 11 (…)"
std::string WhyUnreadable(Language language, const UnreadableSubmission& unreadable);

}  // namespace tpm::cli
