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

// What the start of the input showed.
struct SourceForm {
  bool byteOrderMark = false;  // it began with a byte order mark (UTF-8, UTF-16 or UTF-32)
  bool utf8 = true;            // it is read as UTF-8
};

// The input as UTF-8, read through a stream that converts as it goes, with
// glibc's iconv, holding no more than a block at a time, and handing on what
// has arrived as it arrives. A byte order mark decides, over `encoding` too,
// and is dropped: UTF-8, UTF-16 or UTF-32, big or little endian. Without a
// mark or an `encoding`, the first 64 KiB decide (with `promptly`, what the
// first read brings): valid UTF-8 is read as UTF-8, anything else as
// Windows-1250, the encoding Czech spreadsheets save CSV in, and `note` says
// so. In UTF-8 every malformed sequence becomes U+FFFD (after a UTF-8 mark,
// `note` names the first line in the first bytes read that has one), and so
// does a byte or unit that the chosen encoding does not define. The stream is
// closed with fclose, which leaves `in` open. nullptr when it cannot be made,
// and when the input without a mark is largely NUL bytes (UTF-16 or UTF-32
// without a mark): `note` then says why, if anything can be said.
// The input is read to its end once: a terminal's end of input is typed once.
std::FILE* OpenDecoded(std::FILE* in, std::optional<Encoding> encoding, std::string& note,
                       SourceForm* form = nullptr, bool promptly = false);

// Up to `size` bytes of `stream`, waiting only while none has arrived: a
// stream of OpenDecoded hands on what its decoder has, one on a descriptor
// what one read brings, any other what fread does. 0 at the end, -1 on an error.
long ReadSome(std::FILE* stream, char* buffer, std::size_t size);

}  // namespace tpm::cli
