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

namespace tpm::cli {

// The names that mark a label column when a header has more than one column
// that names no input; compared as ColumnKey does.
inline constexpr std::string_view kLabelColumnNames[] = {"Směna", "Označení", "Label", "Name", "Název", "Stroj"};

// The names that mark the column of variant codes (variant_code.h), as
// generated shifts and class lists carry them; compared as ColumnKey does.
inline constexpr std::string_view kCodeColumnNames[] = {"Kód", "Kód zadání", "Kód varianty", "Code", "Variant code"};

// The key a column name is compared by, so that the ways spreadsheets and
// teachers write a name meet: a trailing unit in [...] or (...) and a
// trailing colon are dropped (repeatedly), letters lose case and accents
// (Latin-1 and Latin Extended-A, precomposed or followed by combining
// marks), and every space of any kind and every separator or punctuation
// mark ("_", "-", "/", ".") is left out.
//   ColumnKey("Tpcs [s]") == ColumnKey("T_pcs (s):") == "tpcs"
//   ColumnKey("Směna / stroj") == "smenastroj"
// Other letters and digits are kept as they are. A name is compared by its
// first KiB.
std::string ColumnKey(std::string_view name);

// The input a column name stands for: its symbol, or its caption as the
// window shows it, with or without the unit, compared by ColumnKey.
std::optional<InputField> InputNamed(std::string_view name);
bool IsLabelColumnName(std::string_view name);
bool IsCodeColumnName(std::string_view name);

// Whether a field reads as a number at first sight: after blanks, a digit,
// or a sign or decimal mark followed by one. A row with no such field is
// taken for a header.
bool LooksLikeNumber(std::string_view field);
bool HasNumber(std::span<const std::string> fields);

// Where a table's columns stand.
struct ColumnLayout {
  std::size_t count = 0;               // how many columns the records have
  EnumArray<InputField, std::size_t> input{};
  std::optional<std::size_t> label;    // the label column
  std::optional<std::size_t> code;     // the column of variant codes, named by kCodeColumnNames
  std::vector<std::size_t> leftOut;    // columns that name no input, beyond the label column
  friend bool operator==(const ColumnLayout&, const ColumnLayout&) = default;
};

// The layout of records without a header: the twelve inputs in field order,
// after a label when `labelled`.
ColumnLayout DefaultLayout(bool labelled);

// Reads a header row of `fieldCount` fields, of which `fields` are the first.
// When every input is named once, one other column is the label column,
// whatever its name (one of kLabelColumnNames first, then the first named
// one, else a nameless first column), the first column named by
// kCodeColumnNames holds variant codes, and the rest are left out. Otherwise
// the one-line reason: the column that names nothing, the input or the label
// column named twice, or the input missing, with the names accepted.
std::variant<ColumnLayout, std::string> MatchHeader(std::span<const std::string> fields, std::size_t fieldCount);

// The one-line note for columns left out, naming them:
// "columns left out: 14 \"Poznámka\"".
std::string LeftOutNote(const ColumnLayout& layout, std::span<const std::string> fields);

}  // namespace tpm::cli
