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

// The first bytes of `in`: up to a block, or with `promptly` what the first
// read brings. `ended` tells whether the input ended (or failed) on the way.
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
    if (promptly) break;
  }
  start.resize(have);
  return start;
}

class Decoder {
 public:
  Decoder(std::FILE* in, std::string start, bool ended, bool failed, iconv_t converter)
      : in_(in), pending_(std::move(start)), converter_(converter), ended_(ended), failed_(failed) {}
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
    const bool utf8 = converter_ == reinterpret_cast<iconv_t>(-1);
    const std::size_t keep = ended_ || !utf8 ? 0 : OpenSequenceLength(pending_);
    const std::string_view ready(pending_.data(), pending_.size() - keep);
    if (utf8) {
      AppendWellFormed(decoded_, ready);
    } else {
      Convert(ready);
    }
    pending_.erase(0, ready.size());
  }

  // Single-byte encodings: every byte is a whole character.
  void Convert(std::string_view text) {
    std::array<char, 4 * kBlock> out;
    char* from = const_cast<char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
      char* to = out.data();
      std::size_t room = out.size();
      const std::size_t result = iconv(converter_, &from, &left, &to, &room);
      decoded_.append(out.data(), static_cast<std::size_t>(to - out.data()));
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {  // an undefined byte
        decoded_ += kReplacement;
        ++from;
        --left;
      }
    }
  }

  std::FILE* in_;
  std::string pending_;
  iconv_t converter_;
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

std::FILE* OpenDecoded(std::FILE* in, std::optional<Encoding> encoding, std::string& note, bool promptly) {
  bool ended = false;
  bool failed = false;
  std::string start = ReadStart(in, promptly, ended, failed);
  if (!encoding) {
    encoding = IsUtf8(start, !ended) ? Encoding::Utf8 : Encoding::Windows1250;
    if (encoding == Encoding::Windows1250) {
      note = "the input is not UTF-8; read as Windows-1250 (choose another with --encoding)";
    }
  }
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  if (encoding != Encoding::Utf8) {
    converter = iconv_open("UTF-8", encoding == Encoding::Windows1250 ? "WINDOWS-1250" : "ISO-8859-2");
    if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  }
  auto decoder = std::make_unique<Decoder>(in, std::move(start), ended, failed, converter);
  std::FILE* decoded = fopencookie(decoder.get(), "rb", {ReadDecoded, nullptr, nullptr, CloseDecoded});
  if (decoded != nullptr) OpenStreams().emplace_back(decoded, decoder.release());
  return decoded;
}

}  // namespace tpm::cli
