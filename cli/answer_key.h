#pragma once

#include <cstdio>

#include "batch.h"
#include "shift_document.h"

namespace tpm::cli {

// Reads a CSV table of shifts as the batch does and writes the compact answer
// key: one self-contained HTML page (UTF-8, Czech, no script) printed on
// landscape A4, one table row per shift with its label (or "Směna N") and the
// eleven indicator texts exactly as the calculator window shows them; a
// refused shift's row holds the refusal message, a record that is no shift
// its error. The column heads repeat on each printed page; at least 25 rows
// fit on one.
BatchEnd RunAnswerKey(std::FILE* in, std::FILE* out, const ReadOptions& options);

}  // namespace tpm::cli
