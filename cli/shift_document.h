#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "batch.h"
#include "csv_reader.h"
#include "shift_table.h"

namespace tpm::cli {

class OutputBuffer;

// How the input is read.
struct ReadOptions {
  char delimiter = ';';
  char32_t separator = U'.';
  HeaderMode header = HeaderMode::Auto;
};

// The fields kept of each record: room for the twelve entry texts and a
// label, and as many again to make sense of a record that has too many; the
// rest are only counted.
inline constexpr std::size_t kKeptFields = 2 * EnumCount<InputField>;

// The outcome of one shift: its computation, or its shape error.
RecordResult EvaluateShift(CalculatorState& state, const Shift& shift, char32_t separator);

// A document written from the shifts of a CSV table, one shift at a time.
class ShiftDocument {
 public:
  virtual ~ShiftDocument() = default;
  virtual void Begin(std::string& /*out*/) {}
  // The input's form, told once it is known, before the first Add or End.
  virtual void TakeForm(const TextForm& /*form*/) {}
  // `state` holds the shift's values after its computation.
  virtual void Add(std::string& out, const Shift& shift, const RecordResult& result, const CalculatorState& state,
                   const ShiftTable& table) = 0;
  virtual void End(std::string& /*out*/, const ShiftTable& /*table*/, long /*shifts*/) {}
  // Once the whole document is written: how many shifts and bytes it has.
  virtual void Finish(long /*shifts*/, std::size_t /*bytes*/) {}

  // Writes out the text appended so far once it fills a block, so that a
  // long text need not be held whole.
  void WritePending();

 private:
  friend BatchEnd WriteShiftDocument(std::FILE*, std::FILE*, const ReadOptions&, ShiftDocument&);
  OutputBuffer* output_ = nullptr;
};

// Reads the CSV table from `in` and writes the document to `out`, holding one
// record at a time. A record with broken quoting is a shift with a shape
// error that names its line. Tells on standard error how many empty rows it
// skipped, which delimiter the records seem to use when it is not the one
// given (see DelimiterHint), and why a header cannot be read
// (BatchEnd::TableUnreadable). When `out` is a terminal, each shift is
// written out as soon as its record is read.
BatchEnd WriteShiftDocument(std::FILE* in, std::FILE* out, const ReadOptions& options, ShiftDocument& document);

}  // namespace tpm::cli
