/*
 * Checks how typed answers are read, bounded, marked and shown as worked lines. A shift's twelve
 * entry texts are evaluated into a state and its displayed texts, and both go to the rule
 * together. The marking tests start from a sheet that repeats the displayed texts, overwrite a few
 * answers and compare the marks, so a changed mark comes from an overwritten answer.
 */
#include "answer_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "shift_evaluation.h"

namespace tpm {
namespace {

using enum Indicator;

struct Computed {
  CalculatorState state;
  IndicatorTexts texts;
};

// The entries stand in InputField order, since the enum's value is the index. std::get throws if
// the evaluation gives anything but texts, so a rejected entry fails the test at once.
Computed Compute(const std::array<std::string_view, 12>& entries) {
  ShiftEntries views;
  for (InputField field : AllOf<InputField>()) views[field] = entries[static_cast<std::size_t>(field)];
  Computed computed;
  computed.texts = std::get<IndicatorTexts>(EvaluateEntries(computed.state, views, U','));
  return computed;
}

// Worked example A.
Computed ExampleA() {
  return Compute({"28800", "1800", "1800", "1200", "900", "600", "300", "0,5", "10000", "150", "50", "12,5"});
}

// A lathe of a class (variant 1G4-Y7G-D08): actual performance shows 0,0166
// for a nominal 0,02, and the exact utilisation of performance, 0,8289, is
// not 0,0166 / 0,02.
Computed Lathe() {
  return Compute({"28800", "600", "1800", "0", "2460", "1560", "0", "0,02", "371", "4", "3", "384"});
}

// The sheet holds views, not copies, so the texts passed in must outlive it.
EnumArray<Indicator, std::string_view> Typed(const IndicatorTexts& texts) {
  EnumArray<Indicator, std::string_view> typed;
  for (Indicator indicator : AllOf<Indicator>()) typed[indicator] = texts[indicator];
  return typed;
}

TEST(AnswerRule, TypedNumbersAreReadAsMoodleReadsThem) {
  const double inf = INFINITY;
  struct Case {
    std::string_view text;
    std::optional<double> value;
    double halfUnit;
    bool percent;
  };
  // Half units are 10^(exponent − decimals) / 2: "1.5e-5" has one decimal, hence 10^-6 / 2 = 5E-7.
  // For the huge exponents the power itself becomes infinity or zero, and the half unit with it.
  const Case cases[] = {
      {"0,78", 0.78, 0.005, false},           {" 122500 ", 122500, 0.5, false},
      {"1.5e-5", 1.5E-5, 5E-7, false},        {"-3", -3, 0.5, false},
      {"122 500", 122500, 0.5, false},        {"1\u00A0880\u00A0620", 1880620, 0.5, false},
      {"68,06 %", 68.06, 0.005, true},        {"0,0090", 0.009, 0.00005, false},
      {"1E999999999", inf, inf, false},       {"1E-999999999", 0, 0, false},
      {"1E99999999999999999999", inf, inf, false},  // beyond any integer type: saturated
      {"", std::nullopt, 0, false},           {"0,7,7", std::nullopt, 0, false},
      {"abc", std::nullopt, 0, false},        {"1e", std::nullopt, 0, false},
      {"%", std::nullopt, 0, false},          {",", std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TypedNumber> number = ReadTypedNumber(c.text);
    ASSERT_EQ(number.has_value(), c.value.has_value());
    if (!number) continue;
    EXPECT_EQ(number->value, *c.value);
    // The half unit comes from std::pow, so a few last-place units of rounding are allowed; the
    // value must match exactly.
    EXPECT_DOUBLE_EQ(number->halfUnit, c.halfUnit);
    EXPECT_EQ(number->percent, c.percent);
  }
}

TEST(AnswerRule, AnyTextIsReadQuickly) {
  // A million digits, an exponent of a billion: read in one pass.
  const std::string digits(1'000'000, '7');
  // Forty digits are kept and the other 999960 only raise the scale, so the power is far above 309
  // and gives infinity without converting the long text.
  EXPECT_EQ(ReadTypedNumber(digits + "E999999999")->value, INFINITY);
  EXPECT_EQ(ReadTypedNumber("0," + digits)->value, 0.7777777777777778);
  EXPECT_FALSE(ReadTypedNumber(digits + "x"));
}

TEST(AnswerRule, TheHalfUnitPairIsRightAsMoodleWidensIt) {
  // 0,0090 ± 0,00005: both bounds, as Moodle accepts them, and no further.
  struct Case {
    double typed;
    bool within;
  };
  // The last two miss the bounds by 1E-10, far more than the widening of 1E-14.
  const Case cases[] = {{0.00905, true}, {0.00895, true}, {0.0090500001, false}, {0.0089499999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Within(c.typed, {0.009, *HalfUnitOf("0,0090", U',')}), c.within);
  }
  EXPECT_EQ(HalfUnitOf("  25200", U','), 0.5);
  EXPECT_EQ(HalfUnitOf("2,835483E7", U','), 5);
  EXPECT_FALSE(HalfUnitOf("INF", U','));
}

TEST(AnswerRule, ACarefulStudentFromTheShownResultsIsRight) {
  const Computed lathe = Lathe();
  ASSERT_EQ(lathe.texts[ActualPerformance], "0,0166");
  ASSERT_EQ(lathe.texts[PerformanceUse], "0,8289");
  EXPECT_DOUBLE_EQ(FromShownOperands(PerformanceUse, lathe.state, lathe.texts, U','), 0.83);
  EnumArray<Indicator, std::string_view> typed = Typed(lathe.texts);
  // This is 0,0011 from the displayed 0,8289, against a half unit of 0,00005, so only the value
  // from the shown operands, 0,0166 / 0,02, makes it right.
  typed[PerformanceUse] = "0,8300";
  const auto marks = MarkResults(lathe.state, lathe.texts, U',', typed, false);
  for (Indicator indicator : AllOf<Indicator>()) EXPECT_EQ(marks[indicator], Mark::Right) << NameOf(indicator);
}

TEST(AnswerRule, WorkedFormulasHoldOnTheirFace) {
  struct Case {
    Computed shift;
    Indicator indicator;
    std::string_view line;
  };
  // The bracket appears only when the two texts differ: 0,2804 / 0,328 is about 0,85488 and shows
  // 0,8549 beside 0,8550, while 0,8810 × 0,9009 × 0,9800 is about 0,77782 and shows the exact
  // value's 0,7778.
  const Case cases[] = {
      {Lathe(), PerformanceUse, "0,0166 / 0,02 = 0,8300 (přesně, bez zaokrouhlování mezivýsledků, 0,8289)"},
      {ExampleA(), PerformanceUse, "0,4505 / 0,5 = 0,9010 (přesně, bez zaokrouhlování mezivýsledků, 0,9009)"},
      {ExampleA(), QualityFactor, "9800 / 10000 = 0,9800"},
      {ExampleA(), MaintenanceEffectiveness, "0,8810 × 0,9009 × 0,9800 = 0,7778"},
      // A lathe of a class: the handout once said 0,2804 / 0,328 = 0,8550.
      {Compute({"43200", "780", "3240", "0", "5940", "2760", "900", "0,328", "8295", "83", "187", "12,9"}),
       PerformanceUse, "0,2804 / 0,328 = 0,8549 (přesně, bez zaokrouhlování mezivýsledků, 0,8550)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WorkedLine(WorkFormula(c.indicator, c.shift.state, c.shift.texts, U',')), c.line);
  }
}

TEST(AnswerRule, OwnRightResultsCarryOnAndOwnWrongOnesOnlyWithTheOption) {
  const Computed a = ExampleA();
  EnumArray<Indicator, std::string_view> typed = Typed(a.texts);
  // 9800 × 12,5: a net production typed a little off but right (9800,4)
  // gives its own right value of the production's worth.
  typed[NetProduction] = "9800,4";
  // 9800,4 × 12,5 = 122505, where the exact worth is 122500.
  typed[NetProductionValue] = "122505";
  EXPECT_EQ(MarkResults(a.state, a.texts, U',', typed, false)[NetProductionValue], Mark::Right);
  // A wrong net production, and its worth computed right from it.
  typed[NetProduction] = "10000";
  typed[NetProductionValue] = "125000";
  const auto without = MarkResults(a.state, a.texts, U',', typed, false);
  const auto with = MarkResults(a.state, a.texts, U',', typed, true);
  EXPECT_EQ(without[NetProduction], Mark::Wrong);
  EXPECT_EQ(without[NetProductionValue], Mark::Wrong);
  // The first error stays Wrong even with the option, because none of its operands was marked
  // wrong; only the result computed from it is carried forward.
  EXPECT_EQ(with[NetProduction], Mark::Wrong);
  EXPECT_EQ(with[NetProductionValue], Mark::CarriedForward);
}

TEST(AnswerRule, MarksOfOddTexts) {
  const Computed a = ExampleA();
  EnumArray<Indicator, std::string_view> typed = Typed(a.texts);
  typed[ProductiveTime] = "  ";
  typed[OperativeTime] = "x";
  typed[NetProductionValue] = "122 500";
  // A percent sign alone rules out both Right and CarriedForward, whatever the number.
  typed[OverallEffectiveness] = "68,06 %";
  // The tolerance comes from the displayed text's digits, so typing fewer decimals costs nothing
  // when the value agrees.
  typed[QualityFactor] = "0,98";
  const auto marks = MarkResults(a.state, a.texts, U',', typed, true);
  EXPECT_EQ(marks[ProductiveTime], Mark::Empty);
  EXPECT_EQ(marks[OperativeTime], Mark::Unreadable);
  EXPECT_EQ(marks[NetProductionValue], Mark::Right);
  EXPECT_EQ(marks[OverallEffectiveness], Mark::Wrong);
  EXPECT_EQ(marks[QualityFactor], Mark::Right);
}

}  // namespace
}  // namespace tpm
