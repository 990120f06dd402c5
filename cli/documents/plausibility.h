#pragma once

#include <string>
#include <vector>

#include "calc/calculator_state.h"

namespace tpm::cli {

// Notes, in Czech, on entered values that the calculator accepts but that no
// real shift has: a negative input, downtimes longer than the shift, more
// rejects than gross production and, once the indicators are computed
// (`computed`), a performance use above 100 %. Numbers are written with
// `separator`. The twelve inputs must have been converted.
std::vector<std::string> PlausibilityNotes(const CalculatorState& state, bool computed, char32_t separator);

}  // namespace tpm::cli
