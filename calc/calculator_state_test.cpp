/*
 * Tests the input steps through a fake window that behaves like a real one: Type stores a text and
 * calls InputChanged, which reads the field back through FieldText and sets the button.
 * ClearInputs takes the same path through EmptyField. Each test that types builds its own state
 * and window, so no text carries over between tests.
 */
#include "calculator_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tpm {
namespace {

// A window as the calculator sees it: twelve texts, a compute button, and a
// change event that runs the input-change steps whenever a text changes.
class FakeWindow : public CalculatorWindow {
 public:
  // Keeps a reference, so the state must outlive the window; the tests declare the state first for
  // that reason.
  explicit FakeWindow(CalculatorState& state) : state_(state) {}

  void Type(InputField field, const std::string& text) {
    if (texts_[field] == text) return;  // an unchanged text raises no event
    // Stored before the event, because InputChanged reads the field back; the other order would
    // record the old text.
    texts_[field] = text;
    InputChanged(state_, *this, field);
  }

  std::string FieldText(InputField field) const override {
    // Logs the direct read in InputChanged as well as those of AllInputsFilled, so a test of read
    // order must clear the log first.
    reads_.push_back(field);
    return texts_[field];
  }
  void EmptyField(InputField field) override { Type(field, ""); }
  void SetComputeButtonVisible(bool visible) override {
    computeVisible_ = visible;
    ++visibilitySets_;
  }

  bool ComputeVisible() const { return computeVisible_; }
  int VisibilitySets() const { return visibilitySets_; }
  std::vector<InputField>& Reads() const { return reads_; }
  const EnumArray<InputField, std::string>& Texts() const { return texts_; }

 private:
  CalculatorState& state_;
  EnumArray<InputField, std::string> texts_;
  bool computeVisible_ = false;
  int visibilitySets_ = 0;
  mutable std::vector<InputField> reads_;
};

void FillAll(FakeWindow& window, const std::string& text = "1") {
  for (InputField field : AllOf<InputField>()) window.Type(field, text);
}

TEST(InputChanged, ShowsComputeExactlyWhileAllFieldsHoldText) {
  CalculatorState state;
  FakeWindow window(state);
  for (InputField field : AllOf<InputField>()) {
    // Runs before each field is typed, so it covers the empty window and every partly filled
    // stage.
    EXPECT_FALSE(window.ComputeVisible());
    window.Type(field, "5");
  }
  EXPECT_TRUE(window.ComputeVisible());  // the twelfth field's first character
  window.Type(InputField::Qh, "");
  EXPECT_FALSE(window.ComputeVisible());  // any field emptied hides it at once
  window.Type(InputField::Qh, " ");        // a blank counts as filled
  EXPECT_TRUE(window.ComputeVisible());
  window.Type(InputField::Qh, "abc");      // so does a word
  EXPECT_TRUE(window.ComputeVisible());
  const int before = window.VisibilitySets();
  window.Type(InputField::Qh, "abcd");     // set again on every change
  EXPECT_EQ(window.VisibilitySets(), before + 1);
}

TEST(InputChanged, RecordsTheTextCharacterForCharacter) {
  CalculatorState state;
  FakeWindow window(state);
  const std::string text = "  12,5 \t x ";
  window.Type(InputField::Znab, text);
  EXPECT_EQ(state.InputTexts[InputField::Znab], text);
  const std::string huge(100000, '7');
  window.Type(InputField::CV, huge);
  EXPECT_EQ(state.InputTexts[InputField::CV], huge);
}

TEST(AllInputsFilled, ReadsInFieldOrderAndStopsAtTheFirstEmpty) {
  CalculatorState state;
  FakeWindow window(state);
  FillAll(window);
  window.Type(InputField::Tpu, "");
  // Drops the reads logged while typing, leaving only those of the direct call below.
  window.Reads().clear();
  EXPECT_FALSE(AllInputsFilled(window));
  // Tpu ends the list because an empty field must itself be read before the loop can stop.
  const std::vector<InputField> expected = {InputField::Tpcs, InputField::Torg, InputField::Tosob,
                                            InputField::Tpu};
  EXPECT_EQ(window.Reads(), expected);
}

TEST(ClearInputs, EmptiesTheFieldsAndKeepsTheValues) {
  CalculatorState state;
  FakeWindow window(state);
  FillAll(window, "3");
  // Set by hand, as no computation runs here; being nonzero, these values would reveal a reset.
  state.InputValues[InputField::Wjm] = 0.5;
  state.IndicatorValues[Indicator::QualityFactor] = 0.98;
  ClearInputs(window);
  for (InputField field : AllOf<InputField>()) {
    EXPECT_EQ(window.Texts()[field], "");
    EXPECT_EQ(state.InputTexts[field], "");
  }
  EXPECT_FALSE(window.ComputeVisible());
  EXPECT_EQ(state.InputValues[InputField::Wjm], 0.5);
  EXPECT_EQ(state.IndicatorValues[Indicator::QualityFactor], 0.98);

  // Type returns early for each field, so InputChanged does not run and the button stays hidden
  // from the first clearing.
  ClearInputs(window);  // already empty: nothing changes
  EXPECT_FALSE(window.ComputeVisible());
  EXPECT_EQ(state.InputTexts[InputField::Tpcs], "");
}

TEST(CalculatorState, StartsEmptyAndZeroAndIsOneForTheRun) {
  const CalculatorState fresh;
  for (InputField field : AllOf<InputField>()) {
    EXPECT_EQ(fresh.InputTexts[field], "");
    EXPECT_EQ(fresh.InputValues[field], 0.0);
  }
  for (Indicator indicator : AllOf<Indicator>()) EXPECT_EQ(fresh.IndicatorValues[indicator], 0.0);
  EXPECT_EQ(&TheCalculatorState(), &TheCalculatorState());
}

}  // namespace
}  // namespace tpm
