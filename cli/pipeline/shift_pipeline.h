#pragma once

#include <cstdio>
#include <optional>

#include "calc/calculator_state.h"
#include "calc/shift_evaluation.h"
#include "documents/shift_document.h"
#include "records/read_options.h"
#include "records/shift_table.h"

namespace tpm::cli {

// The outcome of one shift: its shape error, or its entry texts evaluated in
// `state` as the calculator window does with `separator`. An error text
// quotes at most kRepeatedCharacters of an entry and is valid UTF-8.
ShiftOutcome EvaluateShift(CalculatorState& state, const Shift& shift, char32_t separator);

// How reading a table into a document ended. TableUnreadable: the header
// names no columns that can be read (the reason is told on standard error).
enum class BatchEnd { InputRead, ReadFailed, WriteFailed, TableUnreadable };

// Reads the CSV table from `in` and writes the document to `out`, holding one
// record at a time. A record with broken quoting is a shift with a shape
// error that names its line. Tells on standard error how many empty rows it
// skipped, which delimiter the records seem to use when it is not the one
// given (see DelimiterHint), what spoils the entries' numbers (EntryHint),
// which columns a header left out or where it was repeated, and why a header
// cannot be read (BatchEnd::TableUnreadable). When `out` is a terminal, each
// shift is written out as soon as its record is read. On BatchEnd::WriteFailed
// errno says why the write failed.
// The CSV output starts with a UTF-8 byte order mark when `byteOrderMark`
// says so; without it, when the text read started with one.
BatchEnd WriteShiftDocument(std::FILE* in, std::FILE* out, const ReadOptions& options, ShiftDocument& document,
                            std::optional<bool> byteOrderMark = std::nullopt);

// The same for a new document of `kind` (NewDocument).
BatchEnd WriteDocument(DocumentKind kind, std::FILE* in, std::FILE* out, const ReadOptions& options,
                       std::optional<bool> byteOrderMark = std::nullopt, const PageSettings& settings = {});

}  // namespace tpm::cli
