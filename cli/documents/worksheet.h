#pragma once

#include <memory>

#include "documents/shift_document.h"

namespace tpm::cli {

// The exercise sheet: one self-contained HTML page (UTF-8, Czech, no script), two shifts to a
// printed A4 page under a line for the student's name and the date. Each
// shift shows its label (or "Směna N"), the twelve inputs with captions,
// symbols, entry texts and units, and the eleven indicators with captions,
// units and an empty box for the answer. A record that is no shift says so.
std::unique_ptr<ShiftDocument> NewWorksheet();

}  // namespace tpm::cli
