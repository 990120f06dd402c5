#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/enum_array.h"
#include "calc/input_field.h"
#include "calc/shift_evaluation.h"

namespace tpm::cli {

enum class HeaderMode { Auto, Yes, No };

// The names a label column may have, compared without case.
inline constexpr std::string_view kLabelColumnNames[] = {"Směna", "Označení", "Label", "Name", "Název"};

// A text trimmed of blanks and with its letters (ASCII, Latin-1 and Latin
// Extended-A, which cover Czech) in lower case, for comparing names.
std::string FoldedName(std::string_view text);

// The input a column name stands for: its symbol, its caption as the window
// shows it, or its caption without the unit, compared as FoldedName does.
std::optional<InputField> InputNamed(std::string_view name);
bool IsLabelColumnName(std::string_view name);

// One record read as a shift.
struct Shift {
  long number = 0;                   // 1, 2, ... among the shifts (header and empty rows aside)
  long line = 0;                     // the input line on which its record starts
  std::string label;                 // its label; empty when it has none
  std::vector<std::string> entries;  // the twelve entry texts in field order; empty on a shape error
  std::optional<std::string> shapeError;  // what is wrong with its record, when it cannot be a shift
  std::vector<std::string> fields;        // its fields as read, on a shape error
};

// The twelve entry texts of a shift that has no shape error, as the
// computation takes them.
ShiftEntries EntriesOf(const Shift& shift);

struct HeaderRecord {};
struct EmptyRecord {};
// A header that names an input twice, leaves one out, or (with --header yes)
// a first record that is no header: the whole table cannot be read.
struct TableProblem {
  std::string text;
};

using TableRecord = std::variant<Shift, HeaderRecord, EmptyRecord, TableProblem>;

// Makes shifts of CSV records: finds the header, matches its columns by name
// in any order, takes a label column, and skips records whose fields are all
// empty. Without a header, a record of twelve fields is the twelve inputs in
// field order and one of thirteen is a label followed by them.
class ShiftTable {
 public:
  explicit ShiftTable(HeaderMode mode) : mode_(mode) {}

  // `fields` are the record's first fields, `fieldCount` how many it has,
  // `line` the input line on which it starts (named in shape errors),
  // `droppedText` whether a field past `fields` held text. A record whose
  // fields are all empty, however many, is an EmptyRecord.
  TableRecord Take(std::span<const std::string> fields, std::size_t fieldCount, long line = 0,
                   bool droppedText = false);

  // A record that cannot be read as fields (broken quoting), as a shift
  // whose shape error is `error`.
  Shift Unreadable(long line, std::string error);

  bool HasHeader() const { return columns_.has_value(); }
  // Whether the output carries labels: the header has a label column, or,
  // without one, the first shift of twelve or thirteen fields had thirteen.
  // Shifts before that one (broken quoting, other numbers of fields) leave it
  // open, up to kLabelsOpenFor of them; after those it is settled as no labels.
  bool HasLabels() const { return labels_.value_or(false); }
  bool LabelsSettled() const { return labels_.has_value(); }
  static constexpr long kLabelsOpenFor = 1000;
  // The label column's name as the header gave it ("Label" without a header).
  const std::string& LabelColumnName() const { return labelColumnName_; }
  long EmptyRecords() const { return emptyRecords_; }

 private:
  struct Columns {
    std::size_t count = 0;
    EnumArray<InputField, std::size_t> input{};
    std::optional<std::size_t> label;
  };

  std::variant<Columns, TableProblem> ReadHeader(std::span<const std::string> fields) const;
  Shift ShiftOf(std::span<const std::string> fields, std::size_t fieldCount, long line);
  Shift NextShift(long line);

  HeaderMode mode_;
  bool first_ = true;
  std::optional<Columns> columns_;
  std::optional<bool> labels_;
  std::string labelColumnName_ = "Label";
  long shifts_ = 0;
  long emptyRecords_ = 0;
};

}  // namespace tpm::cli
