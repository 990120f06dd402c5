#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tpm::test {

// A record's fields, split on every `delimiter`: for tests whose records hold
// no quotes, so the reader under test is not needed to look at them.
inline std::vector<std::string> SplitOn(std::string_view record, char delimiter) {
  std::vector<std::string> fields(1);
  for (char c : record) {
    if (c == delimiter) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

inline std::vector<std::string> SplitOnSemicolons(std::string_view record) { return SplitOn(record, ';'); }

}  // namespace tpm::test
