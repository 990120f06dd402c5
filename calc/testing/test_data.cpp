/*
 * Reads tab-separated test tables into rows keyed by column name, and parses decimal numbers. Each
 * line is cut at its tabs first and each field unescaped afterwards, so an escaped tab stays
 * inside its field. The first line that is neither empty nor a comment becomes the header, against
 * which later rows are measured.
 */
#include "test_data.h"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "calc/utf8.h"

namespace tpm::test {
namespace {

// A field with its escapes ("\t", "\uXXXX", "\\") replaced.
std::string Unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end of the field has nothing to escape and is kept.
    if (field[i] != '\\' || i + 1 == field.size()) {
      text += field[i];
    } else if (field[i + 1] == 't') {
      text += '\t';
      ++i;
    } else if (field[i + 1] == 'u' && i + 6 <= field.size()) {
      unsigned codePoint = 0;
      std::from_chars(field.data() + i + 2, field.data() + i + 6, codePoint, 16);
      AppendUtf8(text, static_cast<char32_t>(codePoint));
      i += 5;
    } else {
      text += field[++i];
    }
  }
  return text;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(Unescaped(std::string_view(line).substr(start, tab - start)));
    start = tab + 1;
  }
  // The text after the last tab is a field even when empty, so a line with n tabs gives n + 1
  // fields.
  fields.push_back(Unescaped(std::string_view(line).substr(start)));
  return fields;
}

}  // namespace

std::vector<DataRow> ReadDataTable(std::string_view name) {
  const std::string path = std::string(TPM_TESTING_DATA_DIR "/") + std::string(name);
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> columns;
  std::vector<DataRow> rows;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    std::vector<std::string> fields = Fields(line);
    // Fields returns at least one field, so columns is empty only until the header is read.
    if (columns.empty()) {
      columns = std::move(fields);
      continue;
    }
    if (fields.size() != columns.size()) {
      throw std::runtime_error(path + ": " + std::to_string(fields.size()) + " fields in a row of " +
                               std::to_string(columns.size()) + " columns: " + line);
    }
    DataRow& row = rows.emplace_back();
    for (std::size_t i = 0; i < columns.size(); ++i) row.emplace(columns[i], std::move(fields[i]));
  }
  return rows;
}

const std::string& Field(const DataRow& row, std::string_view column) {
  const auto found = row.find(column);
  if (found == row.end()) throw std::out_of_range("no column " + std::string(column));
  return found->second;
}

double DecimalValue(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: from_chars reports success on "12x" and just stops at the x.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("not a decimal number: " + std::string(text));
  }
  return value;
}

}  // namespace tpm::test
