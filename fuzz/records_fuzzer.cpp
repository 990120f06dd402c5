// Fuzzes tpm-calc's reader, batch and handout over any input. The first
// input byte picks the delimiter and the decimal separator; the rest is the
// CSV input.
//
// Invariants checked (records read without a header):
//  - the batch writes, in valid UTF-8, one record per shift read (every
//    record whose fields are not all empty): its label when the records have
//    labels, then "ok" and eleven texts, or "refused" or "error" and one text;
//  - the handout is valid UTF-8 and has one section per shift, and no input
//    adds markup to it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/utf8.h"
#include "pipeline/shift_pipeline.h"
#include "records/csv_reader.h"
#include "records/read_options.h"
#include "records/shift_table.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char delimiter = kDelimiters[data[0] % std::size(kDelimiters)];
  const char32_t separator = kSeparators[(data[0] / std::size(kDelimiters)) % std::size(kSeparators)];
  if (static_cast<char32_t>(delimiter) == separator) return 0;  // tpm-calc refuses this pair
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Shifts shifts = ShiftsIn(input, delimiter);
  const ReadOptions options{delimiter, separator, HeaderMode::No};
  const auto written = [&](DocumentKind kind) {
    return Output(input, [&](std::FILE* in, std::FILE* out) { return WriteDocument(kind, in, out, options); });
  };
  CheckBatch(written(DocumentKind::OutcomeCsv), delimiter, shifts);
  CheckReport(written(DocumentKind::Handout), shifts.count);
  return 0;
}
