#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tpm::cli {

// One field of a CSV file and where it stands: its bytes [begin, end) in the
// file, quotes included, and its value.
struct CsvSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string value;
};

// A CSV file read as Moodle reads an uploaded worksheet (PHP's fgetcsv with
// its backslash escape), so that the fields found are the fields Moodle
// will find: in a quoted field a backslash keeps the character after it, a
// quote included, and text after the closing quote belongs to the field.
// Line ends LF or CR LF; a byte order mark before the first field is passed
// over. `delimiter` is "," as Moodle writes, or ";" or a tab.
struct MoodleCsv {
  std::size_t start = 0;                    // after the byte order mark
  std::vector<std::vector<CsvSpan>> lines;  // the header first
};

// None when a quoted field is never closed.
std::optional<MoodleCsv> ReadMoodleCsv(std::string_view bytes, char delimiter);

// A field as Moodle writes one (PHP's fputcsv): quoted when it holds the
// delimiter, a quote, a backslash, a space, a tab or a line end, a quote
// inside doubled.
//   MoodleCsvField("11", ',') -> "11";  MoodleCsvField("Správně 9 z 11.", ',') -> "\"Správně 9 z 11.\""
std::string MoodleCsvField(std::string_view value, char delimiter);

}  // namespace tpm::cli
