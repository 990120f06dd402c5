// Prints tpm-calc's option table as JSON, run under Node.js when the site is
// built: the teacher's page takes the options' names, choices and ranges from
// it instead of repeating them.

#include <cstdio>

#include "options/help.h"

int main() {
  const std::string json = tpm::cli::OptionTableJson() + "\n";
  return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
