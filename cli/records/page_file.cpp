#include "records/page_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tpm::cli {

namespace {

// The temporary file of the run, removed when a signal ends the program.
char pendingPath[4096];

extern "C" void RemovePendingAndStop(int signal) {
  if (pendingPath[0] != '\0') ::unlink(pendingPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void SetPending(const std::string& path) {
  const std::size_t length = path.size() < sizeof pendingPath ? path.size() : 0;
  std::memcpy(pendingPath, path.data(), length);
  pendingPath[length] = '\0';
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, RemovePendingAndStop);
}

void ClearPending() {
  pendingPath[0] = '\0';
}

// The permissions a new file gets, or those of the file it replaces.
mode_t ModeFor(const std::string& target) {
  struct stat existing;
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a target names once its symbolic links are followed, even when
// the last one points at nothing yet; false with errno ELOOP on a loop.
bool FollowLinks(std::filesystem::path& path) {
  constexpr int kMostLinks = 40;  // as the kernel's own limit
  std::error_code error;
  for (int links = 0; std::filesystem::is_symlink(path, error); ++links) {
    if (links == kMostLinks) {
      errno = ELOOP;
      return false;
    }
    const std::filesystem::path to = std::filesystem::read_symlink(path, error);
    if (error) {
      errno = error.value();
      return false;
    }
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return true;
}

}  // namespace

std::optional<PageFile> PageFile::Create(const std::string& target) {
  // A device or a pipe, such as /dev/null, is written directly.
  struct stat existing;
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    std::FILE* stream = std::fopen(target.c_str(), "wb");
    if (stream == nullptr) return std::nullopt;
    return PageFile(stream, "", target);
  }
  std::filesystem::path path = target;
  if (!FollowLinks(path)) return std::nullopt;
  // A page the user may not write is refused, as cp refuses it.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return std::nullopt;
  std::string name = ".";
  name += path.filename().string();
  name += ".XXXXXX";
  std::string temporary = (path.parent_path() / name).string();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return std::nullopt;
  SetPending(temporary);
  std::FILE* stream = ::fdopen(descriptor, "wb");
  if (stream == nullptr || ::fchmod(descriptor, ModeFor(path.string())) != 0) {
    const int error = errno;
    if (stream != nullptr) std::fclose(stream); else ::close(descriptor);
    ::unlink(temporary.c_str());
    ClearPending();
    errno = error;
    return std::nullopt;
  }
  return PageFile(stream, std::move(temporary), path.string());
}

PageFile::PageFile(std::FILE* stream, std::string temporary, std::string target)
    : stream_(stream), temporary_(std::move(temporary)), target_(std::move(target)) {}

PageFile::PageFile(PageFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)) {}

PageFile::~PageFile() { Discard(); }

void PageFile::Discard() {
  if (stream_ == nullptr) return;
  std::fclose(stream_);
  stream_ = nullptr;
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  ClearPending();
}

bool PageFile::Commit() {
  if (temporary_.empty()) return std::fclose(std::exchange(stream_, nullptr)) == 0;
  bool done = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
  int error = errno;
  if (std::fclose(std::exchange(stream_, nullptr)) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) ::unlink(temporary_.c_str());
  ClearPending();
  errno = error;
  return done;
}

}  // namespace tpm::cli
