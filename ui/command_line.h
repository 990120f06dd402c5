#pragma once

#include <optional>

namespace tpm::ui {

// Answers --help and --version on standard output, before any window or
// display is needed, and returns the exit status; returns nothing for any
// other command line, which then belongs to Qt.
std::optional<int> AnswerInformationRequest(int argc, char** argv);

}  // namespace tpm::ui
