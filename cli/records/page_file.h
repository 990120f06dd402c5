#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace tpm::cli {

// A page written in the target's folder under a temporary name and
// renamed into place only once complete, so that a failed or interrupted run
// never leaves a partial page and never harms an existing one. A target that
// is a symbolic link keeps the link: the file it points to is replaced. A
// target that is no regular file, such as /dev/null, is written directly.
// A target that exists and that the user may not write is refused (EACCES),
// as cp refuses it; a loop of links is refused with ELOOP.
class PageFile {
 public:
  // Creates the temporary file; nothing, with errno set, when it cannot.
  static std::optional<PageFile> Create(const std::string& target);

  PageFile(PageFile&& other) noexcept;
  PageFile& operator=(PageFile&&) = delete;
  // Removes the temporary file unless it was committed.
  ~PageFile();

  std::FILE* Stream() const { return stream_; }

  // Writes the file to the disk and renames it to the target; false, with
  // errno set and the temporary file removed, when any step fails.
  bool Commit();

 private:
  PageFile(std::FILE* stream, std::string temporary, std::string target);
  void Discard();

  std::FILE* stream_;
  std::string temporary_;
  std::string target_;
};

}  // namespace tpm::cli
