/*
 * Turns a CSV table into a document, one record at a time. The table makes of each record a shift,
 * a problem or neither; a shift is computed, added to the document and the buffer drained before
 * the next record. A table problem ends the run without the document's End.
 */
#include "shift_document.h"

#include <variant>

#include "csv_reader.h"
#include "output_buffer.h"

namespace tpm::cli {

RecordResult EvaluateShift(CalculatorState& state, const Shift& shift, char32_t separator) {
  // A shape error returns before the state is touched, so it still holds an earlier shift's
  // values.
  if (shift.shapeError) return RecordError{*shift.shapeError};
  return EvaluateRecord(state, shift.entries, separator);
}

BatchEnd WriteShiftDocument(std::FILE* in, std::FILE* out, const ReadOptions& options, ShiftDocument& document) {
  OutputBuffer output(out);
  document.Begin(output.Text());
  ShiftTable table(options.header);
  CalculatorState state;
  long shifts = 0;
  std::optional<std::string> problem;
  const bool read = ReadCsvRecords(in, options.delimiter, [&](const std::vector<std::string>& fields) {
    // The callback cannot stop the reader, so later records are passed over and the first problem
    // is kept.
    if (problem) return;
    TableRecord record = table.Take(fields, fields.size());
    if (auto* failure = std::get_if<TableProblem>(&record)) problem = failure->text;
    if (const auto* shift = std::get_if<Shift>(&record)) {
      ++shifts;
      const RecordResult result = EvaluateShift(state, *shift, options.separator);
      document.Add(output.Text(), *shift, result, state, table);
      output.Drain();
    }
  });
  if (problem) {
    std::fprintf(stderr, "tpm-calc: %s\n", problem->c_str());
    return BatchEnd::TableUnreadable;
  }
  document.End(output.Text(), table, shifts);
  if (const long empty = table.EmptyRecords(); empty > 0) {
    std::fprintf(stderr, "tpm-calc: %ld empty %s skipped\n", empty, empty == 1 ? "row" : "rows");
  }
  const bool written = output.Flush();
  // A failed read is reported ahead of a failed write.
  if (!read) return BatchEnd::ReadFailed;
  return written ? BatchEnd::InputRead : BatchEnd::WriteFailed;
}

}  // namespace tpm::cli
