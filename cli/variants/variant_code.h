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
// The refusal field has three bits; values above the last refusal a
// generated shift can have (kMaxGeneratedRefusals) mean nothing.
inline constexpr int kMaxCodeRefusal = 4;

// A variant's code: nine characters of the alphabet 0-9 and A-Z without
// I, L, O and U, in three groups of three: the version, the seed and the
// refusal in seven characters, and a check character.
//  - Version 2 on: the second character is 2 + 4 × refusal + the seed's top
//    two bits (never 0 or 1), the next six the seed's other 30 bits, and the
//    check (a weighted sum in GF(32)) catches any one character mistyped
//    and any two neighbours swapped.
//  - Version 1, as codes were printed before: the seed and the refusal as
//    one 35-bit number, the refusal its low three bits, and a Luhn mod 32
//    check, which misses a swap of 0 and Z; such codes are read as printed.
//   CodeText({1, 0, 0}) -> "100-000-00Z"
// `variant.version` must lie in [1, kMaxCodeVersion], `refusal` in
// [0, kMaxCodeRefusal].
std::string CodeText(const Variant& variant);

// The variant a typed code stands for: case, spaces and hyphens aside, and
// O read as 0, I and L as 1, as people mistype them. None when the text has
// not nine such characters, its check character does not match, or its
// refusal field is above kMaxCodeRefusal.
//   ParseCode("100 000 00z") -> Variant{1, 0, 0};  ParseCode("100-000-00Y") -> none
std::optional<Variant> ParseCode(std::string_view text);

}  // namespace tpm::cli
