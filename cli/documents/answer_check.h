#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/answer_rule.h"
#include "calc/enum_array.h"
#include "calc/indicator.h"
#include "calc/shift_evaluation.h"

namespace tpm::cli {

// The rule of a right answer lives in the core (calc/answer_rule.h).
using tpm::Mark;
using tpm::ReadTypedNumber;
using tpm::TypedNumber;

// A wrong value a known slip gives for one indicator, and the slip in Czech:
//   {"hrubá produkce Qh místo čisté (neshodné výrobky Zchyb a Znab neodečtené)", 10000, 0.5}
struct LikelyMistake {
  std::string name;
  double value = 0;
  double halfUnit = 0;  // of the value as the slip would show it
};

// The slips known for `indicator` over a computed shift's entries: gross
// production where net is meant, each downtime left out or counted twice,
// the wrong base time, seconds against minutes or hours, a ratio in per
// cent, the factors averaged instead of multiplied, two indicators swapped,
// the value rounded or cut to fewer digits. Only slips whose value no right
// value of the rule (RightValues) takes are listed, each value once.
std::vector<LikelyMistake> LikelyMistakes(const ShiftEntries& entries, char32_t separator, Indicator indicator);

// How a check is made.
struct CheckOptions {
  bool carryForward = true;  // a result computed right from one's own wrong result: Mark::CarriedForward
};

// The check of one student's eleven results against their shift.
struct AnswerCheck {
  ShiftOutcome outcome;                     // as the calculator computes the shift
  EnumArray<Indicator, Mark> marks{};       // all Empty unless the outcome is IndicatorTexts
  EnumArray<Indicator, std::string> slips;  // for a Wrong mark, the known slip that gives the typed value, or empty
  std::optional<Indicator> firstWrong;      // the first Wrong or Unreadable mark
  // Of firstWrong:
  std::string formulaInSymbols;             // "Qh − (Zchyb + Znab)"
  std::string formulaInNumbers;             // WorkedLine: "0,0166 / 0,02 = 0,8300 (přesně, …, 0,8289)"
  std::string mistake;                      // slips[*firstWrong]
  std::string hint;                         // a word on how it was typed: a "%", or empty
};

// Marks `typed` (eleven texts in Indicator order) against the shift of
// `entries` computed with `separator` by the rule of a right answer, names
// the slip of each wrong one that a known slip explains, and explains the
// first wrong one.
AnswerCheck CheckAnswers(const ShiftEntries& entries, const EnumArray<Indicator, std::string_view>& typed,
                         char32_t separator, const CheckOptions& options = {});

}  // namespace tpm::cli
