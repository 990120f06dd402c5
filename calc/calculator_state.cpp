/*
 * Links the window's change events to the stored texts and the compute button; ClearInputs touches
 * no state itself, since emptying a filled field comes back through InputChanged.
 */
#include "calculator_state.h"

namespace tpm {

CalculatorState& TheCalculatorState() {
  static CalculatorState state;
  return state;
}

void RecordInputText(CalculatorState& state, InputField field, std::string_view text) {
  state.InputTexts[field].assign(text);
}

bool AllInputsFilled(const InputFieldReader& fields) {
  for (InputField field : AllOf<InputField>()) {
    if (fields.FieldText(field).empty()) return false;
  }
  return true;
}

void InputChanged(CalculatorState& state, CalculatorWindow& window, InputField changed) {
  // The temporary string from FieldText lives until this call ends, by which time assign has
  // copied it.
  RecordInputText(state, changed, window.FieldText(changed));
  window.SetComputeButtonVisible(AllInputsFilled(window));
}

void ClearInputs(CalculatorWindow& window) {
  for (InputField field : AllOf<InputField>()) window.EmptyField(field);
}

}  // namespace tpm
