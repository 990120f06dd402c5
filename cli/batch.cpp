#include "batch.h"

#include <csv.h>

#include <array>
#include <cstring>
#include <variant>

#include "calc/exceptions.h"
#include "calc/indicator_computation.h"
#include "csv_writer.h"

namespace tpm::cli {

std::vector<std::string> RecordOutcome(CalculatorState& state,
                                       const std::vector<std::string>& fields) {
  constexpr std::size_t kFields = EnumCount<InputField>;
  if (fields.size() != kFields) {
    return {"error", "The record has " + std::to_string(fields.size()) +
                         (fields.size() == 1 ? " field" : " fields") + " instead of " +
                         std::to_string(kFields) + "."};
  }
  for (InputField field : AllOf<InputField>()) {
    RecordInputText(state, field, fields[static_cast<std::size_t>(field)]);
  }
  try {
    const ComputationOutcome outcome = ComputeIndicators(state);
    if (const auto* texts = std::get_if<IndicatorTexts>(&outcome)) {
      std::vector<std::string> result{"ok"};
      result.insert(result.end(), texts->begin(), texts->end());
      return result;
    }
    return {"refused", std::string(RefusalMessage)};
  } catch (const Exception& failure) {
    return {"error", ErrorReportText(failure.Message())};
  }
}

namespace {

// What libcsv's callbacks build up: the fields of the record being read, and
// the output waiting to be written.
class BatchSink {
 public:
  BatchSink(std::FILE* out, char delimiter) : out_(out), delimiter_(delimiter) {}

  void Field(const void* data, std::size_t length) {
    fields_.emplace_back(static_cast<const char*>(data), length);
  }

  void EndRecord() {
    const std::vector<std::string> outcome = RecordOutcome(state_, fields_);
    fields_.clear();
    std::vector<std::string_view> views(outcome.begin(), outcome.end());
    AppendCsvRecord(pending_, views, delimiter_);
    if (pending_.size() >= kFlushSize) Flush();
  }

  bool Flush() {
    if (!pending_.empty() && std::fwrite(pending_.data(), 1, pending_.size(), out_) != pending_.size()) {
      writeFailed_ = true;
    }
    pending_.clear();
    return !writeFailed_;
  }

  bool WriteFailed() const { return writeFailed_; }

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  std::FILE* out_;
  char delimiter_;
  CalculatorState state_;
  std::vector<std::string> fields_;
  std::string pending_;
  bool writeFailed_ = false;
};

void OnField(void* data, std::size_t length, void* sink) {
  static_cast<BatchSink*>(sink)->Field(data, length);
}

void OnRecordEnd(int /*terminator*/, void* sink) { static_cast<BatchSink*>(sink)->EndRecord(); }

// Entry texts are taken exactly as they stand: no character counts as
// surrounding space to be trimmed.
int NoSpace(unsigned char) { return 0; }

// Skips a UTF-8 byte order mark at the very start of the input.
std::size_t ByteOrderMarkLength(const char* data, std::size_t length) {
  return length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

}  // namespace

BatchEnd RunBatch(std::FILE* in, std::FILE* out, char delimiter) {
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) return BatchEnd::ReadFailed;
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  csv_set_space_func(&parser, NoSpace);

  BatchSink sink(out, delimiter);
  std::array<char, 1 << 16> buffer;
  bool first = true;
  bool parsed = true;
  std::size_t length = 0;
  while (parsed && (length = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
    const std::size_t skip = first ? ByteOrderMarkLength(buffer.data(), length) : 0;
    first = false;
    parsed = csv_parse(&parser, buffer.data() + skip, length - skip, OnField, OnRecordEnd, &sink) ==
             length - skip;
    if (sink.WriteFailed()) break;
  }
  const bool readFailed = !parsed || std::ferror(in);
  if (!readFailed) csv_fini(&parser, OnField, OnRecordEnd, &sink);
  csv_free(&parser);
  const bool written = sink.Flush() && std::fflush(out) == 0;
  if (readFailed) return BatchEnd::ReadFailed;
  return written ? BatchEnd::InputRead : BatchEnd::WriteFailed;
}

}  // namespace tpm::cli
