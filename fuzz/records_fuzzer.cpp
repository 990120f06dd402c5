// Fuzzes tpm-calc's reader, batch and handout over any input. The first
// input byte picks the delimiter and the decimal separator (its low bits)
// and one of two runs (its top bit).
//
// Without the top bit the rest is the CSV input, read without a header:
//  - the batch writes, in valid UTF-8, one record per shift read (every
//    record whose fields are not all empty): its label when the records have
//    labels, then "ok" and eleven texts, or "refused" or "error" and one text;
//  - the handout is valid UTF-8 and has one section per shift, and no input
//    adds markup to it.
//
// With the top bit the input drives header detection: the next bytes pick
// whether there is a label column and a column left out, the columns'
// order, and how each column is named (symbol or caption, with or without
// its unit in [] or (), in other case, decomposed accents, other spaces,
// "_" inside, a colon after; the label column by a label name or, alone,
// by any other); the rest, line by line and split at the delimiter, gives
// the records' fields in field order. The same records follow that header
// in its order and the canonical header (the label column's name and the
// twelve symbols in field order) in field order:
//  - both batches read the table to its end and write the same bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/utf8.h"
#include "pipeline/shift_pipeline.h"
#include "records/column_names.h"
#include "records/csv_reader.h"
#include "records/csv_writer.h"
#include "records/read_options.h"
#include "records/shift_table.h"

namespace {

using namespace tpm;
using namespace tpm::cli;

constexpr char kDelimiters[] = {';', ',', '\t', '|', ' ', '.'};
constexpr char32_t kSeparators[] = {U',', U'.', U'\u066B'};

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool ValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const tpm::Utf8Character character = tpm::DecodeUtf8(text);
    if (!character.codePoint) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Runs `run` over `input` and returns what it wrote.
template <typename Run>
std::string Output(const std::string& input, Run run) {
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  Check(run(in, out) == BatchEnd::InputRead, "the input is read to its end");
  std::fclose(in);
  std::fclose(out);
  std::string output(buffer, size);
  std::free(buffer);
  return output;
}

struct Shifts {
  std::size_t count = 0;
  bool labelled = false;
};

Shifts ShiftsIn(const std::string& input, char delimiter) {
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  CsvReader reader(in, delimiter, kKeptFields);
  ShiftTable table(HeaderMode::No);
  Shifts shifts;
  for (CsvRecord record; reader.Next(record);) {
    if (record.malformed) {
      table.Unreadable(record.line, "");
      ++shifts.count;
    } else if (std::holds_alternative<Shift>(
                   table.Take(record.fields, record.fieldCount, record.line, record.droppedText))) {
      ++shifts.count;
    }
  }
  shifts.labelled = table.HasLabels();
  std::fclose(in);
  return shifts;
}

void CheckBatch(const std::string& output, char delimiter, Shifts shifts) {
  Check(ValidUtf8(output), "the batch output is valid UTF-8");
  std::FILE* in = fmemopen(const_cast<char*>(output.data()), output.size(), "rb");
  CsvReader reader(in, delimiter, kKeptFields);
  std::size_t count = 0;
  const std::size_t first = shifts.labelled ? 1 : 0;
  for (CsvRecord record; reader.Next(record); ++count) {
    Check(!record.malformed && record.fields.size() > first, "an outcome record is well-formed CSV");
    const std::string& kind = record.fields[first];
    const std::size_t fields = record.fieldCount - first;
    Check(kind == "ok" ? fields == 12 : (kind == "refused" || kind == "error") && fields == 2,
          "an outcome record has its kind and its number of fields");
  }
  std::fclose(in);
  Check(count == shifts.count, "one outcome record per shift read");
}

void CheckReport(const std::string& page, std::size_t shifts) {
  Check(ValidUtf8(page), "the handout is valid UTF-8");
  Check(Count(page, "<section") == shifts, "one section per shift read");
  Check(Count(page, "<script") == 0 && Count(page, "<img") == 0 && Count(page, "<iframe") == 0,
        "no input adds markup");
}

void CheckHeaderless(const std::string& input, char delimiter, char32_t separator) {
  const Shifts shifts = ShiftsIn(input, delimiter);
  const ReadOptions options{delimiter, separator, HeaderMode::No};
  const auto written = [&](DocumentKind kind) {
    return Output(input, [&](std::FILE* in, std::FILE* out) { return WriteDocument(kind, in, out, options); });
  };
  CheckBatch(written(DocumentKind::OutcomeCsv), delimiter, shifts);
  CheckReport(written(DocumentKind::Handout), shifts.count);
}

// The header run's bytes: flags, then one byte a column for its place and
// one for its name; the records follow.
constexpr std::size_t kMostColumns = EnumCount<InputField> + 2;
constexpr std::size_t kRecordsAt = 1 + 2 * kMostColumns;

// Bytes of the input, zero past its end.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t operator[](std::size_t at) const { return at < size_ ? data_[at] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Precomposed letters of the captions and label names, and the same
// decomposed (NFD): a letter and a combining mark.
constexpr std::pair<std::string_view, std::string_view> kDecomposed[] = {
    {"á", "a\u0301"}, {"é", "e\u0301"}, {"í", "i\u0301"}, {"ú", "u\u0301"}, {"ý", "y\u0301"},
    {"Č", "C\u030C"}, {"č", "c\u030C"}, {"ě", "e\u030C"}, {"ň", "n\u030C"}, {"ř", "r\u030C"},
    {"š", "s\u030C"}, {"ů", "u\u030A"}, {"ž", "z\u030C"},
};

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// Where the first letter of `name` ends, with the combining marks after it.
std::size_t AfterFirstLetter(std::string_view name) {
  std::size_t at = 0;
  for (std::string_view rest = name; !rest.empty(); rest = name.substr(at)) {
    const tpm::Utf8Character character = tpm::DecodeUtf8(rest);
    const char32_t c = character.codePoint.value_or(0);
    if (at > 0 && !(c >= 0x300 && c <= 0x36F)) break;
    at += character.length;
  }
  return at;
}

// A column name written as a teacher or a spreadsheet might write it; the
// header matcher reads each of these ways as the plain name.
std::string Decorated(std::string name, std::uint8_t how) {
  if (how & 0x04) {
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  }
  if (how & 0x08) {
    for (const auto& [composed, decomposed] : kDecomposed) name = Replaced(name, composed, decomposed);
  }
  if (how & 0x10) name = Replaced(name, " ", (how & 0x04) ? "\u00A0" : "  ");
  if (how & 0x20) name.insert(AfterFirstLetter(name), "_");
  if (how & 0x40) name += ":";
  if (how & 0x80) name = "\u202F" + name + " ";
  return name;
}

// An input's column name: its symbol, its caption without or with its unit,
// or its symbol with the unit in round brackets, decorated.
std::string InputColumnName(InputField field, std::uint8_t how) {
  const InputDescription& input = kInputs[field];
  switch (how & 0x03) {
    case 0: return Decorated(std::string(input.symbol), how);
    case 1: return Decorated(std::string(input.Name()), how);
    case 2: return Decorated(std::string(input.caption), how);
    default: return Decorated(std::string(input.symbol) + " (" + std::string(input.Unit()) + ")", how);
  }
}

// The label column's name: one of the label names, or, when no other
// column names nothing, any name that names no input (or none, first).
std::string LabelColumnName(std::uint8_t how, bool alone, bool first) {
  constexpr std::string_view kOtherNames[] = {"Datum", "Směna / stroj", "Linka č.", "Stroj a směna"};
  const std::size_t known = std::size(kLabelColumnNames);
  const std::size_t pick = how % (known + (alone ? std::size(kOtherNames) + 1 : 0));
  if (pick < known) return Decorated(std::string(kLabelColumnNames[pick]), how & 0xFC);
  if (pick - known < std::size(kOtherNames)) return Decorated(std::string(kOtherNames[pick - known]), how & 0xFC);
  return first ? "" : "Datum";
}

// The records' fields in field order (label first, when there is one): each
// line of `text` split at the delimiter, cut or filled to `count` fields;
// what follows them is the left-out column's text, empty in a record whose
// other fields are all empty (which is skipped as an empty row). A record
// with text but no number in those fields is left out: a row of text
// further on may be a repeated header, which this run does not test.
std::vector<std::vector<std::string>> RecordsIn(std::string_view text, char delimiter, std::size_t count) {
  std::vector<std::vector<std::string>> records;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    std::vector<std::string> fields;
    while (fields.size() <= count) {
      const std::size_t cut = std::min(line.find(delimiter), line.size());
      fields.emplace_back(line.substr(0, cut));
      line.remove_prefix(std::min(cut + 1, line.size()));
    }
    const std::span<const std::string> inFieldOrder(fields.data(), count);
    if (std::all_of(inFieldOrder.begin(), inFieldOrder.end(), [](const std::string& field) { return field.empty(); })) {
      fields.back().clear();
    } else if (!HasNumber(inFieldOrder)) {
      continue;
    }
    records.push_back(std::move(fields));
  }
  return records;
}

struct Run {
  BatchEnd end;
  std::string output;
};

Run Batch(const std::string& input, const ReadOptions& options) {
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  const BatchEnd end = WriteDocument(DocumentKind::OutcomeCsv, in, out, options);
  std::fclose(in);
  std::fclose(out);
  Run run{end, std::string(buffer, size)};
  std::free(buffer);
  return run;
}

// Appends one CSV record of `fields` put in the order `order` gives: column i
// holds fields[order[i]].
void AppendInOrder(std::string& out, const std::vector<std::string>& fields, const std::vector<std::size_t>& order,
                   char delimiter) {
  std::vector<std::string_view> placed;
  for (std::size_t from : order) placed.emplace_back(fields[from]);
  AppendCsvRecord(out, placed, delimiter);
}

void CheckHeaderOrder(const Bytes& bytes, std::string_view records, char delimiter, char32_t separator) {
  const std::uint8_t flags = bytes[0];
  const bool labelled = flags & 0x01;
  // A column beyond the twelve inputs is the label column, whatever its
  // name; only a column beyond that one is left out.
  const bool leftOut = labelled && (flags & 0x02);
  const std::size_t fieldCount = EnumCount<InputField> + (labelled ? 1 : 0);  // in field order
  const std::size_t columns = fieldCount + (leftOut ? 1 : 0);  // the left-out column last, as index fieldCount
  // The columns' order: a shuffle driven by the input.
  std::vector<std::size_t> order(columns);
  for (std::size_t i = 0; i < columns; ++i) order[i] = i;
  for (std::size_t i = columns; i > 1; --i) std::swap(order[i - 1], order[bytes[i] % i]);
  // Both headers, in their orders. The output names the label column as the
  // header does, so both headers give it the same name.
  std::vector<std::string> canonicalNames(labelled ? 1 : 0), names(columns);
  for (InputField field : AllOf<InputField>()) canonicalNames.emplace_back(kInputs[field].symbol);
  for (std::size_t column = 0; column < columns; ++column) {
    const std::size_t index = order[column];
    const std::uint8_t how = bytes[1 + kMostColumns + column];
    if (index == fieldCount) {
      names[column] = Decorated("Poznámka", how & 0xFC);
    } else if (labelled && index == 0) {
      names[column] = LabelColumnName(how, !leftOut, column == 0);
      canonicalNames[0] = names[column];
    } else {
      names[column] = InputColumnName(static_cast<InputField>(index - (labelled ? 1 : 0)), how);
    }
  }
  std::vector<std::size_t> canonicalOrder(fieldCount), headerOrder(columns);
  for (std::size_t i = 0; i < fieldCount; ++i) canonicalOrder[i] = i;
  for (std::size_t i = 0; i < columns; ++i) headerOrder[i] = i;
  std::string canonical, permuted;
  AppendInOrder(canonical, canonicalNames, canonicalOrder, delimiter);
  AppendInOrder(permuted, names, headerOrder, delimiter);
  for (const std::vector<std::string>& fields : RecordsIn(records, delimiter, fieldCount)) {
    AppendInOrder(canonical, fields, canonicalOrder, delimiter);
    AppendInOrder(permuted, fields, order, delimiter);
  }
  const ReadOptions options{delimiter, separator, HeaderMode::Auto};
  const Run expected = Batch(canonical, options);
  const Run got = Batch(permuted, options);
  Check(expected.end == BatchEnd::InputRead, "the canonical header is read, and the records after it");
  Check(got.end == expected.end, "a header in any order is read as the canonical one is");
  Check(got.output == expected.output, "a header in any order gives the canonical order's output");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char delimiter = kDelimiters[data[0] % std::size(kDelimiters)];
  const char32_t separator = kSeparators[(data[0] / std::size(kDelimiters)) % std::size(kSeparators)];
  if (static_cast<char32_t>(delimiter) == separator) return 0;  // tpm-calc refuses this pair
  if (data[0] & 0x80) {
    const std::size_t recordsAt = std::min(size, 1 + kRecordsAt);
    CheckHeaderOrder(Bytes(data + 1, size - 1),
                     std::string_view(reinterpret_cast<const char*>(data) + recordsAt, size - recordsAt), delimiter,
                     separator);
  } else {
    CheckHeaderless(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), delimiter, separator);
  }
  return 0;
}
