#pragma once

// For the tests that run tpm-calc as a program: a shell command, its
// standard output and its exit status.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tpm::test {

struct ProgramRun {
  int status = -1;  // -1 when the command did not exit normally
  std::string output;
};

// Runs `command` through the shell in the C.UTF-8 locale.
inline ProgramRun Shell(const std::string& command) {
  std::FILE* pipe = popen(("export LC_ALL=C.UTF-8; " + command).c_str(), "r");
  ProgramRun run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A folder of a test's own for its files, made when the object is and
// removed, with all it holds, when it goes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/tpm-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    name_ = made;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(name_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Name() const { return name_; }
  std::string Path(const std::string& file) const { return name_ + "/" + file; }

 private:
  std::string name_;
};

// Whether tpm-calc runs under AddressSanitizer or an emulator, where its
// memory and time are not its own.
#if defined(__SANITIZE_ADDRESS__) || TPM_CALC_EMULATED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// The peak resident memory, in MiB, of a shell command's processes; the
// command must exit with status 0.
inline long PeakMebibytes(const std::string& command) {
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return usage.ru_maxrss / 1024;
}

}  // namespace tpm::test
