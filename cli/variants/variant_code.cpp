#include "variants/variant_code.h"

namespace tpm::cli {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;
constexpr int kPayloadCharacters = 7;
constexpr int kCodeCharacters = 1 + kPayloadCharacters + 1;
constexpr int kCheckAt = kCodeCharacters - 1;

// The second character of a code of version 2 or later holds the refusal
// and the seed's top two bits as 2 + 4 × refusal + bits: 2 to 21, never the
// 0 or 1 that would make a swap of the first two characters read as no
// version or as version 1, whose check is another.
constexpr int kFirstSecondValue = 2;
constexpr int kSeedBitsBesideRefusal = 2;

// The value of a typed character, or -1.
int ValueOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The Luhn mod 32 check value of `values`, as codes of version 1 carry it.
// It misses a swap of 0 and Z (2 × 31 folds to 31), so later versions use
// CheckValue.
int LuhnCheckValue(const int* values, int count) {
  int factor = 2;
  int sum = 0;
  for (int i = count - 1; i >= 0; --i) {
    const int addend = factor * values[i];
    sum += addend / kBase + addend % kBase;
    factor = factor == 2 ? 1 : 2;
  }
  return (kBase - sum % kBase) % kBase;
}

// The characters' values as elements of GF(32), multiplied by x modulo the
// primitive polynomial x^5 + x^2 + 1.
int TimesX(int value) {
  value <<= 1;
  return value & kBase ? value ^ 0b100101 : value;
}

// The check value of versions 2 and later: the one that makes the sum of
// value(i) × x^(8-i) over the nine characters zero in GF(32). The weights
// x^8 ... x^0 are distinct and not zero (x has order 31), so one character
// changed alters the sum by weight × difference, and two neighbours a, b
// swapped by x^k × (x + 1) × (a + b): neither is zero unless a = b.
int CheckValue(const int* values, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum = TimesX(sum) ^ values[i];
  return TimesX(sum);
}

// Version 1: the seed and the refusal as one 35-bit number in seven
// characters, the refusal its low three bits, and the Luhn check.
void PutVersion1(const Variant& variant, int* values) {
  std::uint64_t payload = (std::uint64_t{variant.seed} << 3) | static_cast<std::uint64_t>(variant.refusal);
  for (int i = kPayloadCharacters; i >= 1; --i) {
    values[i] = static_cast<int>(payload % kBase);
    payload /= kBase;
  }
  values[kCheckAt] = LuhnCheckValue(values, kCheckAt);
}

std::optional<Variant> ReadVersion1(const int* values) {
  if (LuhnCheckValue(values, kCheckAt) != values[kCheckAt]) return std::nullopt;
  std::uint64_t payload = 0;
  for (int i = 1; i <= kPayloadCharacters; ++i) payload = payload * kBase + static_cast<std::uint64_t>(values[i]);
  return Variant{1, static_cast<std::uint32_t>(payload >> 3), static_cast<int>(payload & 7)};
}

// Later versions: the second character as above, the seed's other 30 bits
// in the six after it, and the GF(32) check.
void PutLater(const Variant& variant, int* values) {
  constexpr int kLowBits = 32 - kSeedBitsBesideRefusal;
  values[1] = kFirstSecondValue + (variant.refusal << kSeedBitsBesideRefusal) + static_cast<int>(variant.seed >> kLowBits);
  std::uint32_t low = variant.seed & ((std::uint32_t{1} << kLowBits) - 1);
  for (int i = kPayloadCharacters; i >= 2; --i) {
    values[i] = static_cast<int>(low % kBase);
    low /= kBase;
  }
  values[kCheckAt] = CheckValue(values, kCheckAt);
}

std::optional<Variant> ReadLater(const int* values) {
  if (CheckValue(values, kCheckAt) != values[kCheckAt]) return std::nullopt;
  const int second = values[1] - kFirstSecondValue;
  if (second < 0) return std::nullopt;
  const int refusal = second >> kSeedBitsBesideRefusal;
  std::uint32_t seed = static_cast<std::uint32_t>(second & ((1 << kSeedBitsBesideRefusal) - 1));
  for (int i = 2; i <= kPayloadCharacters; ++i) seed = seed * kBase + static_cast<std::uint32_t>(values[i]);
  return Variant{values[0], seed, refusal};
}

}  // namespace

std::string CodeText(const Variant& variant) {
  int values[kCodeCharacters];
  values[0] = variant.version;
  if (variant.version == 1) {
    PutVersion1(variant, values);
  } else {
    PutLater(variant, values);
  }
  std::string text;
  for (int i = 0; i < kCodeCharacters; ++i) {
    if (i > 0 && i % 3 == 0) text += '-';
    text += kAlphabet[static_cast<std::size_t>(values[i])];
  }
  return text;
}

std::optional<Variant> ParseCode(std::string_view text) {
  int values[kCodeCharacters];
  int count = 0;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    const int value = ValueOf(c);
    if (value < 0 || count == kCodeCharacters) return std::nullopt;
    values[count++] = value;
  }
  if (count != kCodeCharacters || values[0] == 0) return std::nullopt;
  const std::optional<Variant> variant = values[0] == 1 ? ReadVersion1(values) : ReadLater(values);
  // A refusal field that no refusal has is a typo that the check missed.
  if (!variant || variant->refusal > kMaxCodeRefusal) return std::nullopt;
  return variant;
}

}  // namespace tpm::cli
