#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tpm::test {

// A record's fields, split on every ";": for tests whose records hold no
// quotes, so the reader under test is not needed to look at them.
inline std::vector<std::string> SplitOnSemicolons(std::string_view record) {
  std::vector<std::string> fields(1);
  for (char c : record) {
    if (c == ';') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace tpm::test
