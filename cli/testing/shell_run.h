#pragma once

// For the tests that run tpm-calc as a program: a shell command, its
// standard output and its exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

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

}  // namespace tpm::test
