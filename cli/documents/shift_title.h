#pragma once

#include <string>

#include "records/shift_table.h"

namespace tpm::cli {

// What a shift is called on paper: its label, else "Směna N".
inline std::string ShiftTitle(const Shift& shift) {
  return shift.label.empty() ? "Směna " + std::to_string(shift.number) : shift.label;
}

}  // namespace tpm::cli
