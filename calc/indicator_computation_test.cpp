/*
 * Runs ComputeIndicators on recorded texts and checks its three kinds of ending: display texts, a
 * refusal, or an exception. Since the function stores values as it goes, the tests also look at
 * what the state holds afterwards, often by computing twice on the same state. Enter fills in the
 * texts, With varies one of them, and Succeeds computes where display texts are expected.
 */
#include "indicator_computation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "exceptions.h"
#include "testing/worked_examples.h"

namespace tpm {
namespace {

using Texts = test::EntryTexts;
const Texts kExampleA = test::kExampleA.entries;
const Texts kExampleB = test::kExampleB.entries;
const Texts kExampleC = test::kExampleC.entries;
const Texts kExampleD = test::kExampleD.entries;

// Replaces all twelve texts, so no text of an earlier example survives. The numbers in InputValues
// follow only when ComputeIndicators converts them.
void Enter(CalculatorState& state, const Texts& texts) {
  for (InputField field : AllOf<InputField>()) {
    RecordInputText(state, field, texts[static_cast<std::size_t>(field)]);
  }
}

// A refusal is recorded as a failure but does not end the test: empty texts come back instead of
// std::get throwing, and the caller's comparisons go on. An exception from the computation is not
// caught here.
IndicatorTexts Succeeds(CalculatorState& state, char32_t separator = U',') {
  const ComputationOutcome outcome = ComputeIndicators(state, separator);
  EXPECT_TRUE(std::holds_alternative<IndicatorTexts>(outcome));
  return std::holds_alternative<IndicatorTexts>(outcome) ? std::get<IndicatorTexts>(outcome)
                                                          : IndicatorTexts{};
}

// Takes the texts by value, so the shared examples stay unchanged and calls can be nested to vary
// several fields.
Texts With(Texts texts, InputField field, std::string_view text) {
  texts[static_cast<std::size_t>(field)] = text;
  return texts;
}

TEST(ComputeIndicators, WorkedExamplesToTheCharacter) {
  for (const test::WorkedExample& example : test::kComputedExamples) {
    SCOPED_TRACE(example.name);
    CalculatorState state;
    Enter(state, example.entries);
    const IndicatorTexts texts = Succeeds(state);
    for (Indicator indicator : AllOf<Indicator>()) {
      SCOPED_TRACE(NameOf(indicator));
      EXPECT_EQ(texts[indicator], example.results[static_cast<std::size_t>(indicator)]);
    }
    EXPECT_EQ(Succeeds(state), texts);  // again, unchanged texts: the same texts
  }
}

TEST(ComputeIndicators, ExampleDIsRefusedWithTheNewTimesStored) {
  CalculatorState state;
  Enter(state, kExampleA);
  Succeeds(state);
  // A copy, taken before example D is computed, because that call writes into the same state.
  const auto indicatorsOfA = state.IndicatorValues;
  Enter(state, kExampleD);
  // Both times come out as 0, so two tests would fail; the refusal names ProductiveTime because it
  // is tested first. The tests run after the two times are stored and before the third indicator,
  // so the other nine keep example A's values.
  EXPECT_EQ(ComputeIndicators(state, U','), ComputationOutcome(Refusal{ValidityTest::ProductiveTimePositive}));
  EXPECT_EQ(state.InputValues[InputField::Torg], 2000.0);
  EXPECT_EQ(state.InputValues[InputField::CV], 1.0);
  EXPECT_EQ(state.IndicatorValues[Indicator::ProductiveTime], 0.0);
  EXPECT_EQ(state.IndicatorValues[Indicator::OperativeTime], 0.0);
  for (Indicator indicator : AllOf<Indicator>()) {
    if (indicator == Indicator::ProductiveTime || indicator == Indicator::OperativeTime) continue;
    EXPECT_EQ(state.IndicatorValues[indicator], indicatorsOfA[indicator]) << NameOf(indicator);
  }
  EXPECT_EQ(RefusalMessage, "Pro zadané honoty nelze spočítat produktivitu údržby!");
}

TEST(ComputeIndicators, RefusesByTheFirstFailingTestInOrder) {
  using enum InputField;
  struct Case {
    const char* why;
    Texts inputs;
    ValidityTest failed;
  };
  // Passes every validity test as it stands: both times are 100, Tpcs is 100, Wjm is 1 and Qh is
  // 10. A case built on it is therefore refused only because of the fields it changes.
  const Texts noDowntime{"100", "0", "0", "0", "0", "0", "0", "1", "10", "0", "0", "1"};
  // To reach the Tpcs test with Tpcs at 0, both times must still be positive: 0 − (−100) − 0 gives
  // 100. Without the negative Torg the productive time is 0 and the first test answers, as in the
  // last case. 1E-400 is not zero as text, but it becomes 0 when narrowed to double, and the tests
  // read the stored double.
  const Case cases[] = {
      {"Torg + Tosob = Tpcs",             kExampleD,                                     ValidityTest::ProductiveTimePositive},
      {"downtimes eat the productive time", With(noDowntime, Tpu, "100"),                ValidityTest::OperativeTimePositive},
      {"downtimes beyond it",             With(noDowntime, Ttp, "150"),                  ValidityTest::OperativeTimePositive},
      {"Tpcs 0, negative Torg",           With(With(noDowntime, Tpcs, "0"), Torg, "-100"), ValidityTest::TpcsNonZero},
      {"Wjm 0",                           With(noDowntime, Wjm, "0"),                    ValidityTest::WjmNonZero},
      {"Wjm -0",                          With(noDowntime, Wjm, "-0"),                   ValidityTest::WjmNonZero},
      {"Wjm below the double range",      With(noDowntime, Wjm, "1E-400"),               ValidityTest::WjmNonZero},
      {"Qh -0",                           With(noDowntime, Qh, "-0"),                    ValidityTest::QhNonZero},
      {"Wjm and Qh 0: Wjm first",         With(With(noDowntime, Wjm, "0"), Qh, "0"),     ValidityTest::WjmNonZero},
      {"Tpcs 0 and no productive time",   With(noDowntime, Tpcs, "0"),                   ValidityTest::ProductiveTimePositive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CalculatorState state;
    Enter(state, c.inputs);
    EXPECT_EQ(ComputeIndicators(state, U','), ComputationOutcome(Refusal{c.failed}));
  }
}

TEST(ComputeIndicators, NegativeInputsAreComputedWhenTheTestsPass) {
  CalculatorState state;
  // Wjm is tested only for being zero, so −0,5 passes, and CV is not tested at all. −2 × 9800
  // gives −19600, padded with one blank to seven characters; 0,45045 / −0,5 gives −0,9009.
  Enter(state, With(With(kExampleA, InputField::CV, "-2"), InputField::Wjm, "-0,5"));
  const IndicatorTexts texts = Succeeds(state);
  EXPECT_EQ(texts[Indicator::NetProductionValue], " -19600");
  EXPECT_EQ(texts[Indicator::PerformanceUse], "-0,9009");
}

// Which values a call leaves new and which previous, for every way it ends.
TEST(ComputeIndicators, StateAfterEachWayACallEnds) {
  using enum InputField;
  using enum Indicator;
  enum class Ends { ConvertError, Overflow, Refused, Success };
  struct Case {
    const char* how;
    Texts inputs;
    Ends ends;
    std::size_t newInputs;      // fields before this one are new, it and those after previous
    std::size_t newIndicators;  // indicators before this one are new
  };
  // Example C with Tps, Ttp and Wjm of its own, so that each of its inputs
  // differs from every case's and a new value cannot pass for the previous one.
  const Texts kPrevious = With(With(With(kExampleC, Tps, "5"), Ttp, "5"), Wjm, "2");
  constexpr std::size_t kAllInputs = EnumCount<InputField>;
  constexpr std::size_t kAllIndicators = EnumCount<Indicator>;
  // The counts are enumerator positions: Tup is field 4, so the four before it are already stored
  // when its text fails. In the overflow of ProductiveTime, 1E308 − (−1E308) is 2E308, which
  // extended arithmetic holds but a double does not, so the fault comes at the store and the old
  // value remains. CV at 1E305 times 9800 is 9.8E308, which stops at indicator 4 with the four
  // before it new.
  const Case cases[] = {
      {"conversion of Tup fails",        With(kExampleB, Tup, "12.5"),                 Ends::ConvertError, 4, 0},
      {"store of Qh overflows",          With(kExampleB, Qh, "1E400"),                 Ends::Overflow,     8, 0},
      {"store of ProductiveTime overflows", With(With(kExampleB, Tpcs, "1E308"), Torg, "-1E308"), Ends::Overflow, kAllInputs, 0},
      {"store of OperativeTime overflows",  With(With(With(kExampleB, Tpcs, "1E308"), Tosob, "0"), Tup, "-1E308"), Ends::Overflow, kAllInputs, 1},
      {"refusal",                        kExampleD,                                    Ends::Refused,      kAllInputs, 2},
      {"store of NetProductionValue overflows", With(kExampleA, CV, "1E305"),         Ends::Overflow,     kAllInputs, 4},
      {"success",                        kExampleB,                                    Ends::Success,      kAllInputs, kAllIndicators},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // "previous" is the state that kPrevious left; "new" is what this call
    // computes for its own inputs, found by a run on a fresh state as far as
    // that run gets.
    CalculatorState state;
    Enter(state, kPrevious);
    Succeeds(state);
    // Copied before the case's texts are entered and computed, since that call overwrites part of
    // the state.
    const CalculatorState previous = state;
    Enter(state, c.inputs);
    switch (c.ends) {
      case Ends::ConvertError: EXPECT_THROW(ComputeIndicators(state, U','), EConvertError); break;
      case Ends::Overflow:     EXPECT_THROW(ComputeIndicators(state, U','), EOverflow); break;
      case Ends::Refused:      EXPECT_TRUE(std::holds_alternative<Refusal>(ComputeIndicators(state, U','))); break;
      case Ends::Success:      Succeeds(state); break;
    }
    CalculatorState fresh;
    Enter(fresh, c.inputs);
    // The same inputs end the same way here, and the ending was already checked above, so the
    // exception is dropped. What the run stored before it is exactly what should be new in the
    // other state.
    try {
      ComputeIndicators(fresh, U',');
    } catch (const Exception&) {
    }
    for (InputField field : AllOf<InputField>()) {
      const bool isNew = static_cast<std::size_t>(field) < c.newInputs;
      EXPECT_EQ(state.InputValues[field], (isNew ? fresh : previous).InputValues[field])
          << SymbolOf(field) << (isNew ? " new" : " previous");
    }
    for (Indicator indicator : AllOf<Indicator>()) {
      // One count is enough because indicators are stored in enumerator order. Values of the fresh
      // state beyond it are not compared, as that run never reached them.
      const bool isNew = static_cast<std::size_t>(indicator) < c.newIndicators;
      EXPECT_EQ(state.IndicatorValues[indicator], (isNew ? fresh : previous).IndicatorValues[indicator])
          << NameOf(indicator) << (isNew ? " new" : " previous");
    }
  }
}

TEST(ComputeIndicators, OverflowAtAnInputStoreAndAtAnIndicatorStore) {
  CalculatorState state;
  Enter(state, With(kExampleA, InputField::Tpcs, "1E400"));  // parses, but no double holds it
  try {
    ComputeIndicators(state, U',');
    ADD_FAILURE() << "no overflow";
  } catch (const EOverflow& e) {
    EXPECT_EQ(ErrorReportText(e.Message()), "Floating point overflow.");
  }
  // Tpcs is the first field, so the call above stopped before storing anything. The 9800 checked
  // below, 10000 − (150 + 50), can thus only come from this second call, which stores
  // NetProduction just before the overflow.
  Enter(state, With(kExampleA, InputField::CV, "1E305"));  // NetProductionValue 9.8E308
  EXPECT_THROW(ComputeIndicators(state, U','), EOverflow);
  EXPECT_EQ(state.IndicatorValues[Indicator::NetProduction], 9800.0);
}

TEST(ComputeIndicators, ConversionFailureNamesTheFirstBadTextInFieldOrder) {
  CalculatorState state;
  // Two texts are bad, and Tup comes before Znab in field order, so its text is the one reported,
  // with its blanks kept inside the quotes. The point is no decimal separator while the comma is
  // in force.
  Enter(state, With(With(kExampleA, InputField::Znab, "x"), InputField::Tup, " 9.5 "));
  try {
    ComputeIndicators(state, U',');
    ADD_FAILURE() << "converted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(ErrorReportText(e.Message()), "' 9.5 ' is not a valid floating point value.");
  }
  Enter(state, With(kExampleA, InputField::Ttp, ""));
  EXPECT_THROW(ComputeIndicators(state, U','), EConvertError);  // the empty text is no number
}

TEST(ComputeIndicators, SeparatorChangeBetweenTwoComputations) {
  CalculatorState state;
  Enter(state, kExampleB);
  EXPECT_EQ(Succeeds(state, U',')[Indicator::ProductiveTime], "3300,25");
  try {
    ComputeIndicators(state, U'.');  // typed with the old separator
    ADD_FAILURE() << "converted";
  } catch (const EConvertError& e) {
    // Message() has no full stop at the end; the report text compared in the tests above does.
    EXPECT_EQ(e.Message(), "'299,75' is not a valid floating point value");
  }
  // Only these two texts need retyping, as the other ten of example B convert with either
  // separator. The new separator also appears in the results.
  Enter(state, With(With(kExampleB, InputField::Tosob, "299.75"), InputField::Wjm, "0.25"));
  const IndicatorTexts texts = Succeeds(state, U'.');
  EXPECT_EQ(texts[Indicator::ProductiveTime], "3300.25");
  EXPECT_EQ(texts[Indicator::ActualPerformance], "0.1602");
}

}  // namespace
}  // namespace tpm
