#pragma once

#include <cstdio>

#include "batch.h"
#include "shift_document.h"

namespace tpm::cli {

// Reads a CSV table of shifts as the batch does, with `separator` as the
// decimal separator of entries and of every number written, and writes one
// self-contained HTML page (UTF-8, Czech, inline CSS and SVG, no script and
// no outside resource) with a section per shift, each one printed A4 page titled with the
// shift's label or "Směna N":
// the inputs as entered; then either the eleven indicators as the calculator
// window shows them, the time structure and the two effectiveness products
// drawn, and every formula with the record's numbers, or the refusal and the
// condition that failed, or the error text. Every text from the input is
// escaped, so no entry can add markup. Holds one record at a time.
BatchEnd RunReport(std::FILE* in, std::FILE* out, const ReadOptions& options);

}  // namespace tpm::cli
