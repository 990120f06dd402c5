#pragma once

#include <memory>

#include "documents/shift_document.h"

namespace tpm::cli {

// The compact answer key: one self-contained HTML page (UTF-8, Czech, no script) printed on
// landscape A4, one table row per shift with its label (or "Směna N") and the
// eleven indicator texts exactly as the calculator window shows them; a
// refused shift's row quotes the window's refusal message and answers the
// worksheet's question with the condition that failed (refusal_text.h), a
// record that is no shift its error. The column heads repeat on each printed
// page; at least 25 rows fit on one. Shifts with variant codes (a code column)
// show them in a column of their own; with `byCodeToo` (a class's key), a
// second table lists the same rows sorted by code.
std::unique_ptr<ShiftDocument> NewAnswerKey(bool byCodeToo = false);

}  // namespace tpm::cli
