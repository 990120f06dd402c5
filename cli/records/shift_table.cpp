#include "records/shift_table.h"

#include <algorithm>
#include <utility>

#include "calc/utf8.h"

namespace tpm::cli {

namespace {

// The lower-case letter of a capital in Latin-1 and Latin Extended-A.
char32_t LowerCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  const bool evenCapital = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((evenCapital && c % 2 == 0) || (oddCapital && c % 2 == 1)) return c + 1;
  if (c == 0x178) return 0xFF;
  return c;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Plural(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " field" : " fields");
}

// "The record on line 7 has", or without a line "The record has".
std::string RecordHas(long line) {
  return line > 0 ? "The record on line " + std::to_string(line) + " has " : std::string("The record has ");
}

}  // namespace

std::string FoldedName(std::string_view text) {
  text = Trimmed(text);
  std::string folded;
  while (!text.empty()) {
    const Utf8Character character = DecodeUtf8(text);
    if (character.codePoint) {
      AppendUtf8(folded, LowerCase(*character.codePoint));
    } else {
      folded += text[0];
    }
    text.remove_prefix(character.length);
  }
  return folded;
}

std::optional<InputField> InputNamed(std::string_view name) {
  const std::string folded = FoldedName(name);
  for (InputField field : AllOf<InputField>()) {
    const InputDescription& input = kInputs[field];
    if (folded == FoldedName(input.symbol) || folded == FoldedName(input.caption) ||
        folded == FoldedName(input.Name())) {
      return field;
    }
  }
  return std::nullopt;
}

bool IsLabelColumnName(std::string_view name) {
  const std::string folded = FoldedName(name);
  return std::any_of(std::begin(kLabelColumnNames), std::end(kLabelColumnNames),
                     [&](std::string_view known) { return folded == FoldedName(known); });
}

ShiftEntries EntriesOf(const Shift& shift) {
  ShiftEntries entries;
  for (InputField field : AllOf<InputField>()) entries[field] = shift.entries.at(static_cast<std::size_t>(field));
  return entries;
}

std::variant<ShiftTable::Columns, TableProblem> ShiftTable::ReadHeader(std::span<const std::string> fields) const {
  Columns columns;
  columns.count = fields.size();
  EnumArray<InputField, bool> seen{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string where = "column " + std::to_string(i + 1) + " of the header, \"" + fields[i] + "\",";
    if (std::optional<InputField> field = InputNamed(fields[i])) {
      if (seen[*field]) return TableProblem{where + " names " + std::string(kInputs[*field].symbol) + " again"};
      seen[*field] = true;
      columns.input[*field] = i;
    } else if (IsLabelColumnName(fields[i])) {
      if (columns.label) return TableProblem{where + " names the label column again"};
      columns.label = i;
    } else {
      return TableProblem{where + " names no input and no label column"};
    }
  }
  for (InputField field : AllOf<InputField>()) {
    if (!seen[field]) return TableProblem{"the header has no column " + std::string(kInputs[field].symbol)};
  }
  return columns;
}

Shift ShiftTable::NextShift(long line) {
  Shift shift;
  shift.number = ++shifts_;
  shift.line = line;
  if (!labels_ && shifts_ >= kLabelsOpenFor) labels_ = false;
  return shift;
}

Shift ShiftTable::Unreadable(long line, std::string error) {
  first_ = false;
  Shift shift = NextShift(line);
  shift.shapeError = std::move(error);
  return shift;
}

TableRecord ShiftTable::Take(std::span<const std::string> fields, std::size_t fieldCount, long line,
                             bool droppedText) {
  const bool empty = !droppedText &&
                     std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
  if (empty) {
    ++emptyRecords_;
    return EmptyRecord{};
  }
  if (std::exchange(first_, false) && mode_ != HeaderMode::No) {
    const bool allNames = fieldCount == fields.size() &&
                          std::all_of(fields.begin(), fields.end(), [](const std::string& f) {
                            return InputNamed(f) || IsLabelColumnName(f);
                          });
    if (allNames || mode_ == HeaderMode::Yes) {
      if (fieldCount != fields.size()) return TableProblem{"the header has too many columns"};
      std::variant<Columns, TableProblem> header = ReadHeader(fields);
      if (auto* problem = std::get_if<TableProblem>(&header)) return std::move(*problem);
      columns_ = std::get<Columns>(header);
      labels_ = columns_->label.has_value();
      if (columns_->label) labelColumnName_ = fields[*columns_->label];
      return HeaderRecord{};
    }
  }
  return ShiftOf(fields, fieldCount, line);
}

Shift ShiftTable::ShiftOf(std::span<const std::string> fields, std::size_t fieldCount, long line) {
  constexpr std::size_t kInputCount = EnumCount<InputField>;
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
    for (InputField field : AllOf<InputField>()) shift.entries.push_back(fields[columns_->input[field]]);
    return shift;
  }
  if (fieldCount != kInputCount && fieldCount != kInputCount + 1) {
    shift.shapeError = RecordHas(line) + Plural(fieldCount) + " instead of " + std::to_string(kInputCount) +
                       " (or " + std::to_string(kInputCount + 1) + " with a label first).";
    shift.fields.assign(fields.begin(), fields.end());
    return shift;
  }
  const std::size_t first = fieldCount - kInputCount;
  if (first == 1) shift.label = fields[0];
  shift.entries.assign(fields.begin() + static_cast<std::ptrdiff_t>(first), fields.begin() + static_cast<std::ptrdiff_t>(fieldCount));
  return shift;
}

}  // namespace tpm::cli
