#pragma once

#include <memory>

#include "documents/shift_document.h"

namespace tpm::cli {

// The teacher's handout, every number written with `separator` (the one the
// entries were read with): one self-contained HTML page (UTF-8, Czech, inline CSS and SVG, no script and
// no outside resource) with a section per shift, each one printed A4 page titled with the
// shift's label or "Směna N":
// the inputs as entered; then either the eleven indicators as the calculator
// window shows them, the time structure and the two effectiveness products
// drawn, and every formula with the record's numbers (indicators as the
// window shows them), or the window's refusal and the condition that failed
// (refusal_text.h), or the error text. Every text from the input is
// escaped, so no entry can add markup. Holds one record at a time.
std::unique_ptr<ShiftDocument> NewHandout(char32_t separator);

}  // namespace tpm::cli
