#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tpm::cli {

// Appends one CSV record (RFC 4180) to `out`, ended by `lineEnd` (LF or CR LF).
// A field is quoted only when it must be: when it holds the delimiter, a
// quote, a carriage return or a line feed; a quote inside is doubled.
//   {"ok", " 480", "0,9"} with ';' -> ok; 480;0,9
//   {"a;b", "say \"hi\""} with ';' -> "a;b";"say ""hi"""
void AppendCsvRecord(std::string& out, std::span<const std::string_view> fields, char delimiter,
                     std::string_view lineEnd = "\n");

}  // namespace tpm::cli
