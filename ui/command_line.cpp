/*
 * Searches the arguments for an information option and prints its answer through C stdio, without
 * using Qt.
 */
#include "command_line.h"

#include <cstdio>
#include <cstring>

namespace tpm::ui {

namespace {

constexpr const char* kHelp = R"(Usage: tpm [--help | --version]

Opens the title window of the course chapter on total productive maintenance;
its button "TPM" opens the calculator of the eleven indicators of one machine
shift. Needs a graphical session (X11 or Wayland). Numbers are typed and shown
with the decimal separator of your regional settings (LC_ALL, LC_NUMERIC,
LANG).

Options:
  --help     show this help and exit
  --version  show the version and exit

For many shifts at once from CSV, see tpm-calc(1).
)";

}  // namespace

std::optional<int> AnswerInformationRequest(int argc, char** argv) {
  // Starts after the program's name; the first match wins, so "--version --help" prints only the
  // version.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      // fputs adds no line break; kHelp ends with its own.
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tpm %s\n", TPM_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace tpm::ui
