#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "records/input_encoding.h"
#include "texts/text.h"

namespace tpm::cli {

// The file tpm-calc reads, open for the length of a run and closed with it.
class InputFile {
 public:
  // Opens `path`, "-" for standard input; throws CliError::Failure ("cannot
  // open PATH: REASON") when it cannot.
  explicit InputFile(const std::string& path);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { Close(); }

  // The file as opened, before decoding.
  std::FILE* Opened() const { return opened_; }
  // The text to read: UTF-8, decoded once Decode has run.
  std::FILE* Stream() const { return decoded_; }
  // "standard input" or the path, for messages.
  std::string Name() const { return path_ == "-" ? Say({"standard input", "standardní vstup"}) : path_; }
  const std::string& Path() const { return path_; }

  // Reads the input through a decoder to UTF-8 (OpenDecoded), telling its
  // note on standard error; typed input (a terminal, no `encoding`) is taken
  // as UTF-8 line by line. With `promptly`, each piece of input is handed on
  // as it arrives, and the first decides the encoding when none is given.
  // Throws CliError::Failure when no decoder opens.
  void Decode(std::optional<Encoding> encoding, bool promptly);
  // What decoding found at the start of the input (UTF-8 without a mark
  // for typed input).
  const SourceForm& Form() const { return form_; }

  void Close();

 private:
  std::string path_;
  std::FILE* opened_ = nullptr;
  std::FILE* decoded_ = nullptr;
  SourceForm form_;
};

}  // namespace tpm::cli
