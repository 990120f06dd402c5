#pragma once

#include <string>
#include <variant>

#include "extended.h"

namespace tpm {

// The general form with precision 15: the fewest digits that show the value
// rounded to 15 significant digits, in plain notation while the rounded
// magnitude lies in [0.0001, 1E15), else scientific. Examples with ",":
//   FloatToStr(3300.25)            -> "3300,25"
//   FloatToStr(-0.0)               -> "0"
//   FloatToStr(2.0L / 3)           -> "0,666666666666667"
//   FloatToStr(0.00009)            -> "9E-5"
//   FloatToStr(999999999999999.5)  -> "1E15"
//   FloatToStr(-1.5E-10)           -> "-1,5E-10"
std::string FloatToStr(Extended value, char32_t separator);

// A fixed form "%w.pf": w the minimum width, p the number of decimals.
struct FixedForm {
  int width = 0;
  int decimals = 0;
};

// The three fixed forms the indicators are shown in.
inline constexpr FixedForm kFixed4_4{4, 4};  // "%4.4f": ratios
inline constexpr FixedForm kFixed4_0{4, 0};  // "%4.0f": pieces
inline constexpr FixedForm kFixed7_0{7, 0};  // "%7.0f": money

// The fixed form of one value: exactly p decimals, halves rounded away from
// zero on the 18 significant digits, no sign on a value that rounds to zero,
// filled on the left with spaces to w characters and never cut. Magnitudes of
// 1E18 and more take the general form with precision 18. Examples with ",":
//   Format(kFixed4_4, 0.875)  -> "0,8750"     Format(kFixed4_0, -2.5)  -> "  -3"
//   Format(kFixed4_4, -0.4)   -> "-0,4000"    Format(kFixed4_0, -0.4)  -> "   0"
//   Format(kFixed7_0, 1262.5) -> "   1263"    Format(kFixed7_0, 1E20)  -> "   1E20"
std::string Format(FixedForm form, Extended value, char32_t separator);

// How an indicator is shown: the general form or one fixed form.
struct GeneralForm {};
using DisplayForm = std::variant<GeneralForm, FixedForm>;

std::string Display(DisplayForm form, Extended value, char32_t separator);

}  // namespace tpm
