#include "indicator_computation.h"

#include <array>
#include <optional>

#include "exceptions.h"
#include "extended.h"
#include "float_format.h"
#include "str_to_float.h"

namespace tpm {

namespace {

using enum InputField;
using enum Indicator;

// A failure while a text is converted carries its input.
void ConvertInputs(CalculatorState& state, char32_t separator) {
  for (InputField field : AllOf<InputField>()) {
    try {
      state.InputValues[field] = NarrowToDouble(StrToFloat(state.InputTexts[field], separator));
    } catch (Exception& failure) {
      failure.SetField(field);
      throw;
    }
  }
}

// A formula run on stored doubles, widened exactly, in extended arithmetic:
// each operation rounds once and throws on a fault.
Extended Evaluate(const Formula& formula, const CalculatorState& state) {
  std::array<Extended, Formula::kMaxSteps> stack{};
  std::size_t size = 0;
  for (const FormulaStep& step : formula.Steps()) {
    using Kind = FormulaStep::Kind;
    if (step.kind == Kind::Input) {
      stack[size++] = state.InputValues[step.input];
      continue;
    }
    if (step.kind == Kind::Indicator) {
      stack[size++] = state.IndicatorValues[step.indicator];
      continue;
    }
    const CheckedExtended b(stack[--size]);
    const CheckedExtended a(stack[size - 1]);
    switch (step.kind) {
      case Kind::Add: stack[size - 1] = (a + b).Value(); break;
      case Kind::Subtract: stack[size - 1] = (a - b).Value(); break;
      case Kind::Multiply: stack[size - 1] = (a * b).Value(); break;
      case Kind::Divide: stack[size - 1] = (a / b).Value(); break;
      case Kind::Input:
      case Kind::Indicator: break;
    }
  }
  return stack[0];
}

// The one narrowing store at the end of a formula. A store that would
// overflow raises EOverflow and leaves the old value.
void ComputeAndStore(CalculatorState& state, Indicator indicator) {
  state.IndicatorValues[indicator] = NarrowToDouble(Evaluate(kIndicators[indicator].formula, state));
}

// The first failing test, if any. -0 compares equal to 0, so it counts as zero.
std::optional<ValidityTest> FirstFailedTest(const CalculatorState& state) {
  if (!(state.IndicatorValues[ProductiveTime] > 0)) return ValidityTest::ProductiveTimePositive;
  if (!(state.IndicatorValues[OperativeTime] > 0)) return ValidityTest::OperativeTimePositive;
  if (state.InputValues[Tpcs] == 0) return ValidityTest::TpcsNonZero;
  if (state.InputValues[Wjm] == 0) return ValidityTest::WjmNonZero;
  if (state.InputValues[Qh] == 0) return ValidityTest::QhNonZero;
  return std::nullopt;
}

// The validity tests read the two times and guard every indicator after them.
constexpr Indicator kFirstGuardedIndicator = ActualPerformance;

IndicatorTexts DisplayTexts(const CalculatorState& state, char32_t separator) {
  IndicatorTexts texts;
  for (Indicator indicator : AllOf<Indicator>()) {
    texts[indicator] = Display(kIndicators[indicator].form, state.IndicatorValues[indicator], separator);
  }
  return texts;
}

}  // namespace

std::string ConditionText(ValidityTest test) {
  switch (test) {
    case ValidityTest::ProductiveTimePositive: return std::string(kIndicators[ProductiveTime].Name()) + " není kladný.";
    case ValidityTest::OperativeTimePositive: return std::string(kIndicators[OperativeTime].Name()) + " není kladný.";
    case ValidityTest::TpcsNonZero: return std::string(kInputs[Tpcs].Name()) + " Tpcs je nulový.";
    case ValidityTest::WjmNonZero: return "Jmenovitá výkonnost Wjm je nulová.";
    case ValidityTest::QhNonZero: return "Hrubá produkce Qh je nulová.";
  }
  return "";
}

ComputationOutcome ComputeIndicators(CalculatorState& state, char32_t separator) {
  ConvertInputs(state, separator);
  for (Indicator indicator : AllOf<Indicator>()) {
    if (indicator == kFirstGuardedIndicator) {
      if (const std::optional<ValidityTest> failed = FirstFailedTest(state)) return Refusal{*failed};
    }
    ComputeAndStore(state, indicator);
  }
  return DisplayTexts(state, separator);
}

}  // namespace tpm
