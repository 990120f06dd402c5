// Writes tpm-calc's manual page at build time: its template with the option
// list that the option table gives.
//   tpm-calc-manual-page TEMPLATE OUTPUT

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "options/help.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tpm-calc-manual-page TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pageTemplate((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string page = tpm::cli::ManualPage(pageTemplate);
  if (!in || page == pageTemplate) {
    std::cerr << argv[1] << ": cannot be read, or has no @OPTIONS@ line\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << page;
  return out.flush() ? 0 : 1;
}
