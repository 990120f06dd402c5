#pragma once

#include "calc/extended.h"

namespace tpm::test {

// Bit-for-bit equality of the 80 significant bits of two extended values, so
// that -0 differs from 0 and no rounding slip hides behind a tolerance.
inline bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

}  // namespace tpm::test
