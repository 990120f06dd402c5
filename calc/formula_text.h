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

// Each operand as the window would show its stored value, with `separator`:
// an input in the general form, an indicator in its display form without the
// blanks that pad it. The exact values stay in the computation; the text
// shows what a student reads off the window.
//   FormulaInNumbers((Value(Tpcs) - Value(Torg)) - Value(Tosob), example A, ',')
//     -> "28800 − 1800 − 1800"
//   FormulaInNumbers(Value(ActualPerformance) / Value(Wjm), example A, ',')
//     -> "0,4505 / 0,5"  (not "0,45045045045045 / 0,5")
std::string FormulaInNumbers(const Formula& formula, const CalculatorState& state, char32_t separator);

}  // namespace tpm
