/*
 * Opens an input, can put a decoder over it, and closes both. Until Decode replaces it, the
 * decoded stream is the opened one, so Stream works without decoding.
 */
#include "run/input_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "options/cli_error.h"
#include "texts/text.h"

namespace tpm::cli {

InputFile::InputFile(const std::string& path) : path_(path), opened_(stdin) {
  if (path != "-") opened_ = std::fopen(path.c_str(), "rb");
  if (opened_ == nullptr) {
    // Kept at once, because building the message could change errno.
    const int error = errno;
    throw CliError::Failure(Say({"cannot open {1}: {2}", "nelze otevřít {1}: {2}"}, {path, std::strerror(error)}));
  }
  decoded_ = opened_;
}

void InputFile::Decode(std::optional<Encoding> encoding, bool promptly) {
  // Typed input is UTF-8 and read line by line, not in blocks to be checked.
  if (::isatty(::fileno(opened_)) == 1 && !encoding) return;
  std::string note;
  decoded_ = OpenDecoded(opened_, encoding, note, &form_, promptly);
  if (decoded_ == nullptr) {
    throw CliError::Failure(note.empty() ? Say({"cannot convert the input to UTF-8", "vstup nelze převést do UTF-8"}) : note);
  }
  if (!note.empty()) std::fprintf(stderr, "tpm-calc: %s\n", note.c_str());
}

void InputFile::Close() {
  // The decoder was opened over opened_, so it is closed first. The null pointers set below let
  // the destructor repeat an explicit Close without harm.
  if (decoded_ != nullptr && decoded_ != opened_) std::fclose(decoded_);
  if (opened_ != nullptr && opened_ != stdin) std::fclose(opened_);
  decoded_ = nullptr;
  opened_ = nullptr;
}

}  // namespace tpm::cli
