/*
 * Reads a stream in blocks of 64 KiB and lets libcsv split it into records. Fields gather in one
 * collector that outlives the blocks, so a record may cross a block boundary.
 */
#include "csv_reader.h"

#include <csv.h>

#include <array>
#include <cstring>

namespace tpm::cli {

namespace {

struct RecordCollector {
  const std::function<void(const std::vector<std::string>&)>& onRecord;
  std::vector<std::string> fields;
};

void OnField(void* data, std::size_t length, void* collector) {
  static_cast<RecordCollector*>(collector)->fields.emplace_back(static_cast<const char*>(data), length);
}

// The callback gets a reference to fields that are cleared right after it returns, so it must copy
// what it wants to keep.
void OnRecordEnd(int /*terminator*/, void* collector) {
  auto* records = static_cast<RecordCollector*>(collector);
  records->onRecord(records->fields);
  records->fields.clear();
}

// No character counts as surrounding space to be trimmed.
int NoSpace(unsigned char) { return 0; }

std::size_t ByteOrderMarkLength(const char* data, std::size_t length) {
  return length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

}  // namespace

bool ReadCsvRecords(std::FILE* in, char delimiter,
                    const std::function<void(const std::vector<std::string>&)>& onRecord) {
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) return false;
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  csv_set_space_func(&parser, NoSpace);

  RecordCollector collector{onRecord, {}};
  std::array<char, 1 << 16> buffer;
  bool first = true;
  bool parsed = true;
  for (std::size_t length; parsed && (length = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
    // Only the first block can start with the mark; the same bytes later on are data.
    const std::size_t skip = first ? ByteOrderMarkLength(buffer.data(), length) : 0;
    first = false;
    parsed = csv_parse(&parser, buffer.data() + skip, length - skip, OnField, OnRecordEnd, &collector) ==
             length - skip;
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  const bool read = parsed && !std::ferror(in);
  // Delivers a last record that has no line end. After a failure it is skipped, so a record cut
  // short is not reported.
  if (read) csv_fini(&parser, OnField, OnRecordEnd, &collector);
  csv_free(&parser);
  return read;
}

}  // namespace tpm::cli
