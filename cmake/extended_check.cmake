# The core computes in the 80-bit x87 extended format: as `long double` where
# the compiler gives that format (x86), else in SoftExtended, integer
# arithmetic bit for bit the same. TPM_SOFT_EXTENDED=ON chooses SoftExtended
# on x86 too.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
static_assert(std::numeric_limits<long double>::max_exponent == 16384);
int main() { return 0; }
" TPM_HAS_X87_EXTENDED)
option(TPM_SOFT_EXTENDED "Compute in SoftExtended instead of the x87 unit's long double" OFF)
if(NOT TPM_HAS_X87_EXTENDED AND NOT TPM_SOFT_EXTENDED)
  message(STATUS "long double is not the x87 extended format here: the core computes in SoftExtended")
  set(TPM_SOFT_EXTENDED ON CACHE BOOL "Compute in SoftExtended instead of the x87 unit's long double" FORCE)
endif()
