/*
 * Checks both ways of writing out a formula against exact expected strings. The symbolic form is
 * tried on small hand-built formulas, whose nesting is the only order of operations they carry,
 * and on formulas from kIndicators. The numeric form reads stored values, so worked example A is
 * first entered and computed, and one state then serves its cases.
 */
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
  // Neighbouring cases differ mainly in how they nest. A chain nested to the left reads the same
  // without parentheses; one nested to the right keeps them, even for + and ×, because each
  // operation rounds on its own and regrouping could change the last digits.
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
  // The numerator is parenthesised only by the rule for compound operands of a division; the
  // products nested to the left inside it need none.
  EXPECT_EQ(FormulaInSymbols(kIndicators[OverallEffectiveness].formula),
            "(Produktivní čas směny × Operativní čas směny × Skutečná výkonnost výrobního zařízení × "
            "Čistá produkce za operativní čas směny) / (Tpcs × Produktivní čas směny × Wjm × Qh)");
}

// Inputs in the general form; indicators as the window shows them, padding
// aside, never with their fifteen digits.
TEST(FormulaInNumbers, WritesIndicatorsAsTheWindowShowsThem) {
  CalculatorState state;
  for (InputField field : AllOf<InputField>()) {
    RecordInputText(state, field, test::kExampleA.entries[static_cast<std::size_t>(field)]);
  }
  // FormulaInNumbers reads stored values, so the computation has to succeed first. A refusal would
  // leave the indicators from ActualPerformance on uncomputed, hence ASSERT, which ends the test
  // here.
  ASSERT_TRUE(std::holds_alternative<IndicatorTexts>(ComputeIndicators(state, U',')));
  struct Case {
    Indicator indicator;
    char32_t separator;
    const char* text;
  };
  // The separator of a case affects only the written text; the values were converted with a comma
  // beforehand. The rounded operands need not reproduce the shown result: 0,4505 / 0,5 is 0,9010,
  // while PerformanceUse itself shows 0,9009.
  const Case cases[] = {
      {ProductiveTime,           U',', "28800 − 1800 − 1800"},
      {NetProductionValue,       U',', "12,5 × 9800"},
      {ActualPerformance,        U'.', "10000 / 22200"},
      {QualityFactor,            U',', "9800 / 10000"},
      {PerformanceUse,           U',', "0,4505 / 0,5"},                   // 0,45045045045045 stored
      {PerformanceUse,           U'.', "0.4505 / 0.5"},
      {MaintenanceEffectiveness, U',', "0,8810 × 0,9009 × 0,9800"},       // fixed forms keep their zeros
      {OverallEffectiveness,     U',', "(25200 × 22200 × 0,4505 × 9800) / (28800 × 25200 × 0,5 × 10000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.indicator));
    EXPECT_EQ(FormulaInNumbers(kIndicators[c.indicator].formula, state, c.separator), c.text);
  }
}

}  // namespace
}  // namespace tpm
