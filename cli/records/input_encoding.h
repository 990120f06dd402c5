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
// glibc's iconv, holding no more than a block at a time, and handing on what
// has arrived as it arrives. Without an `encoding`, the first 64 KiB decide
// (with `promptly`, what the first read brings): valid UTF-8 is read as UTF-8, anything
// else as Windows-1250, the encoding Czech spreadsheets save CSV in, and
// `note` says so. In UTF-8 every malformed sequence becomes U+FFFD, and so does
// a byte that the chosen encoding does not define. The stream is closed with
// fclose, which leaves `in` open; nullptr when it cannot be made.
// The input is read to its end once: a terminal's end of input is typed once.
std::FILE* OpenDecoded(std::FILE* in, std::optional<Encoding> encoding, std::string& note, bool promptly = false);

// Up to `size` bytes of `stream`, waiting only while none has arrived: a
// stream of OpenDecoded hands on what its decoder has, one on a descriptor
// what one read brings, any other what fread does. 0 at the end, -1 on an error.
long ReadSome(std::FILE* stream, char* buffer, std::size_t size);

}  // namespace tpm::cli
