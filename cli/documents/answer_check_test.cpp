/*
 * Checks the marking and the naming of slips on one worked shift whose results are known. ExampleA
 * supplies the entries and RightAnswers the matching texts; the tests replace single answers and
 * look at the marks, slips, formulas and hint that CheckAnswers returns. The expected names are
 * the exact Czech texts built in the checker, so a change of wording there has to be made here
 * too. The last test covers a shift that is refused.
 */
#include "documents/answer_check.h"

#include <gtest/gtest.h>

#include <variant>

namespace tpm::cli {
namespace {

// Worked example A with "," as separator, and its eleven displayed results.
ShiftEntries ExampleA() {
  // The texts stand in InputField order, because the cast field is their index. The times lead to
  // the results below: 28800 − 1800 − 1800 = 25200 productive, and less 1200, 900, 600 and 300 it
  // is 22200 operative. The views stay valid after the return, as they point to string literals.
  ShiftEntries entries;
  const std::string_view texts[] = {"28800", "1800", "1800", "1200", "900", "600", "300", "0,5", "10000", "150", "50", "12,5"};
  for (InputField field : AllOf<InputField>()) entries[field] = texts[static_cast<int>(field)];
  return entries;
}

EnumArray<Indicator, std::string_view> RightAnswers() {
  EnumArray<Indicator, std::string_view> typed;
  // In Indicator order. "0.9009" has a point although the separator is a comma, and it must still
  // count as right.
  const std::string_view texts[] = {"25200", "22200", "0,4505", "9800", "122500", "0,8750",
                                    "0,8810", "0.9009", "0,98", "0,6806", "0,7778"};
  for (Indicator indicator : AllOf<Indicator>()) typed[indicator] = texts[static_cast<int>(indicator)];
  return typed;
}

TEST(AnswerCheck, RightAnswersAreAllRight) {
  const AnswerCheck check = CheckAnswers(ExampleA(), RightAnswers(), U',');
  ASSERT_TRUE(std::holds_alternative<IndicatorTexts>(check.outcome));
  for (Mark mark : check.marks) EXPECT_EQ(mark, Mark::Right);
  EXPECT_FALSE(check.firstWrong);
}

TEST(AnswerCheck, TheFirstWrongOneGetsItsFormulaAndTheLikelySlip) {
  struct Case {
    Indicator indicator;
    std::string_view typed;
    std::string_view mistake;
  };
  // The numbers follow from example A: 10000 / 22200 × 3600 = 1621,6 pieces an hour, and 10000 /
  // 25200 = 0,3968 with the wrong base time. "0,5" for the quality factor fits no known slip, so
  // its expected mistake is empty. "27000" would also fit Tosob, but Torg comes first in the
  // checker's list.
  const Case cases[] = {
      {Indicator::NetProduction, "10000", "hrubá produkce Qh místo čisté (neshodné výrobky Zchyb a Znab neodečtené)"},
      {Indicator::ProductiveTime, "27000", "vynechaná ztrátová doba Torg"},
      {Indicator::OperativeTime, "21000", "ztrátová doba Tpu odečtená dvakrát"},
      {Indicator::ProductiveTime, "7", "hodiny místo sekund"},
      {Indicator::ActualPerformance, "1621,6", "kusy za hodinu místo za sekundu"},
      {Indicator::OperatingTimeUse, "87,5", "poměr v procentech místo desetinného čísla"},
      {Indicator::MaintenanceEffectiveness, "0,9206", "průměr tří činitelů místo jejich součinu"},
      {Indicator::QualityFactor, "0,5", ""},
      {Indicator::ProductiveTime, "420", "minuty místo sekund"},
      {Indicator::ActualPerformance, "27,027", "kusy za minutu místo za sekundu"},
      {Indicator::ActualPerformance, "0,3968", "Qh děleno produktivním časem místo operativního"},
      {Indicator::ActualPerformance, "0,3472", "Qh děleno provozním časem Tpcs místo operativního"},
      {Indicator::ActualPerformance, "0,4504", "useknuto na 4 desetinná místa místo zaokrouhlení"},
      {Indicator::OperatingTimeUse, "0,7708", "operativní čas místo produktivního"},
      {Indicator::OperatingTimeUse, "0,88", "zaokrouhleno jen na 2 desetinná místa"},
      {Indicator::ProductiveTimeUse, "0,7708", "vztaženo k provoznímu času Tpcs místo k produktivnímu"},
      {Indicator::ProductiveTimeUse, "0,8750", "záměna s ukazatelem „využití provozního času směny“"},
      {Indicator::OverallEffectiveness, "0,9092", "průměr čtyř poměrů místo součinu činitelů"},
      {Indicator::OverallEffectiveness, "0,8839", "průměr tří činitelů místo jejich součinu"},
      {Indicator::OverallEffectiveness, "68,06 %", "poměr v procentech místo desetinného čísla"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EnumArray<Indicator, std::string_view> typed = RightAnswers();
    // Starting from right answers leaves the case's own indicator as the first wrong one.
    typed[c.indicator] = c.typed;
    // The last indicator gets "1" instead of its right 0,7778, so a checker that kept the latest
    // wrong result rather than the first would fail here. The case that tests this indicator keeps
    // its own text.
    typed[Indicator::MaintenanceEffectiveness] = c.indicator == Indicator::MaintenanceEffectiveness ? c.typed : "1";
    const AnswerCheck check = CheckAnswers(ExampleA(), typed, U',');
    EXPECT_EQ(check.firstWrong, c.indicator);
    EXPECT_EQ(check.mistake, c.mistake);
  }
  // The formula texts are checked once, on net production, where the whole line in numbers is
  // short enough to spell out.
  EnumArray<Indicator, std::string_view> typed = RightAnswers();
  typed[Indicator::NetProduction] = "10000";
  const AnswerCheck check = CheckAnswers(ExampleA(), typed, U',');
  EXPECT_EQ(check.formulaInSymbols, "Qh − (Zchyb + Znab)");
  EXPECT_EQ(check.formulaInNumbers, "10000 − (150 + 50) = 9800");
}

TEST(AnswerCheck, EachWrongResultHasItsSlipAndConsequencesAreMarkedSo) {
  EnumArray<Indicator, std::string_view> typed = RightAnswers();
  typed[Indicator::NetProduction] = "10000";
  typed[Indicator::NetProductionValue] = "125000";  // 12,5 × the wrong 10000
  // The right 0,6806 written in per cent: the sign does not turn it into a right answer, and the
  // slip is still named.
  typed[Indicator::OverallEffectiveness] = "68,06 %";
  // This is the overall effectiveness, typed where 0,7778 belongs, so the expected slip is the
  // swap of the two.
  typed[Indicator::MaintenanceEffectiveness] = "0,6806";
  const AnswerCheck check = CheckAnswers(ExampleA(), typed, U',');
  EXPECT_EQ(check.marks[Indicator::NetProduction], Mark::Wrong);
  EXPECT_EQ(check.slips[Indicator::NetProduction], "hrubá produkce Qh místo čisté (neshodné výrobky Zchyb a Znab neodečtené)");
  EXPECT_EQ(check.marks[Indicator::NetProductionValue], Mark::CarriedForward);
  EXPECT_EQ(check.slips[Indicator::OverallEffectiveness], "poměr v procentech místo desetinného čísla");
  EXPECT_EQ(check.slips[Indicator::MaintenanceEffectiveness],
            "záměna s ukazatelem „celková efektivita výrobního zařízení“");
  EXPECT_EQ(check.firstWrong, Indicator::NetProduction);
  // The same answers without carrying forward: 125000 no longer counts as a consequence of the
  // wrong 10000 and is plainly wrong.
  const AnswerCheck strict = CheckAnswers(ExampleA(), typed, U',', {.carryForward = false});
  EXPECT_EQ(strict.marks[Indicator::NetProductionValue], Mark::Wrong);
  // The hint belongs to the first wrong result, so both production results have to be right before
  // the per cent sign is reached. "122 500" must be read despite its blank, or it would be the
  // first wrong one and the hint would be empty.
  typed[Indicator::NetProduction] = "9800";
  typed[Indicator::NetProductionValue] = "122 500";
  EXPECT_EQ(CheckAnswers(ExampleA(), typed, U',').hint,
            "Znak % sem nepatří: poměr se píše jako desetinné číslo (tedy 0,6806).");
}

TEST(AnswerCheck, ARefusedShiftMarksNothing) {
  ShiftEntries entries = ExampleA();
  // A zero Wjm makes the evaluation end in a refusal.
  entries[InputField::Wjm] = "0";
  const AnswerCheck check = CheckAnswers(entries, RightAnswers(), U',');
  EXPECT_TRUE(std::holds_alternative<Refusal>(check.outcome));
  EXPECT_FALSE(check.firstWrong);
  // The typed answers are the right ones for example A, yet none is marked: CheckAnswers returns
  // before MarkResults, which leaves the marks at their initial value.
  for (Mark mark : check.marks) EXPECT_EQ(mark, Mark::Empty);
}

}  // namespace
}  // namespace tpm::cli
