#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "documents/shift_document.h"

namespace tpm::cli {

// A displayed number in the form Moodle reads in its answers: blanks
// trimmed, `separator` written as "."; none for a text that is no number
// (INF, NAN).
//   ("  0,7778", ',') -> "0.7778";  ("2,835483E7", ',') -> "2.835483E7";  ("NAN", ',') -> none
std::optional<std::string> MoodleNumber(std::string_view text, char32_t separator);

// The error an answer may have and still be the displayed number: half a
// unit of its last digit, as a decimal text.
//   "0,7778" -> "0.00005";  "25200" -> "0.5";  "2,835483E7" -> "5";  "1,5E-5" -> "0.0000005"
std::string DisplayTolerance(std::string_view number);  // a MoodleNumber

// A text as it may stand inside a Cloze sub-question: "}", "#", "~", "/",
// '"' and "\" each escaped by a backslash.
//   "Qh / Tpcs" -> "Qh \/ Tpcs"
std::string ClozeText(std::string_view text);

// A Moodle XML question bank (UTF-8): a category question naming the
// category "TPM/`category`" of the course, then one embedded-answers
// (Cloze) question for each shift, named by its title and variant code:
// the machine's kind (for a generated shift), the twelve inputs with their
// captions, symbols, entry texts and units, and for a computed shift the
// eleven indicators, each a NUMERICAL sub-question whose answer is the
// displayed text with the tolerance of its last digit and whose feedback
// names the formula; for a refused shift one MULTICHOICE sub-question: can
// the indicators be computed, and if not, why. Numbers in the question text
// are written with `separator`.
std::unique_ptr<ShiftDocument> NewMoodleQuiz(char32_t separator, std::string category);

}  // namespace tpm::cli
