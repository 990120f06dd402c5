#include "records/input_encoding.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/utf8.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

constexpr std::size_t kBlock = 1 << 16;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// How many bytes at the end of `text` begin a UTF-8 sequence that the next
// block may complete.
std::size_t OpenSequenceLength(std::string_view text) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// Appends `text` with every malformed sequence as U+FFFD.
void AppendWellFormed(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const auto nonAscii = std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    const auto ascii = static_cast<std::size_t>(nonAscii - text.begin());
    out.append(text.substr(0, ascii));
    text.remove_prefix(ascii);
    if (text.empty()) break;
    const Utf8Character character = DecodeUtf8(text);
    if (character.codePoint) {
      out.append(text.substr(0, character.length));
    } else {
      out += kReplacement;
    }
    text.remove_prefix(character.length);
  }
}

// Reads what `in` has at hand, up to `size` bytes, waiting only while it has
// nothing: a descriptor is read directly, since fread would wait for all
// `size` bytes. 0 at the end, -1 on an error.
long ReadAtHand(std::FILE* in, char* buffer, std::size_t size) {
  const int descriptor = ::fileno(in);
  if (descriptor < 0) {
    const std::size_t n = std::fread(buffer, 1, size, in);
    return n == 0 && std::ferror(in) ? -1 : static_cast<long>(n);
  }
  long n;
  do n = ::read(descriptor, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

// A byte order mark and the encoding it stands for, as iconv names it.
struct Mark {
  std::string_view bytes;
  const char* encoding;  // nullptr: UTF-8
  std::size_t unit;
  std::string_view name;
};

// UTF-32 first: its little-endian mark begins like UTF-16's.
constexpr Mark kMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE", 4, "UTF-32"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE", 4, "UTF-32"},
    {"\xEF\xBB\xBF", nullptr, 1, "UTF-8"},
    {"\xFF\xFE", "UTF-16LE", 2, "UTF-16"},
    {"\xFE\xFF", "UTF-16BE", 2, "UTF-16"},
};

const Mark* MarkAtStart(std::string_view start) {
  for (const Mark& mark : kMarks) {
    if (start.starts_with(mark.bytes)) return &mark;
  }
  return nullptr;
}

// The line of the first malformed sequence in `text`; 0 when there is none.
long FirstMalformedLine(std::string_view text, bool cut) {
  if (cut) text.remove_suffix(OpenSequenceLength(text));
  long line = 1;
  while (!text.empty()) {
    const Utf8Character character = DecodeUtf8(text);
    if (!character.codePoint) return line;
    if (text[0] == '\n') ++line;
    text.remove_prefix(character.length);
  }
  return 0;
}

// Whether `text` is largely NUL bytes, as UTF-16 and UTF-32 text is.
bool LargelyNul(std::string_view text) {
  return !text.empty() && static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0')) * 4 >= text.size();
}

const char* IconvName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return nullptr;
    case Encoding::Windows1250: return "WINDOWS-1250";
    case Encoding::Iso8859_2: return "ISO-8859-2";
  }
  return nullptr;
}

// Whether `start` may still grow into a longer byte order mark.
bool MarkMayGrow(std::string_view start) {
  for (const Mark& mark : kMarks) {
    if (mark.bytes.size() > start.size() && mark.bytes.starts_with(start)) return true;
  }
  return false;
}

// The first bytes of `in`: up to a block, or with `promptly` what the first
// read brings (more while they may begin a byte order mark). `ended` tells
// whether the input ended (or failed) on the way.
std::string ReadStart(std::FILE* in, bool promptly, bool& ended, bool& failed) {
  std::string start(kBlock, '\0');
  std::size_t have = 0;
  while (have < start.size() && !ended) {
    const long n = ReadAtHand(in, start.data() + have, start.size() - have);
    if (n <= 0) {
      ended = true;
      failed = n < 0;
    } else {
      have += static_cast<std::size_t>(n);
    }
    if (promptly && !MarkMayGrow(std::string_view(start.data(), have))) break;
  }
  start.resize(have);
  return start;
}

class Decoder {
 public:
  // `unit`: how many bytes a code unit of the encoding takes (1, 2 or 4).
  Decoder(std::FILE* in, std::string start, bool ended, bool failed, iconv_t converter, std::size_t unit)
      : in_(in), pending_(std::move(start)), converter_(converter), unit_(unit), ended_(ended), failed_(failed) {}
  ~Decoder() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
  }

  // Up to `size` bytes of UTF-8; 0 at the end, -1 on a read error.
  ssize_t Read(char* buffer, std::size_t size) {
    while (at_ == decoded_.size()) {
      if (ended_ && pending_.empty()) return failed_ ? -1 : 0;
      Refill();
    }
    const std::size_t n = std::min(size, decoded_.size() - at_);
    std::memcpy(buffer, decoded_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

 private:
  void Refill() {
    decoded_.clear();
    at_ = 0;
    // The start, already read, is decoded before anything more is read.
    const bool fresh = !std::exchange(started_, true) && !pending_.empty();
    if (!fresh && !ended_) {
      std::array<char, kBlock> block;
      const long n = ReadAtHand(in_, block.data(), block.size());
      if (n > 0) {
        pending_.append(block.data(), static_cast<std::size_t>(n));
      } else {
        ended_ = true;
        failed_ = n < 0;
      }
    }
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
      const std::size_t keep = ended_ ? 0 : OpenSequenceLength(pending_);
      const std::string_view ready(pending_.data(), pending_.size() - keep);
      AppendWellFormed(decoded_, ready);
      pending_.erase(0, ready.size());
    } else {
      pending_.erase(0, Convert());
    }
  }

  // Converts what is pending; returns how many bytes it took. A character cut
  // by the end of the block waits for the next one; an undefined byte or
  // unit, or a character cut by the end of the input, becomes U+FFFD.
  std::size_t Convert() {
    std::array<char, 4 * kBlock> out;
    char* from = pending_.data();
    std::size_t left = pending_.size();
    while (left > 0) {
      char* to = out.data();
      std::size_t room = out.size();
      const std::size_t result = iconv(converter_, &from, &left, &to, &room);
      decoded_.append(out.data(), static_cast<std::size_t>(to - out.data()));
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      if (errno == EINVAL && !ended_) break;
      decoded_ += kReplacement;
      const std::size_t skipped = std::min(left, errno == EINVAL ? left : unit_);
      from += skipped;
      left -= skipped;
    }
    return pending_.size() - left;
  }

  std::FILE* in_;
  std::string pending_;
  iconv_t converter_;
  std::size_t unit_;
  std::string decoded_;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  bool started_ = false;
};

// The decoded streams open now, with their decoders, for ReadSome.
std::vector<std::pair<std::FILE*, Decoder*>>& OpenStreams() {
  static std::vector<std::pair<std::FILE*, Decoder*>> streams;
  return streams;
}

ssize_t ReadDecoded(void* cookie, char* buffer, std::size_t size) {
  return static_cast<Decoder*>(cookie)->Read(buffer, size);
}

int CloseDecoded(void* cookie) {
  std::erase_if(OpenStreams(), [&](const auto& open) { return open.second == cookie; });
  delete static_cast<Decoder*>(cookie);
  return 0;
}

// Whether `text` is UTF-8, allowing a sequence cut by the end of a full block.
bool IsUtf8(std::string_view text, bool cut) {
  if (cut) text.remove_suffix(OpenSequenceLength(text));
  while (!text.empty()) {
    const Utf8Character character = DecodeUtf8(text);
    if (!character.codePoint) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

}  // namespace

std::optional<Encoding> ParseEncodingOption(std::string_view text) {
  std::string name;
  for (char c : text) name += LowerAscii(c);
  if (name == "utf-8" || name == "utf8") return Encoding::Utf8;
  if (name == "windows-1250" || name == "cp1250") return Encoding::Windows1250;
  if (name == "iso-8859-2" || name == "latin2") return Encoding::Iso8859_2;
  return std::nullopt;
}

long ReadSome(std::FILE* stream, char* buffer, std::size_t size) {
  for (const auto& [open, decoder] : OpenStreams()) {
    if (open == stream) return decoder->Read(buffer, size);
  }
  return ReadAtHand(stream, buffer, size);
}

std::FILE* OpenDecoded(std::FILE* in, std::optional<Encoding> encoding, std::string& note, SourceForm* form,
                       bool promptly) {
  bool ended = false;
  bool failed = false;
  std::string start = ReadStart(in, promptly, ended, failed);
  const bool cut = !ended;
  const char* from = nullptr;
  std::size_t unit = 1;
  SourceForm found;
  if (const Mark* mark = MarkAtStart(start)) {
    found.byteOrderMark = true;
    start.erase(0, mark->bytes.size());
    from = mark->encoding;
    unit = mark->unit;
    const long line = from == nullptr ? FirstMalformedLine(start, cut) : 0;
    if (line > 0) {
      note = Say({"the input starts with a UTF-8 byte order mark, but line {1} holds bytes that are not UTF-8; each "
                  "is read as U+FFFD",
                  "vstup začíná značkou pořadí bajtů (BOM) UTF-8, ale řádek {1} obsahuje bajty, které nejsou UTF-8; "
                  "každý se čte jako U+FFFD"},
                 {std::to_string(line)});
    } else if (encoding && IconvName(*encoding) != from) {
      note = Say({"the input starts with a {1} byte order mark and is read as {1}, not as --encoding says",
                  "vstup začíná značkou pořadí bajtů (BOM) {1}, a proto se čte jako {1}, ne podle --encoding"},
                 {mark->name});
    }
  } else if (!encoding && LargelyNul(start)) {
    note = Say({"the input is largely NUL bytes, as UTF-16 or UTF-32 without a byte order mark is; save it as UTF-8",
                "vstup je z velké části z bajtů NUL, jako bývá UTF-16 nebo UTF-32 bez značky pořadí bajtů (BOM); "
                "uložte ho jako UTF-8"});
    return nullptr;
  } else {
    if (!encoding) {
      encoding = IsUtf8(start, cut) ? Encoding::Utf8 : Encoding::Windows1250;
      if (encoding == Encoding::Windows1250) {
        note = Say({"the input is not UTF-8; read as Windows-1250 (choose another with --encoding)",
                    "vstup není v UTF-8; čte se jako Windows-1250 (jiné kódování zvolte přepínačem --encoding)"});
      }
    }
    from = IconvName(*encoding);
  }
  found.utf8 = from == nullptr;
  if (form != nullptr) *form = found;
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  if (from != nullptr) {
    converter = iconv_open("UTF-8", from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
      note = Say({"the C library cannot convert {1} to UTF-8 here", "knihovna C zde neumí převést {1} do UTF-8"}, {from});
      return nullptr;
    }
  }
  auto decoder = std::make_unique<Decoder>(in, std::move(start), ended, failed, converter, unit);
  std::FILE* decoded = fopencookie(decoder.get(), "rb", {ReadDecoded, nullptr, nullptr, CloseDecoded});
  if (decoded != nullptr) OpenStreams().emplace_back(decoded, decoder.release());
  return decoded;
}

}  // namespace tpm::cli
