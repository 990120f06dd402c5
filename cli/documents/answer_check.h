#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/enum_array.h"
#include "calc/indicator.h"
#include "calc/shift_evaluation.h"

namespace tpm::cli {

// A student's typed result as a number: blanks around it trimmed, a comma or
// a point as the decimal mark, an exponent with "E" or "e". None for a text
// that is no number; its half unit of the last digit typed beside it.
//   "0,78" -> {0.78, 0.005};  " 122500 " -> {122500, 0.5};  "1.5e-5" -> {1.5E-5, 0.0000005}
struct TypedNumber {
  double value = 0;
  double halfUnit = 0;
};
std::optional<TypedNumber> ReadTypedNumber(std::string_view text);

// How a typed result fares against the displayed one, by Moodle's rule for a
// numerical answer: right within half a unit of the displayed text's last
// digit (DisplayTolerance), as the question bank written by --moodle grades.
enum class Mark { Empty, Unreadable, Right, Wrong };
Mark MarkOf(std::string_view typed, std::string_view displayed, char32_t separator);

// A wrong value a known slip gives for one indicator, and the slip in Czech:
//   {"hrubá výroba Qh místo čisté (bez zmetků Zchyb a Znab)", 10000}
struct LikelyMistake {
  std::string name;
  double value = 0;
  double halfUnit = 0;  // of the value as the slip would show it
};

// The slips known for `indicator` over a computed shift's entries: gross
// production where net is meant, each downtime left out or counted twice,
// seconds against hours, a ratio in per cent, the factors averaged instead
// of multiplied. Only slips that change the displayed value are listed.
std::vector<LikelyMistake> LikelyMistakes(const ShiftEntries& entries, char32_t separator, Indicator indicator);

// The check of one student's eleven results against their shift.
struct AnswerCheck {
  ShiftOutcome outcome;                 // as the calculator computes the shift
  EnumArray<Indicator, Mark> marks{};   // all Empty unless the outcome is IndicatorTexts
  std::optional<Indicator> firstWrong;  // the first Wrong or Unreadable mark
  std::string formulaInSymbols;         // of firstWrong: "Qh − (Zchyb + Znab)"
  std::string formulaInNumbers;         // with the shift's values: "10000 − (150 + 50)"
  std::string mistake;                  // the likely slip's name, or empty
};

// Marks `typed` (eleven texts in Indicator order) against the shift of
// `entries` computed with `separator`, and explains the first wrong one.
AnswerCheck CheckAnswers(const ShiftEntries& entries, const EnumArray<Indicator, std::string_view>& typed,
                         char32_t separator);

}  // namespace tpm::cli
