#include "formula_text.h"

#include <gtest/gtest.h>

#include <string>

#include "indicator.h"
#include "indicator_computation.h"
#include "testing/worked_examples.h"

namespace tpm {
namespace {

using enum InputField;
using enum Indicator;

TEST(FormulaInSymbols, WritesOnlyTheParenthesesTheOrderNeeds) {
  struct Case {
    const char* text;
    Formula formula;
  };
  const Case cases[] = {
      {"Tpcs − Torg − Tosob",       (Value(Tpcs) - Value(Torg)) - Value(Tosob)},
      {"Tpcs − (Torg − Tosob)",     Value(Tpcs) - (Value(Torg) - Value(Tosob))},
      {"Tpcs − Torg + Tosob",       (Value(Tpcs) - Value(Torg)) + Value(Tosob)},
      {"Tpcs + (Torg − Tosob)",     Value(Tpcs) + (Value(Torg) - Value(Tosob))},  // as the order runs
      {"(Tpcs + Torg) × Tosob",     (Value(Tpcs) + Value(Torg)) * Value(Tosob)},
      {"Tpcs × Torg + Tosob",       (Value(Tpcs) * Value(Torg)) + Value(Tosob)},
      {"Tpcs × Torg × Tosob",       (Value(Tpcs) * Value(Torg)) * Value(Tosob)},
      {"Tpcs × (Torg × Tosob)",     Value(Tpcs) * (Value(Torg) * Value(Tosob))},
      {"(Tpcs × Torg) / Tosob",     (Value(Tpcs) * Value(Torg)) / Value(Tosob)},  // a division's operands stand out
      {"Tpcs / (Torg / Tosob)",     Value(Tpcs) / (Value(Torg) / Value(Tosob))},
      {"Qh / Operativní čas směny", Value(Qh) / Value(OperativeTime)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormulaInSymbols(c.formula), c.text);
  }
}

TEST(FormulaInSymbols, IndicatorsOfTheCalculator) {
  EXPECT_EQ(FormulaInSymbols(kIndicators[OperativeTime].formula),
            "Produktivní čas směny − Tpu − Tup − Tps − Ttp");
  EXPECT_EQ(FormulaInSymbols(kIndicators[NetProduction].formula), "Qh − (Zchyb + Znab)");
  EXPECT_EQ(FormulaInSymbols(kIndicators[OverallEffectiveness].formula),
            "(Produktivní čas směny × Operativní čas směny × Skutečná výkonnost výrobního zařízení × "
            "Čistá produkce za operativní čas směny) / (Tpcs × Produktivní čas směny × Wjm × Qh)");
}

TEST(FormulaInNumbers, WritesTheStoredValuesInTheGeneralForm) {
  CalculatorState state;
  for (InputField field : AllOf<InputField>()) {
    RecordInputText(state, field, test::kExampleA.entries[static_cast<std::size_t>(field)]);
  }
  ASSERT_TRUE(std::holds_alternative<IndicatorTexts>(ComputeIndicators(state, U',')));
  EXPECT_EQ(FormulaInNumbers(kIndicators[ProductiveTime].formula, state, U','), "28800 − 1800 − 1800");
  EXPECT_EQ(FormulaInNumbers(kIndicators[NetProductionValue].formula, state, U','), "12,5 × 9800");
  EXPECT_EQ(FormulaInNumbers(kIndicators[ActualPerformance].formula, state, U'.'), "10000 / 22200");
  EXPECT_EQ(FormulaInNumbers(kIndicators[QualityFactor].formula, state, U','), "9800 / 10000");
}

}  // namespace
}  // namespace tpm
