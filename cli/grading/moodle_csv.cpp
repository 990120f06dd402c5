/*
 * Splits a file's bytes into lines of fields, and quotes single values for writing. ReadMoodleCsv
 * moves one position through the bytes, and ReadField advances it to the delimiter or line end
 * after each field.
 */
#include "grading/moodle_csv.h"

namespace tpm::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A CR without an LF after it is ordinary text.
bool LineEndAt(std::string_view bytes, std::size_t at) {
  return bytes[at] == '\n' || (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n');
}

// Reads the field at `at`; false when its quotes are never closed.
bool ReadField(std::string_view bytes, std::size_t& at, char delimiter, CsvSpan& field) {
  field.begin = at;
  if (at < bytes.size() && bytes[at] == '"') {
    for (++at;; ) {
      if (at >= bytes.size()) return false;
      const char c = bytes[at];
      if (c == '\\' && at + 1 < bytes.size()) {
        // The backslash stays in the value with the character after it, so \" neither closes the
        // field nor loses its backslash.
        field.value.append(bytes.substr(at, 2));
        at += 2;
      } else if (c == '"' && at + 1 < bytes.size() && bytes[at + 1] == '"') {
        field.value += '"';
        at += 2;
      } else if (c == '"') {
        ++at;
        break;
      } else {
        field.value += c;
        ++at;
      }
    }
  }
  while (at < bytes.size() && bytes[at] != delimiter && !LineEndAt(bytes, at)) field.value += bytes[at++];
  field.end = at;
  return true;
}

}  // namespace

std::optional<MoodleCsv> ReadMoodleCsv(std::string_view bytes, char delimiter) {
  MoodleCsv csv;
  if (bytes.starts_with(kByteOrderMark)) csv.start = kByteOrderMark.size();
  for (std::size_t at = csv.start; at < bytes.size();) {
    std::vector<CsvSpan>& line = csv.lines.emplace_back();
    while (true) {
      // After a delimiter at the end of the file this still adds an empty field, so "a," has two.
      if (!ReadField(bytes, at, delimiter, line.emplace_back())) return std::nullopt;
      if (at < bytes.size() && bytes[at] == delimiter) {
        ++at;
        continue;
      }
      // ReadField stops at a CR only when an LF follows, so 2 bytes are passed.
      if (at < bytes.size()) at += bytes[at] == '\r' ? 2 : 1;
      break;
    }
  }
  return csv;
}

std::string MoodleCsvField(std::string_view value, char delimiter) {
  if (value.find_first_of(std::string("\"\\ \t\r\n") + delimiter) == std::string_view::npos) return std::string(value);
  std::string field = "\"";
  for (char c : value) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

}  // namespace tpm::cli
