#pragma once

#include <cstdio>
#include <string>

#include "batch.h"
#include "shift_table.h"

namespace tpm::cli {

// How the input is read.
struct ReadOptions {
  char delimiter = ';';
  char32_t separator = U'.';
  HeaderMode header = HeaderMode::Auto;
};

// The outcome of one shift: its computation, or its shape error.
RecordResult EvaluateShift(CalculatorState& state, const Shift& shift, char32_t separator);

// A document written from the shifts of a CSV table, one shift at a time.
class ShiftDocument {
 public:
  virtual ~ShiftDocument() = default;
  virtual void Begin(std::string& /*out*/) {}
  // `state` holds the shift's values after its computation.
  virtual void Add(std::string& out, const Shift& shift, const RecordResult& result, const CalculatorState& state,
                   const ShiftTable& table) = 0;
  virtual void End(std::string& /*out*/, const ShiftTable& /*table*/, long /*shifts*/) {}
};

// Reads the CSV table from `in` and writes the document to `out`, holding one
// record at a time. Tells on standard error how many empty rows it skipped,
// and why a header cannot be read (BatchEnd::TableUnreadable).
BatchEnd WriteShiftDocument(std::FILE* in, std::FILE* out, const ReadOptions& options, ShiftDocument& document);

}  // namespace tpm::cli
