#include "formula_text.h"

#include <functional>
#include <vector>

#include "float_format.h"
#include "indicator.h"
#include "input_field.h"

namespace tpm {

namespace {

using Kind = FormulaStep::Kind;

// How tightly an operation binds; an operand binds tightest.
int Precedence(Kind kind) {
  switch (kind) {
    case Kind::Add:
    case Kind::Subtract: return 1;
    case Kind::Multiply:
    case Kind::Divide: return 2;
    case Kind::Input:
    case Kind::Indicator: return 3;
  }
  return 3;
}

std::string_view OperatorText(Kind kind) {
  switch (kind) {
    case Kind::Add: return " + ";
    case Kind::Subtract: return " − ";
    case Kind::Multiply: return " × ";
    case Kind::Divide: return " / ";
    case Kind::Input:
    case Kind::Indicator: break;
  }
  return "";
}

struct Written {
  std::string text;
  Kind top;  // the operation applied last, or the operand's kind
};

// Whether an operand of `operation` needs parentheses: when it binds more
// loosely; on the right also when it binds as tightly, since the order of
// the roundings shows (a − (b − c), a + (b − c)); and for legibility any
// compound operand of a division.
bool NeedsParentheses(const Written& operand, Kind operation, bool onTheRight) {
  const int inner = Precedence(operand.top);
  const int outer = Precedence(operation);
  if (inner == 3) return false;
  if (operation == Kind::Divide) return true;
  if (inner < outer) return true;
  return onTheRight && inner == outer;
}

std::string Operand(const Written& operand, Kind operation, bool onTheRight) {
  return NeedsParentheses(operand, operation, onTheRight) ? "(" + operand.text + ")" : operand.text;
}

std::string Text(const Formula& formula, const std::function<std::string(const FormulaStep&)>& operandText) {
  std::vector<Written> stack;
  for (const FormulaStep& step : formula.Steps()) {
    if (step.IsOperand()) {
      stack.push_back({operandText(step), step.kind});
      continue;
    }
    Written right = std::move(stack.back());
    stack.pop_back();
    Written& left = stack.back();
    left = {Operand(left, step.kind, false) + std::string(OperatorText(step.kind)) +
                Operand(right, step.kind, true),
            step.kind};
  }
  return stack.empty() ? std::string() : std::move(stack.back().text);
}

}  // namespace

std::string FormulaInSymbols(const Formula& formula) {
  return Text(formula, [](const FormulaStep& step) {
    return std::string(step.kind == Kind::Input ? kInputs[step.input].symbol : kIndicators[step.indicator].Name());
  });
}

std::string FormulaInNumbers(const Formula& formula, const CalculatorState& state, char32_t separator) {
  return Text(formula, [&state, separator](const FormulaStep& step) {
    if (step.kind == Kind::Input) return FloatToStr(state.InputValues[step.input], separator);
    std::string text = Display(kIndicators[step.indicator].form, state.IndicatorValues[step.indicator], separator);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  });
}

}  // namespace tpm
