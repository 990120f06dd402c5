#pragma once

#include <string>

#include "calculator_state.h"
#include "formula.h"

namespace tpm {

// A formula written out for people: operations as " + ", " − ", " × " and
// " / ", with the parentheses that its order of operations needs and one more
// rule for legibility: a compound operand of a division is always
// parenthesised. Operands are written by the two functions below:
//   FormulaInSymbols(Value(Qh) - (Value(Zchyb) + Value(Znab))) -> "Qh − (Zchyb + Znab)"
//   FormulaInSymbols(Value(Qh) / Value(OperativeTime))           -> "Qh / " and OperativeTime's Name()
// Inputs by their symbols, indicators by their captions without the colon
// (the chapter gives indicators no symbols).
std::string FormulaInSymbols(const Formula& formula);

// Each operand as its stored value in the general form, with `separator`:
//   FormulaInNumbers((Value(Tpcs) - Value(Torg)) - Value(Tosob), example A, ',')
//     -> "28800 − 1800 − 1800"
std::string FormulaInNumbers(const Formula& formula, const CalculatorState& state, char32_t separator);

}  // namespace tpm
