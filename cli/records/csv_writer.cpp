/*
 * Builds a CSV record at the end of the caller's string, joining the fields with the delimiter and
 * quoting those that would otherwise be misread.
 */
#include "records/csv_writer.h"

namespace tpm::cli {

namespace {

void AppendField(std::string& out, std::string_view field, char delimiter) {
  const bool mustQuote = field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) !=
                         std::string_view::npos;
  if (!mustQuote) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendCsvRecord(std::string& out, std::span<const std::string_view> fields, char delimiter,
                     std::string_view lineEnd) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendField(out, fields[i], delimiter);
  }
  // With no fields this is all that is appended, giving a blank line.
  out += lineEnd;
}

}  // namespace tpm::cli
