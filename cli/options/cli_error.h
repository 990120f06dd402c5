#pragma once

#include <string>
#include <utility>

namespace tpm::cli {

// Why tpm-calc stops with exit status 2: the one error type of the program,
// thrown wherever a run cannot go on and turned into its line on standard
// error and the exit status in one place (ExitStatus in run/run.h).
struct CliError {
  enum class Kind {
    Usage,    // the command line is wrong: "tpm-calc: MESSAGE (see tpm-calc --help)"
    Failure,  // a file cannot be read or written: "tpm-calc: MESSAGE"
    Told,     // the reason is already on standard error: no line
  };

  static CliError Usage(std::string message) { return {Kind::Usage, std::move(message)}; }
  static CliError Failure(std::string message) { return {Kind::Failure, std::move(message)}; }
  static CliError Told() { return {Kind::Told, ""}; }

  Kind kind;
  std::string message;
};

}  // namespace tpm::cli
