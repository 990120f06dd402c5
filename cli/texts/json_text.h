#pragma once

#include <string>
#include <string_view>

namespace tpm::cli {

// A UTF-8 text as a JSON string: the quote, the backslash and the control
// characters escaped, every other byte as it stands.
//   JsonString("Tpcs")       -> "\"Tpcs\""
//   JsonString("a\"b\\c\n")  -> "\"a\\\"b\\\\c\\u000a\""
std::string JsonString(std::string_view text);

}  // namespace tpm::cli
