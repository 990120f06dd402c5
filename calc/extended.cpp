#include "extended.h"

#include <cfenv>
#include <cmath>
#if !TPM_SOFT_EXTENDED
#include <fpu_control.h>
#endif

#include "exceptions.h"

namespace tpm {

void EstablishFloatingPointSettings() {
#if !TPM_SOFT_EXTENDED
  // x87 control word: all faults masked (we test for them ourselves),
  // precision control 11 = 64-bit significand, rounding control 00 = nearest.
  constexpr fpu_control_t kAllFaultsMasked =
      _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
  constexpr fpu_control_t kPrecisionAndRounding = _FPU_EXTENDED | _FPU_RC_ZERO;  // both 2-bit fields
  fpu_control_t word = 0;
  _FPU_GETCW(word);
  word = static_cast<fpu_control_t>((word & ~kPrecisionAndRounding) | _FPU_EXTENDED |
                                    _FPU_RC_NEAREST | kAllFaultsMasked);
  _FPU_SETCW(word);
#endif
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

namespace {

// The faults of one operation on operands a and b with result r, in the order
// a trapping unit reports them. Only a finite result of finite operands is
// free of faults, so the common path costs one test.
CheckedExtended Checked(Extended a, Extended b, Extended r) {
  if (IsFinite(r)) return CheckedExtended(r);
  if (IsNaN(r) && !IsNaN(a) && !IsNaN(b)) throw EInvalidOp();
  if (IsInf(r) && IsFinite(a) && IsFinite(b)) throw EOverflow();
  return CheckedExtended(r);
}

}  // namespace

CheckedExtended operator+(CheckedExtended a, CheckedExtended b) {
  return Checked(a.value_, b.value_, a.value_ + b.value_);
}

CheckedExtended operator-(CheckedExtended a, CheckedExtended b) {
  return Checked(a.value_, b.value_, a.value_ - b.value_);
}

CheckedExtended operator*(CheckedExtended a, CheckedExtended b) {
  return Checked(a.value_, b.value_, a.value_ * b.value_);
}

CheckedExtended operator/(CheckedExtended a, CheckedExtended b) {
  // x / 0 for a finite non-zero x is the division fault; 0 / 0 is invalid.
  if (b.value_ == 0 && a.value_ != 0 && IsFinite(a.value_)) throw EZeroDivide();
  return Checked(a.value_, b.value_, a.value_ / b.value_);
}

double NarrowToDouble(Extended value) {
  const double narrowed = ToDouble(value);
  if (std::isinf(narrowed) && IsFinite(value)) throw EOverflow();
  return narrowed;
}

}  // namespace tpm
