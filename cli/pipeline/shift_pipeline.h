#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>

#include "calc/calculator_state.h"
#include "calc/shift_evaluation.h"
#include "documents/shift_document.h"
#include "pipeline/shift_source.h"
#include "records/read_options.h"

namespace tpm::cli {

// The outcome of one shift: its shape error, or its entry texts evaluated in
// `state` as the calculator window does with `separator`. An error text
// quotes at most kRepeatedCharacters of an entry and is valid UTF-8; an error
// of the computation names the input it was converting, as the core gives it.
ShiftOutcome EvaluateShift(CalculatorState& state, const Shift& shift, char32_t separator);

// How reading a table into its documents ended. TableUnreadable: the source
// could not go on (a header that names no columns that can be read), or a
// shift gave an error that a document takes none of; the reason is told on
// standard error.
enum class BatchEnd { InputRead, ReadFailed, WriteFailed, TableUnreadable };

// One document of a run and the stream its text goes to.
struct DocumentOutput {
  ShiftDocument* document;
  std::FILE* out;
};

// How a run of the pipeline ended, and on BatchEnd::WriteFailed which
// output failed (its place in the outputs) and errno's reason.
struct PipelineEnd {
  BatchEnd end = BatchEnd::InputRead;
  std::size_t output = 0;
  int error = 0;
};

// The one pipeline: takes the shifts of `source` one at a time, evaluates
// each once with `separator` (when a document reads outcomes), and hands it
// to every document, each written to its stream a block at a time (at once
// when the stream is a terminal), so that no document is held whole. A shift
// that gives an error stops the run when a document takes none
// (TakesErrors), with one line that names its line and the input whose text
// failed. A document that lists the shifts again by code (ListsByCode) gets
// them from the source's InCodeOrder, evaluated again. The CSV outputs start
// with a UTF-8 byte order mark when `byteOrderMark` says so; without it, when
// the source's text started with one.
PipelineEnd WriteDocuments(ShiftSource& source, std::span<const DocumentOutput> outputs, char32_t separator,
                           std::optional<bool> byteOrderMark = std::nullopt);

// One document of the records of CSV text from `in` (ReadShifts), to `out`;
// on BatchEnd::WriteFailed errno says why the write failed.
BatchEnd WriteShiftDocument(std::FILE* in, std::FILE* out, const ReadOptions& options, ShiftDocument& document,
                            std::optional<bool> byteOrderMark = std::nullopt);

// The same for a new document of `kind` (NewDocument).
BatchEnd WriteDocument(DocumentKind kind, std::FILE* in, std::FILE* out, const ReadOptions& options,
                       std::optional<bool> byteOrderMark = std::nullopt, const PageSettings& settings = {});

}  // namespace tpm::cli
