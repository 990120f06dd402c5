#pragma once

#include <cstdio>

#include "batch.h"
#include "shift_document.h"

namespace tpm::cli {

// Reads a CSV table of shifts as the batch does and writes an exercise sheet:
// one self-contained HTML page (UTF-8, Czech, no script), two shifts to a
// printed A4 page under a line for the student's name and the date. Each
// shift shows its label (or "Směna N"), the twelve inputs with captions,
// symbols, entry texts and units, and the eleven indicators with captions,
// units and an empty box for the answer. A record that is no shift says so.
BatchEnd RunWorksheet(std::FILE* in, std::FILE* out, const ReadOptions& options);

}  // namespace tpm::cli
