#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tpm::cli {

// What rebuilds one generated shift: the generator's version, the shift's
// own seed and the refusal it was given (0: none; 1 to 4: the refusal of
// kGeneratedRefusals at that place, counted from 1).
struct Variant {
  int version = 1;
  std::uint32_t seed = 0;
  int refusal = 0;
  friend bool operator==(const Variant&, const Variant&) = default;
};

inline constexpr int kMaxCodeVersion = 31;
inline constexpr int kMaxCodeRefusal = 7;

// A variant's code: nine characters of the alphabet 0-9 and A-Z without
// I, L, O and U, in three groups of three: the version, the seed and the
// refusal in seven characters (35 bits), and a check character (Luhn mod 32)
// that catches any one character mistyped and any two neighbours swapped.
//   CodeText({1, 0, 0}) -> "100-000-00Z"
// `variant.version` must lie in [1, kMaxCodeVersion], `refusal` in
// [0, kMaxCodeRefusal].
std::string CodeText(const Variant& variant);

// The variant a typed code stands for: case, spaces and hyphens aside, and
// O read as 0, I and L as 1, as people mistype them. None when the text has
// not nine such characters, or its check character does not match.
//   ParseCode("100 000 00z") -> Variant{1, 0, 0};  ParseCode("100-000-00Y") -> none
std::optional<Variant> ParseCode(std::string_view text);

}  // namespace tpm::cli
