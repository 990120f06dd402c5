#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/calculator_state.h"

namespace tpm::cli {

// An SVG drawing of the shift's time structure to scale: the operating time
// Tpcs as a bar and, below it, each part at its place along the same axis,
// Torg and Tosob, the productive time, the four maintenance and fault
// downtimes and the operative time, each labelled with its symbol and
// seconds (with `separator`). A negative part runs to the left; the axis takes in every end, so
// nothing is clipped.
void AppendTimeStructureChart(std::string& out, const CalculatorState& state, char32_t separator);

// One factor of a product, drawn as a bar on a percentage axis.
struct FactorBar {
  std::string_view name;              // caption
  std::string text;                   // the value as the calculator window shows it
  double value = 0;                   // the stored value, a ratio
  std::optional<double> reference;    // the world-class reference, if any
  std::string referenceLabel;         // what the reference is called, with its value
  bool isProduct = false;             // the product row, drawn apart
};

// An SVG drawing of factors and their product, each a bar from 0 on an axis
// that shows 0 % and 100 % and stretches to take in values below 0 or above
// 100 %; a reference is marked on its bar and named.
void AppendFactorChart(std::string& out, std::span<const FactorBar> bars);

}  // namespace tpm::cli
