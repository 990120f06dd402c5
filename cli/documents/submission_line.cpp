/*
 * Appends each result to a copy of the code, cutting spaces through views.
 */
#include "documents/submission_line.h"

namespace tpm::cli {

std::string SubmissionLine(std::string_view code, const EnumArray<Indicator, std::string_view>& results) {
  std::string line(code);
  for (std::string_view result : results) {
    const std::size_t first = result.find_first_not_of(' ');
    // An all-space result has no first character, and substr(npos) would throw; " 29580" gives 5 -
    // 1 + 1 = 5 characters.
    result = first == std::string_view::npos ? std::string_view() : result.substr(first, result.find_last_not_of(' ') - first + 1);
    line += "; ";
    line += result;
  }
  return line;
}

}  // namespace tpm::cli
