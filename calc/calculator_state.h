#pragma once

#include <string>
#include <string_view>

#include "enum_array.h"
#include "indicator.h"
#include "input_field.h"

namespace tpm {

// The calculator's memory for a whole run: the text last entered in each
// field, the numbers last converted from them and the indicators last
// computed. Only RecordInputText writes the texts; only ComputeIndicators
// writes the values. Nothing resets it during a run.
struct CalculatorState {
  EnumArray<InputField, std::string> InputTexts;
  EnumArray<InputField, double> InputValues;
  EnumArray<Indicator, double> IndicatorValues;
};

// The one state of the run, outside every window.
CalculatorState& TheCalculatorState();

// Reads the current text of an input's entry field, at the moment it is asked.
class InputFieldReader {
 public:
  virtual std::string FieldText(InputField field) const = 0;

 protected:
  ~InputFieldReader() = default;
};

// What the calculator needs of its window.
class CalculatorWindow : public InputFieldReader {
 public:
  // Empties the field. When its text was not empty, the field's change event
  // runs, to its end, before this returns.
  virtual void EmptyField(InputField field) = 0;
  virtual void SetComputeButtonVisible(bool visible) = 0;

 protected:
  ~CalculatorWindow() = default;
};

// Replaces the recorded text of a field, character for character: no
// trimming, no test of any kind.
void RecordInputText(CalculatorState& state, InputField field, std::string_view text);

// True when no entry field is empty. Reads the fields in field order and stops
// at the first empty one. A blank or a word counts as filled: whether a text
// is a number is settled only when the computation runs.
bool AllInputsFilled(const InputFieldReader& fields);

// The steps every change event of an entry field runs: record the field's
// current text, then show the compute button exactly when all fields are
// filled (set again on every change, visible or not).
void InputChanged(CalculatorState& state, CalculatorWindow& window, InputField changed);

// Empties the twelve fields in field order; each emptying runs the field's
// change event, which records the empty text and hides the compute button.
// The result labels, InputValues and IndicatorValues stay as they were.
void ClearInputs(CalculatorWindow& window);

}  // namespace tpm
