#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

namespace tpm::cli {

// Text on its way to a file, written in blocks of 64 KiB so that output of
// any length needs no more memory than that. Remembers a failed write.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::FILE* out) : out_(out) {}

  std::string& Text() { return pending_; }

  // Writes the pending text once it has grown to a block.
  void Drain() {
    if (pending_.size() >= kBlock) Flush();
  }

  // Writes all pending text; false if any write so far failed (Error says why).
  bool Flush() {
    if (!pending_.empty() && std::fwrite(pending_.data(), 1, pending_.size(), out_) != pending_.size()) Fail();
    written_ += pending_.size();
    pending_.clear();
    if (!failed_ && std::fflush(out_) != 0) Fail();
    return !failed_;
  }

  // The errno of the first failed write, 0 when none failed.
  int Error() const { return error_; }

  // How many bytes have been handed on so far.
  std::size_t Written() const { return written_; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::FILE* out_;
  std::string pending_;
  void Fail() {
    if (!failed_) error_ = errno;
    failed_ = true;
  }

  bool failed_ = false;
  int error_ = 0;
  std::size_t written_ = 0;
};

}  // namespace tpm::cli
