#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator_state.h"
#include "enum_array.h"
#include "indicator.h"
#include "indicator_computation.h"

namespace tpm {

// The rule of a right answer, read by every page that marks or grades a
// student's results (the check page, the Moodle bank, grading). A typed
// result is right when it lies within half a unit of the last digit its
// indicator's displayed text shows (bounds included, widened as Moodle
// widens a nominal tolerance) of one of these values:
//   1. the exact value, and the value of its displayed text;
//   2. the value the indicator's formula gives from the displayed texts of
//      the results it is computed from (the way a student works on paper);
//   3. the value the formula gives from the student's own results for
//      those, where they are right by this rule.
// Optionally a result computed correctly from the student's own wrong
// result is marked as a consequence of that error (error carried forward).
//
// Example (a lathe): actual performance shows "0,0166" for a nominal 0,02;
// the exact performance utilisation shows "0,8289", and 0,0166 / 0,02 gives
// 0,83: both "0,8289" and "0,8300" are right.

// The rule in one sentence, for the pages that tell students how they are marked.
inline constexpr std::string_view kRightAnswerRule =
    "Výsledek je správně, když se nejvýš o polovinu jednotky posledního místa, které kalkulačka ukazuje, liší "
    "od přesné hodnoty nebo od hodnoty, kterou dá vzorec ze zobrazených (zaokrouhlených) výsledků, z nichž se "
    "počítá, anebo z vašich vlastních správných výsledků.";

// A student's typed result as a number: blanks around it trimmed, spaces
// inside it (digit grouping) left out, a comma or a point as the decimal
// mark, an exponent with "E" or "e", and a "%" at the end noted (the value
// stays the number typed). None for a text that is no number. Its half unit
// is that of the last digit typed. Any text is read in time linear in its
// length: digits beyond the 40th significant one and exponents beyond the
// double range only decide an infinity or a zero.
//   "0,78"     -> {0.78, 0.005}         "122 500" -> {122500, 0.5}
//   "1.5e-5"   -> {1.5E-5, 5E-7}        "68,06 %" -> {68.06, 0.005, percent}
//   "1E999999999" -> {inf, inf}         "12,5,0"  -> none
struct TypedNumber {
  double value = 0;
  double halfUnit = 0;
  bool percent = false;
};
std::optional<TypedNumber> ReadTypedNumber(std::string_view text);

// Half a unit of the last digit of a displayed number text (blanks around
// it allowed); none for a text that is no number (INF, NAN).
//   ("0,7778", ',') -> 0.00005;  ("25200", ',') -> 0.5;  ("2,835483E7", ',') -> 5
std::optional<double> HalfUnitOf(std::string_view shown, char32_t separator);

// One value that counts as right, with the half unit it may be missed by.
struct RightValue {
  double value = 0;
  double halfUnit = 0;
  friend bool operator==(const RightValue&, const RightValue&) = default;
};

// Whether `typed` lies in Moodle's interval of a NUMERICAL answer of that
// value and tolerance: value ± (halfUnit + 1E-14 × max(1, |value|)), bounds
// included, computed in doubles as Moodle computes it.
bool Within(double typed, const RightValue& right);

// The student's results that count as right so far, by indicator; none
// where a result is not (yet) right.
using OwnResults = EnumArray<Indicator, std::optional<double>>;

// The values right for `indicator` over a computed shift (`state` as the
// computation left it, `texts` its displayed texts), sources 1 to 3 above,
// equal values once, the displayed text's value first. Empty when the displayed text is no number.
std::vector<RightValue> RightValues(Indicator indicator, const CalculatorState& state, const IndicatorTexts& texts,
                                    char32_t separator, const OwnResults& own = {});

// How one typed result fares.
enum class Mark {
  Empty,           // nothing typed
  Unreadable,      // no number
  Right,           // by the rule above
  Wrong,
  CarriedForward,  // wrong, but computed correctly from the student's own wrong results
};

// The typed results as numbers; none where empty or unreadable.
using TypedResults = EnumArray<Indicator, std::optional<TypedNumber>>;

// Marks the eleven typed results in Indicator order (the order operands
// come in, so that each result's own operands are marked before it).
// `carryForward` turns on error carried forward. Each text is read once,
// into `*read` when given.
EnumArray<Indicator, Mark> MarkResults(const CalculatorState& state, const IndicatorTexts& texts, char32_t separator,
                                       const EnumArray<Indicator, std::string_view>& typed, bool carryForward,
                                       TypedResults* read = nullptr);

// The value an indicator's formula gives from the displayed texts of its
// indicator operands (inputs as stored), in doubles.
//   PerformanceUse of the lathe above -> 0.83 (0,0166 / 0,02)
double FromShownOperands(Indicator indicator, const CalculatorState& state, const IndicatorTexts& texts,
                         char32_t separator);

// A formula's arithmetic as it holds on its face: the operands as shown, the
// value they give in the indicator's display form, and the exact value's
// text where it lies further than the tolerance from that value.
//   PerformanceUse of the lathe -> {"0,0166 / 0,02", "0,8300", "0,8289"}
//   QualityFactor of example A  -> {"9800 / 10000", "0,9800", ""}
struct WorkedFormula {
  std::string numbers;
  std::string value;
  std::string exact;  // empty when the value is the exact one within the tolerance
};
WorkedFormula WorkFormula(Indicator indicator, const CalculatorState& state, const IndicatorTexts& texts,
                          char32_t separator);

// The worked formula as one line:
//   "0,0166 / 0,02 = 0,8300 (přesně, bez zaokrouhlování mezivýsledků, 0,8289)"
//   "9800 / 10000 = 0,9800"
std::string WorkedLine(const WorkedFormula& worked);

}  // namespace tpm
