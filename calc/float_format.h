#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace tpm {

// The general form with precision 15, under DecimalSeparator: the fewest
// digits that show the value rounded to 15 significant digits, in plain
// notation while the rounded magnitude lies in [0.0001, 1E15), else
// scientific. Examples with ",":
//   FloatToStr(3300.25)            -> "3300,25"
//   FloatToStr(-0.0)               -> "0"
//   FloatToStr(2.0L / 3)           -> "0,666666666666667"
//   FloatToStr(0.00009)            -> "9E-5"
//   FloatToStr(999999999999999.5)  -> "1E15"
//   FloatToStr(-1.5E-10)           -> "-1,5E-10"
std::string FloatToStr(Extended value);

// The fixed form of a template "%w.pf" (w the minimum width, p the number of
// decimals; the program uses "%4.4f", "%4.0f" and "%7.0f") with one value,
// under DecimalSeparator: exactly p decimals, halves rounded away from zero
// on the 18 significant digits, no sign on a value that rounds to zero, filled
// on the left with spaces to w characters and never cut. Magnitudes of 1E18
// and more take the general form with precision 18. Examples with ",":
//   Format("%4.4f", 0.875)  -> "0,8750"     Format("%4.0f", -2.5)  -> "  -3"
//   Format("%4.4f", -0.4)   -> "-0,4000"    Format("%4.0f", -0.4)  -> "   0"
//   Format("%7.0f", 1262.5) -> "   1263"    Format("%7.0f", 1E20)  -> "   1E20"
// A template of any other shape throws std::invalid_argument.
std::string Format(std::string_view fixedTemplate, Extended value);

}  // namespace tpm
