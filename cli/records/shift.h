#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/shift_evaluation.h"

namespace tpm::cli {

// A kind of machine (variants/machine_kinds.h), which the variants room above
// this one defines; a shift only points at one.
struct MachineKind;

// One machine shift as a source hands it to the documents, the same whether
// its record was read from a CSV file or the generator made it (for a seed,
// a student of a class list or a variant code): documents read these values,
// never text the program wrote itself.
struct Shift {
  long number = 0;     // 1, 2, ... among the shifts (header and empty rows aside)
  long line = 0;       // the input line on which its record starts; 0 for a made shift
  std::string label;   // its label ("Směna 3", a student's name); empty when it has none
  std::string code;    // its variant code: as the code column gave it, or as made; empty without one
  // The kind of machine its code's shift ran on: set for a made shift, and for
  // a read one whose code rebuilds a shift (variant_code.h); nullptr otherwise.
  const MachineKind* kind = nullptr;
  // For a read shift whose code rebuilds a shift: whether its entries are that
  // shift's, each the same number (so "0,50" is "0,5"); none when it has no
  // such code, and for a made shift, whose entries are its code's own.
  std::optional<bool> entriesMatchCode;
  std::vector<std::string> entries;        // the twelve entry texts in field order; empty on a shape error
  std::optional<std::string> shapeError;   // what is wrong with its record, when it cannot be a shift
  std::vector<std::string> fields;         // its fields as read, on a shape error
};

// The twelve entry texts of a shift that has no shape error, as the
// computation takes them.
ShiftEntries EntriesOf(const Shift& shift);

// What the documents that mirror their source (the results CSV) see of the
// table the shifts came in: a header, a label column, a code column and their
// names. A CSV file's table tells it as it reads (ShiftTable); made shifts
// have a header with both.
class ShiftColumns {
 public:
  virtual bool HasHeader() const = 0;
  // Whether the shifts carry labels; until LabelsSettled, not yet known.
  virtual bool HasLabels() const = 0;
  virtual bool LabelsSettled() const = 0;
  // The label column's name as the source gave it ("Label" without a header).
  virtual const std::string& LabelColumnName() const = 0;
  // Whether the shifts carry variant codes, and the code column's name.
  virtual bool HasCodes() const = 0;
  virtual const std::string& CodeColumnName() const = 0;

 protected:
  ~ShiftColumns() = default;
};

}  // namespace tpm::cli
