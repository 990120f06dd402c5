#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "documents/shift_document.h"

namespace tpm::cli {

// A double as Moodle reads an answer or a tolerance: a point, plain
// notation (scientific beyond 1E21 and below 1E-20), the fewest significant
// digits (15 to 17) that give the same double back.
//   0.7778 -> "0.7778";  25200 -> "25200";  0.00005 -> "0.00005";  -3 -> "-3";  1E300 -> "1E300"
std::string MoodleDecimal(double value);

// A text as it may stand inside a Cloze sub-question's answer or feedback:
// "}", "#" and "~" escaped by a backslash, the only escapes Moodle's Cloze
// reader reads; a backslash, which would escape what follows, written as
// the HTML character reference "&#92;".
//   "Qh / Tpcs" -> "Qh / Tpcs";  "a}b#c~d" -> "a\}b\#c\~d"
std::string ClozeText(std::string_view text);

// A Moodle XML question bank (UTF-8): a category question naming the
// category "TPM/`category`" of the course, then one embedded-answers
// (Cloze) question for each shift, named and numbered by its variant code
// alone (else "Směna N"): no student's name or number. It shows the kind of
// machine (for a generated shift), the twelve inputs with their captions,
// symbols, entry texts and units, and for a computed shift asks for the
// eleven indicators, each a NUMERICAL sub-question whose answers are every
// right value of the rule of a right answer (calc/answer_rule.h) with full
// credit, the values of the known slips (LikelyMistakes) with none and
// feedback naming the slip, and a catch-all with the formula worked in the
// shift's numbers; for a refused shift one MULTICHOICE sub-question: can the
// indicators be computed, and if not, why. Numbers in the question text are
// written with `separator`; the question tells the decimal mark that the
// students' Moodle in `language` reads.
std::unique_ptr<ShiftDocument> NewMoodleQuiz(char32_t separator, std::string category, MoodleLanguage language);

}  // namespace tpm::cli
