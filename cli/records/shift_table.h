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
#include "records/column_names.h"
#include "records/shift.h"

namespace tpm::cli {

enum class HeaderMode { Auto, Yes, No };

// A header, at the start or repeated further on; `note`, when not empty, is
// told on standard error (columns left out, a repeated header skipped).
struct HeaderRecord {
  std::string note;
};
struct EmptyRecord {};
// A header that names an input twice, leaves one out or has a column that
// names nothing; a first row of text (or with --header yes any first row)
// that is no such header; a header further on whose columns stand otherwise:
// the table cannot be read.
struct TableProblem {
  std::string text;
};

using TableRecord = std::variant<Shift, HeaderRecord, EmptyRecord, TableProblem>;

// Makes shifts of CSV records: finds the header, matches its columns by name
// in any order (MatchHeader), takes a label column, and skips records whose
// fields are all empty. With --header auto the first row is a header when
// none of its fields reads as a number. Without a header, a record of twelve
// fields is the twelve inputs in field order and one of thirteen is a label
// followed by them. A later row of text that matches as a header is skipped
// when its columns stand as before, and stops the table when they do not.
// No shift is ever taken from columns not matched by name or by that order.
class ShiftTable : public ShiftColumns {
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

  bool HasHeader() const override { return columns_.has_value(); }
  // Whether the output carries labels: the header has a label column, or,
  // without one, the first shift of twelve or thirteen fields had thirteen.
  // Shifts before that one (broken quoting, other numbers of fields) leave it
  // open, up to kLabelsOpenFor of them; after those it is settled as no labels.
  bool HasLabels() const override { return labels_.value_or(false); }
  bool LabelsSettled() const override { return labels_.has_value(); }
  static constexpr long kLabelsOpenFor = 1000;
  // The label column's name as the header gave it ("Label" without a header).
  const std::string& LabelColumnName() const override { return labelColumnName_; }
  // Whether the header has a column of variant codes, and its name as given.
  bool HasCodes() const override { return columns_ && columns_->code.has_value(); }
  const std::string& CodeColumnName() const override { return codeColumnName_; }
  long EmptyRecords() const { return emptyRecords_; }

 private:
  TableRecord TakeHeader(std::span<const std::string> fields, std::size_t fieldCount);
  std::optional<TableRecord> RepeatedHeader(std::span<const std::string> fields, std::size_t fieldCount, long line);
  Shift ShiftOf(std::span<const std::string> fields, std::size_t fieldCount, long line);
  Shift NextShift(long line);

  HeaderMode mode_;
  bool first_ = true;
  std::optional<ColumnLayout> columns_;
  std::optional<bool> labels_;
  std::string labelColumnName_ = "Label";
  std::string codeColumnName_;
  long shifts_ = 0;
  long emptyRecords_ = 0;
};

}  // namespace tpm::cli
