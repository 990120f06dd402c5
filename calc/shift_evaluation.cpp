/*
 * Runs one shift's entries through the calculator and folds the texts, the refusal or a raised
 * Exception into a single ShiftOutcome. The entries go into the state first, because
 * ComputeIndicators is handed only the state and the separator. KindOf and OutcomeTexts read the
 * finished outcome back.
 */
#include "shift_evaluation.h"

#include <type_traits>
#include <utility>

#include "exceptions.h"

namespace tpm {

// The kinds follow the variant's alternatives, so the index is the kind.
static_assert(std::variant_size_v<ShiftOutcome> == EnumCount<OutcomeKind>);
// The count alone would not notice two swapped alternatives, and KindOf's cast would then mislabel
// them.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(OutcomeKind::Refused), ShiftOutcome>, Refusal>);

OutcomeKind KindOf(const ShiftOutcome& outcome) { return static_cast<OutcomeKind>(outcome.index()); }

std::vector<std::string> OutcomeTexts(const ShiftOutcome& outcome) {
  if (const auto* texts = std::get_if<IndicatorTexts>(&outcome)) return {texts->begin(), texts->end()};
  if (std::holds_alternative<Refusal>(outcome)) return {std::string(RefusalMessage)};
  return {std::get<EvaluationError>(outcome).text};
}

ShiftOutcome EvaluateEntries(CalculatorState& state, const ShiftEntries& texts, char32_t separator) {
  for (InputField field : AllOf<InputField>()) RecordInputText(state, field, texts[field]);
  try {
    ComputationOutcome outcome = ComputeIndicators(state, separator);
    if (auto* indicatorTexts = std::get_if<IndicatorTexts>(&outcome)) return std::move(*indicatorTexts);
    return std::get<Refusal>(outcome);
  } catch (const Exception& failure) {
    // Only Exception becomes an outcome; anything else thrown passes through to the caller.
    return EvaluationError{ErrorReportText(failure.Message()), failure.Field()};
  }
}

ShiftOutcome EvaluateEntries(const ShiftEntries& texts, char32_t separator) {
  CalculatorState state;
  return EvaluateEntries(state, texts, separator);
}

}  // namespace tpm
