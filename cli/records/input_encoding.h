#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tpm::cli {

enum class Encoding { Utf8, Windows1250, Iso8859_2 };

// "utf-8", "windows-1250", "iso-8859-2" (without case; also "cp1250",
// "utf8", "latin2").
std::optional<Encoding> ParseEncodingOption(std::string_view text);

// The input as UTF-8, read through a stream that converts as it goes, with
// glibc's iconv, holding no more than a block at a time. Without an
// `encoding`, the first 64 KiB decide: valid UTF-8 is read as UTF-8, anything
// else as Windows-1250, the encoding Czech spreadsheets save CSV in, and
// `note` says so. In UTF-8 every malformed sequence becomes U+FFFD, and so does
// a byte that the chosen encoding does not define. The stream is closed with
// fclose, which leaves `in` open; nullptr when it cannot be made.
std::FILE* OpenDecoded(std::FILE* in, std::optional<Encoding> encoding, std::string& note);

}  // namespace tpm::cli
