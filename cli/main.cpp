// tpm-calc: the calculator's computation for many sets of inputs at once.

#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "options/arguments.h"
#include "run/run.h"

int main(int argc, char** argv) {
  tpm::EstablishFloatingPointSettings();
  tpm::RefreshDecimalSeparator();
  return tpm::cli::ExitStatus([&] { tpm::cli::Carry(tpm::cli::ParseArguments(argc, argv)); });
}
