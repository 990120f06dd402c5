/*
 * Checks EvaluateEntries against worked examples, with a comma as separator. Most error cases take
 * a complete set of entries and swap one field through With, so the failure comes from that field.
 * The tests cover the outcome's kind and texts, the field an error names, and what stays in the
 * caller's state.
 */
#include "shift_evaluation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "testing/worked_examples.h"

namespace tpm {
namespace {

using enum InputField;

// The result holds views, so the characters behind `texts` must outlive it.
ShiftEntries Entries(const test::EntryTexts& texts) {
  ShiftEntries entries;
  for (InputField field : AllOf<InputField>()) entries[field] = texts[static_cast<std::size_t>(field)];
  return entries;
}

ShiftEntries With(ShiftEntries entries, InputField field, std::string_view text) {
  entries[field] = text;
  return entries;
}

TEST(EvaluateEntries, EachOutcomeWithItsNameAndTexts) {
  const ShiftEntries a = Entries(test::kExampleA.entries);
  struct Case {
    const char* name;
    ShiftEntries entries;
    std::string_view kind;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"example A", a, "ok", {test::kExampleA.results.begin(), test::kExampleA.results.end()}},
      {"example D", Entries(test::kExampleD.entries), "refused", {std::string(RefusalMessage)}},
      {"no number", With(a, Torg, "x"), "error", {"'x' is not a valid floating point value."}},
      {"entry overflows", With(a, Tpcs, "1E400"), "error", {"Floating point overflow."}},
      {"result overflows", With(a, CV, "1E305"), "error", {"Floating point overflow."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShiftOutcome outcome = EvaluateEntries(c.entries, U',');
    EXPECT_EQ(NameOf(KindOf(outcome)), c.kind);
    EXPECT_EQ(OutcomeTexts(outcome), c.texts);
  }
}

// The error names the input the computation was converting, not one whose
// text the message happens to quote; an arithmetic fault names none.
TEST(EvaluateEntries, AnErrorNamesTheInputBeingConverted) {
  const ShiftEntries a = Entries(test::kExampleA.entries);
  // Tpcs is 1 here, so the message about '1' in Tup also contains Tpcs's text in quotes; searching
  // the message would name the wrong input.
  const ShiftEntries ones = Entries({"1", "0", "0", "0", "0", "0", "0", "1", "1", "0", "0", "1"});
  struct Case {
    const char* name;
    ShiftEntries entries;
    std::optional<InputField> field;
  };
  // 1E400 exceeds the largest double, about 1.8E308, but fits the extended format, which ends near
  // 1.2E4932; 1E5000 fits neither. 1E305 is a valid double, so CV converts and the overflow arises
  // later, with no field to name.
  const Case cases[] = {
      {"a quoted text quoting an earlier entry", With(ones, Tup, "'1'"), Tup},
      {"no number in Torg", With(a, Torg, "x"), Torg},
      {"Wjm beyond the double range", With(a, Wjm, "1E400"), Wjm},
      {"Tpcs beyond the extended range", With(a, Tpcs, "1E5000"), Tpcs},
      {"a result beyond the double range", With(a, CV, "1E305"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShiftOutcome outcome = EvaluateEntries(c.entries, U',');
    // ASSERT leaves the test here, since std::get would throw on any other alternative.
    ASSERT_TRUE(std::holds_alternative<EvaluationError>(outcome));
    EXPECT_EQ(std::get<EvaluationError>(outcome).field, c.field);
  }
}

TEST(EvaluateEntries, TheStateKeepsWhatTheComputationStored) {
  CalculatorState state;
  // Needs the overload with a caller's state; the other discards its own on return.
  const ShiftOutcome outcome = EvaluateEntries(state, Entries(test::kExampleD.entries), U',');
  EXPECT_EQ(outcome, ShiftOutcome(Refusal{ValidityTest::ProductiveTimePositive}));
  EXPECT_EQ(state.InputTexts[Torg], "2000");
  EXPECT_EQ(state.InputValues[Torg], 2000.0);
  EXPECT_EQ(state.IndicatorValues[Indicator::ProductiveTime], 0.0);
}

}  // namespace
}  // namespace tpm
