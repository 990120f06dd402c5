# The core computes in the 80-bit x87 extended format as `long double`.
# Stop at configure time, with a clear message, where that format is missing.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
static_assert(std::numeric_limits<long double>::max_exponent == 16384);
int main() { return 0; }
" TPM_HAS_X87_EXTENDED)
if(NOT TPM_HAS_X87_EXTENDED)
  message(FATAL_ERROR
    "TPM needs `long double` to be the 80-bit x87 extended format "
    "(64-bit significand, 15-bit exponent), as g++ gives on x86-64 Linux. "
    "This compiler or platform does not provide it.")
endif()
