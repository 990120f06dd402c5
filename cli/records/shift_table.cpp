/*
 * Sorts the records of a table into headers, empty rows, problems and shifts. Take is the way in
 * for a record that could be read and Unreadable for one that could not; both number their shifts
 * through NextShift. The first record that is not empty decides whether there is a header, whose
 * layout in columns_ then governs how ShiftOf picks fields. Without one the field count decides,
 * and labels_ stays unset until a record or the limit in NextShift settles it.
 */
#include "records/shift_table.h"

#include <algorithm>
#include <utility>

#include "texts/text.h"

namespace tpm::cli {

namespace {

std::string Plural(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " field" : " fields");
}

// "The record on line 7 has", or without a line "The record has".
std::string RecordHas(long line) {
  return line > 0 ? "The record on line " + std::to_string(line) + " has " : std::string("The record has ");
}

}  // namespace

ShiftEntries EntriesOf(const Shift& shift) {
  ShiftEntries entries;
  // at() throws for a shift with a shape error, whose entries are empty.
  for (InputField field : AllOf<InputField>()) entries[field] = shift.entries.at(static_cast<std::size_t>(field));
  return entries;
}

TableRecord ShiftTable::TakeHeader(std::span<const std::string> fields, std::size_t fieldCount) {
  std::variant<ColumnLayout, std::string> header = MatchHeader(fields, fieldCount);
  if (auto* problem = std::get_if<std::string>(&header)) return TableProblem{std::move(*problem)};
  columns_ = std::get<ColumnLayout>(std::move(header));
  labels_ = columns_->label.has_value();
  if (columns_->label) labelColumnName_ = fields[*columns_->label];
  if (columns_->code) codeColumnName_ = fields[*columns_->code];
  return HeaderRecord{columns_->leftOut.empty() ? std::string() : LeftOutNote(*columns_, fields)};
}

// A row of text further on that names every input: two exports put one
// after the other.
std::optional<TableRecord> ShiftTable::RepeatedHeader(std::span<const std::string> fields, std::size_t fieldCount,
                                                      long line) {
  const std::variant<ColumnLayout, std::string> header = MatchHeader(fields, fieldCount);
  const auto* layout = std::get_if<ColumnLayout>(&header);
  // Not a header after all, so Take goes on to read the row as a shift.
  if (layout == nullptr) return std::nullopt;
  const std::string where =
      line > 0 ? Say({"line {1}", "řádek {1}"}, {std::to_string(line)}) : Say({"a later row", "pozdější řádek"});
  // Without a first header the records are held to the default layout; while labels_ is unset, the
  // row's own label column decides, so that a label alone makes no difference.
  const ColumnLayout before = columns_ ? *columns_ : DefaultLayout(labels_.value_or(layout->label.has_value()));
  // Compares where the columns stand, not what they are called.
  if (layout->count == before.count && layout->input == before.input && layout->label == before.label &&
      layout->code == before.code) {
    return HeaderRecord{Say({"{1} repeats the header; skipped", "{1} opakuje záhlaví, je přeskočen"}, {where})};
  }
  if (columns_) {
    return TableProblem{Say({"{1} holds a header whose columns stand otherwise than in the first header",
                             "{1} obsahuje záhlaví se sloupci v jiném pořadí než v prvním záhlaví"},
                            {where})};
  }
  return TableProblem{Say({"{1} holds a header whose columns stand otherwise than in the records before it, which "
                           "have none",
                           "{1} obsahuje záhlaví se sloupci v jiném pořadí, než mají záznamy před ním, které záhlaví "
                           "nemají"},
                          {where})};
}

Shift ShiftTable::NextShift(long line) {
  Shift shift;
  shift.number = ++shifts_;
  shift.line = line;
  // `!labels_` means not yet settled, not false. From shift kLabelsOpenFor on the answer is no
  // labels, so the wait ends even when no record had a usable shape.
  if (!labels_ && shifts_ >= kLabelsOpenFor) labels_ = false;
  return shift;
}

Shift ShiftTable::Unreadable(long line, std::string error) {
  // An unreadable record uses up the first place too, so a header after it is treated as a
  // repeated one.
  first_ = false;
  Shift shift = NextShift(line);
  shift.shapeError = std::move(error);
  return shift;
}

TableRecord ShiftTable::Take(std::span<const std::string> fields, std::size_t fieldCount, long line,
                             bool droppedText) {
  const bool empty = !droppedText &&
                     std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
  // Returns before first_ is touched, so empty rows above a header do not keep it from being taken
  // as one.
  if (empty) {
    ++emptyRecords_;
    return EmptyRecord{};
  }
  // A row of text: something written in it, and nothing that reads as a number.
  const bool text = mode_ != HeaderMode::No && !HasNumber(fields) &&
                    std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return !f.empty(); });
  if (std::exchange(first_, false)) {
    // In Yes mode even a row with numbers is the header; otherwise only a row of text is.
    if (text || mode_ == HeaderMode::Yes) return TakeHeader(fields, fieldCount);
  } else if (text && fieldCount >= EnumCount<InputField>) {
    if (std::optional<TableRecord> header = RepeatedHeader(fields, fieldCount, line)) return std::move(*header);
  }
  return ShiftOf(fields, fieldCount, line);
}

Shift ShiftTable::ShiftOf(std::span<const std::string> fields, std::size_t fieldCount, long line) {
  constexpr std::size_t kInputCount = EnumCount<InputField>;
  // Must come before NextShift, which may settle labels_ as false: 12 fields mean no label, 13
  // mean one.
  if (!labels_ && !columns_ && (fieldCount == kInputCount || fieldCount == kInputCount + 1)) {
    labels_ = fieldCount == kInputCount + 1;
  }
  Shift shift = NextShift(line);
  if (columns_) {
    if (fieldCount != columns_->count) {
      shift.shapeError = RecordHas(line) + Plural(fieldCount) + " instead of " +
                         std::to_string(columns_->count) + " like the header.";
      shift.fields.assign(fields.begin(), fields.end());
      return shift;
    }
    if (columns_->label) shift.label = fields[*columns_->label];
    if (columns_->code) shift.code = fields[*columns_->code];
    // Puts the entries in field order, whatever the order of the columns.
    for (InputField field : AllOf<InputField>()) shift.entries.push_back(fields[columns_->input[field]]);
    return shift;
  }
  if (fieldCount != kInputCount && fieldCount != kInputCount + 1) {
    shift.shapeError = RecordHas(line) + Plural(fieldCount) + " instead of " + std::to_string(kInputCount) +
                       " (or " + std::to_string(kInputCount + 1) + " with a label first).";
    shift.fields.assign(fields.begin(), fields.end());
    return shift;
  }
  // 13 fields give 1, so the label is fields[0] and the entries are fields[1] to fields[12]; 12
  // fields give 0 and no label.
  const std::size_t first = fieldCount - kInputCount;
  if (first == 1) shift.label = fields[0];
  shift.entries.assign(fields.begin() + static_cast<std::ptrdiff_t>(first), fields.begin() + static_cast<std::ptrdiff_t>(fieldCount));
  return shift;
}

}  // namespace tpm::cli
