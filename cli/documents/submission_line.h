#pragma once

#include <string>
#include <string_view>

#include "calc/enum_array.h"
#include "calc/indicator.h"

namespace tpm::cli {

// The line a student copies into a Moodle assignment: the variant code and
// the eleven results as typed, in Indicator order, each trimmed, joined by
// "; ". Every result must be given: an empty place would not be read back
// as one (the pages ask for all eleven first).
//   SubmissionLine("1MA-5PW-E05", {"39180", " 29580", "0,2804", ...})
//     -> "1MA-5PW-E05; 39180; 29580; 0,2804; ..."
std::string SubmissionLine(std::string_view code, const EnumArray<Indicator, std::string_view>& results);

}  // namespace tpm::cli
