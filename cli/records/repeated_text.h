#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tpm::cli {

// How many characters of an entry text an error message repeats at most.
inline constexpr std::size_t kRepeatedCharacters = 200;

// An error message fit to be written out: valid UTF-8, each malformed byte
// shown as U+FFFD, and the text it quotes between its first and last
// apostrophe cut after kRepeatedCharacters characters, marked by "…".
//   "'<250 digits>' is not a valid floating point value"
//     -> "'<200 digits>…' is not a valid floating point value"
std::string RepeatableMessage(std::string_view message);

// A text from the input as valid UTF-8, each malformed byte shown as U+FFFD.
std::string ValidUtf8Text(std::string_view text);

}  // namespace tpm::cli
