#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculator_state.h"
#include "enum_array.h"
#include "indicator_computation.h"
#include "input_field.h"

namespace tpm {

// One shift's twelve entry texts, in field order.
using ShiftEntries = EnumArray<InputField, std::string_view>;

// What the error report shows for a failure the computation raised (a text
// that is no number, an overflow): the failure's message as ErrorReportText
// writes it, and the input whose text it was converting, as the computation
// knows it (none for a fault of the arithmetic after the conversions, or for
// a record that is no shift).
struct EvaluationError {
  std::string text;
  std::optional<InputField> field;
  friend bool operator==(const EvaluationError&, const EvaluationError&) = default;
};

// The three ways an evaluation can end, in the order of ShiftOutcome's
// alternatives; a front-end that numbers them numbers them so (0, 1, 2).
enum class OutcomeKind : int { Ok, Refused, Error, OutcomeKindCount };

template <>
inline constexpr std::size_t EnumCount<OutcomeKind> = static_cast<std::size_t>(OutcomeKind::OutcomeKindCount);

// The outcome's name wherever it is written out: "ok", "refused", "error".
inline constexpr auto kOutcomeNames = MakeEnumTable<OutcomeKind, std::string_view>({
    {OutcomeKind::Ok, "ok"},
    {OutcomeKind::Refused, "refused"},
    {OutcomeKind::Error, "error"},
});

constexpr std::string_view NameOf(OutcomeKind kind) { return kOutcomeNames[kind]; }

// The eleven indicator texts, the refusal, or the error report's text.
using ShiftOutcome = std::variant<IndicatorTexts, Refusal, EvaluationError>;

OutcomeKind KindOf(const ShiftOutcome& outcome);

// The texts an outcome shows: the eleven indicator texts in Indicator order,
// RefusalMessage, or the error report's text.
std::vector<std::string> OutcomeTexts(const ShiftOutcome& outcome);

// What pressing the compute button does with these entry texts: records them
// in `state`, runs ComputeIndicators with `separator`, and turns a raised
// failure into its error report's text. `state` keeps the values the
// computation stored, for front-ends that show more than the texts. With ","
// as separator:
//   "28800", "1800", "1800", "1200", "900", "600", "300", "0,5", "10000",
//   "150", "50", "12,5" -> the eleven texts "25200" ... "0,7778"
//   "3600", "2000", "1600", "0", ... -> Refusal{ProductiveTimePositive}
//   "1E400", "1", ... -> EvaluationError{"Floating point overflow.", Tpcs}
//   "x", "1", ... -> EvaluationError{"'x' is not a valid floating point value.", Tpcs}
//   "1", "0", "0", "0", "'1'", ... -> EvaluationError{"''1'' is not a valid floating point value.", Tup}
ShiftOutcome EvaluateEntries(CalculatorState& state, const ShiftEntries& texts, char32_t separator);

// The same in a state of its own, for front-ends that need only the outcome.
ShiftOutcome EvaluateEntries(const ShiftEntries& texts, char32_t separator);

}  // namespace tpm
