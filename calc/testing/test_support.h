#pragma once

#include <string>

#include "calc/decimal_separator.h"
#include "calc/extended.h"

namespace tpm::test {

// Sets DecimalSeparator for one test and puts the old one back.
class SeparatorScope {
 public:
  explicit SeparatorScope(char32_t separator) : previous_(DecimalSeparator) {
    DecimalSeparator = separator;
  }
  ~SeparatorScope() { DecimalSeparator = previous_; }
  SeparatorScope(const SeparatorScope&) = delete;
  SeparatorScope& operator=(const SeparatorScope&) = delete;

 private:
  char32_t previous_;
};

// Bit-for-bit equality of the 80 significant bits of two extended values, so
// that -0 differs from 0 and no rounding slip hides behind a tolerance.
inline bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

}  // namespace tpm::test
