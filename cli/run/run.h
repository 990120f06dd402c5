#pragma once

#include <functional>

#include "options/arguments.h"

namespace tpm::cli {

// Carries out what the command line asks: shows the help or the version,
// writes generated shifts, or reads the shifts of FILE into the document
// asked for. Warns on standard error when the decimal separator of the
// regional settings cannot be loaded and none was given. Throws CliError
// when the run cannot go on.
void Carry(const Arguments& arguments);

// Runs `run` and gives tpm-calc's exit status: 0 when it returns, 2 when it
// throws CliError or runs out of memory, after one line on standard error
// (in the message language, texts/language.h; here in English):
//   CliError::Usage("at most one FILE")
//     -> "tpm-calc: at most one FILE (see tpm-calc --help)"
//   CliError::Failure("cannot read in.csv") -> "tpm-calc: cannot read in.csv"
//   CliError::Told() -> no line;  std::bad_alloc -> "tpm-calc: out of memory"
int ExitStatus(const std::function<void()>& run);

}  // namespace tpm::cli
