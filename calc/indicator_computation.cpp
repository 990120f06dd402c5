#include "indicator_computation.h"

#include <optional>

#include "extended.h"
#include "float_format.h"
#include "str_to_float.h"

namespace tpm {

namespace {

using enum InputField;
using enum Indicator;

// Stored doubles widened exactly for one formula, and the one narrowing store
// at its end.
class Formulas {
 public:
  explicit Formulas(CalculatorState& state) : state_(state) {}

  CheckedExtended operator()(InputField field) const {
    return CheckedExtended(state_.InputValues[field]);
  }
  CheckedExtended operator()(Indicator indicator) const {
    return CheckedExtended(state_.IndicatorValues[indicator]);
  }
  double Value(InputField field) const { return state_.InputValues[field]; }
  double Value(Indicator indicator) const { return state_.IndicatorValues[indicator]; }

  // A store that would overflow raises EOverflow and leaves the old value.
  void Store(Indicator indicator, CheckedExtended value) {
    state_.IndicatorValues[indicator] = NarrowToDouble(value.Value());
  }

 private:
  CalculatorState& state_;
};

void ConvertInputs(CalculatorState& state) {
  for (InputField field : AllOf<InputField>()) {
    state.InputValues[field] = NarrowToDouble(StrToFloat(state.InputTexts[field]));
  }
}

// The first failing test, if any. -0 compares equal to 0, so it counts as zero.
std::optional<ValidityTest> FirstFailedTest(const Formulas& f) {
  if (!(f.Value(ProductiveTime) > 0)) return ValidityTest::ProductiveTimePositive;
  if (!(f.Value(OperativeTime) > 0)) return ValidityTest::OperativeTimePositive;
  if (f.Value(Tpcs) == 0) return ValidityTest::TpcsNonZero;
  if (f.Value(Wjm) == 0) return ValidityTest::WjmNonZero;
  if (f.Value(Qh) == 0) return ValidityTest::QhNonZero;
  return std::nullopt;
}

// Indicators 3 to 11 in display order, each stored before the next reads it.
// The parentheses are the order of the extended operations.
void ComputeRatios(Formulas& f) {
  f.Store(ActualPerformance, f(Qh) / f(OperativeTime));
  f.Store(NetProduction, f(Qh) - (f(Zchyb) + f(Znab)));
  f.Store(NetProductionValue, f(CV) * f(NetProduction));
  f.Store(OperatingTimeUse, f(ProductiveTime) / f(Tpcs));
  f.Store(ProductiveTimeUse, f(OperativeTime) / f(ProductiveTime));
  f.Store(PerformanceUse, f(ActualPerformance) / f(Wjm));
  f.Store(QualityFactor, f(NetProduction) / f(Qh));
  // Both four-factor products in extended, the numerator first, one division;
  // ProductiveTime is not cancelled.
  f.Store(OverallEffectiveness,
          (((f(ProductiveTime) * f(OperativeTime)) * f(ActualPerformance)) * f(NetProduction)) /
              (((f(Tpcs) * f(ProductiveTime)) * f(Wjm)) * f(Qh)));
  f.Store(MaintenanceEffectiveness,
          (f(ProductiveTimeUse) * f(PerformanceUse)) * f(QualityFactor));
}

IndicatorTexts DisplayTexts(const Formulas& f) {
  IndicatorTexts texts;
  for (Indicator indicator : AllOf<Indicator>()) {
    const Extended value = f.Value(indicator);
    switch (indicator) {
      case ProductiveTime:
      case OperativeTime:
        texts[indicator] = FloatToStr(value);
        break;
      case NetProduction:
        texts[indicator] = Format("%4.0f", value);
        break;
      case NetProductionValue:
        texts[indicator] = Format("%7.0f", value);
        break;
      default:
        texts[indicator] = Format("%4.4f", value);
        break;
    }
  }
  return texts;
}

}  // namespace

ComputationOutcome ComputeIndicators(CalculatorState& state) {
  Formulas f(state);
  ConvertInputs(state);
  f.Store(ProductiveTime, (f(Tpcs) - f(Torg)) - f(Tosob));
  f.Store(OperativeTime, (((f(ProductiveTime) - f(Tpu)) - f(Tup)) - f(Tps)) - f(Ttp));
  if (const std::optional<ValidityTest> failed = FirstFailedTest(f)) return Refusal{*failed};
  ComputeRatios(f);
  return DisplayTexts(f);
}

}  // namespace tpm
