#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace tpm {

enum class InputField : int;
enum class Indicator : int;

// One step of a formula in the order the computation runs it (postfix): an
// operand pushes a stored value, an operation replaces the two values on top
// with its result.
struct FormulaStep {
  enum class Kind { Input, Indicator, Add, Subtract, Multiply, Divide };
  Kind kind = Kind::Input;
  InputField input{};
  Indicator indicator{};

  constexpr bool IsOperand() const { return kind == Kind::Input || kind == Kind::Indicator; }
};

// A formula over stored inputs and indicators, written as it reads:
//   (Value(Tpcs) - Value(Torg)) - Value(Tosob)
// The parentheses fix the order of the operations, each of which the
// computation rounds on its own, and the texts of the formula follow it.
class Formula {
 public:
  static constexpr std::size_t kMaxSteps = 15;

  constexpr Formula() = default;
  constexpr explicit Formula(FormulaStep operand) { Append(operand); }

  constexpr std::span<const FormulaStep> Steps() const { return {steps_.data(), size_}; }

  friend constexpr Formula operator+(const Formula& a, const Formula& b) {
    return Joined(a, b, FormulaStep::Kind::Add);
  }
  friend constexpr Formula operator-(const Formula& a, const Formula& b) {
    return Joined(a, b, FormulaStep::Kind::Subtract);
  }
  friend constexpr Formula operator*(const Formula& a, const Formula& b) {
    return Joined(a, b, FormulaStep::Kind::Multiply);
  }
  friend constexpr Formula operator/(const Formula& a, const Formula& b) {
    return Joined(a, b, FormulaStep::Kind::Divide);
  }

 private:
  constexpr void Append(FormulaStep step) {
    // In a constant expression this is a compile error: raise kMaxSteps.
    if (size_ == kMaxSteps) throw "a formula has more steps than Formula::kMaxSteps";
    steps_[size_++] = step;
  }

  static constexpr Formula Joined(const Formula& a, const Formula& b, FormulaStep::Kind operation) {
    Formula joined = a;
    for (const FormulaStep& step : b.Steps()) joined.Append(step);
    joined.Append(FormulaStep{operation, {}, {}});
    return joined;
  }

  std::array<FormulaStep, kMaxSteps> steps_{};
  std::size_t size_ = 0;
};

// The stored value of an input or an indicator, as an operand.
constexpr Formula Value(InputField field) {
  return Formula(FormulaStep{FormulaStep::Kind::Input, field, {}});
}
constexpr Formula Value(Indicator indicator) {
  return Formula(FormulaStep{FormulaStep::Kind::Indicator, {}, indicator});
}

}  // namespace tpm
