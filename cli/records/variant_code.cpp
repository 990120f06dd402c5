/*
 * Converts a Variant to a nine-character code and back. CodeText packs seed and refusal into one
 * number, writes it in base 32 behind the version and appends CheckValue; ParseCode collects the
 * typed values, verifies the check value and unpacks them.
 */
#include "records/variant_code.h"

namespace tpm::cli {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;
constexpr int kPayloadCharacters = 7;
constexpr int kCodeCharacters = 1 + kPayloadCharacters + 1;

// The value of a typed character, or -1.
int ValueOf(char c) {
  // Folding case first lets the next two lines catch o, i and l too.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The Luhn mod 32 check value of `values`.
int CheckValue(const int* values, int count) {
  int factor = 2;
  int sum = 0;
  for (int i = count - 1; i >= 0; --i) {
    const int addend = factor * values[i];
    // Adds the two base 32 digits of the product: 2 * 20 = 40 counts as 1 + 8 = 9.
    sum += addend / kBase + addend % kBase;
    factor = factor == 2 ? 1 : 2;
  }
  return (kBase - sum % kBase) % kBase;
}

}  // namespace

std::string CodeText(const Variant& variant) {
  int values[kCodeCharacters];
  values[0] = variant.version;
  // Seed 5 with refusal 2 gives 42, digits 1 and 10, hence "100-000-1AA" for version 1.
  std::uint64_t payload = (std::uint64_t{variant.seed} << 3) | static_cast<std::uint64_t>(variant.refusal);
  for (int i = kPayloadCharacters; i >= 1; --i) {
    values[i] = static_cast<int>(payload % kBase);
    payload /= kBase;
  }
  values[kCodeCharacters - 1] = CheckValue(values, kCodeCharacters - 1);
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
    // A tenth character is refused before it could be written past the array.
    if (value < 0 || count == kCodeCharacters) return std::nullopt;
    values[count++] = value;
  }
  if (count != kCodeCharacters || CheckValue(values, kCodeCharacters - 1) != values[kCodeCharacters - 1]) {
    return std::nullopt;
  }
  // All zeros would pass the check, but versions start at 1.
  if (values[0] == 0) return std::nullopt;
  std::uint64_t payload = 0;
  for (int i = 1; i <= kPayloadCharacters; ++i) payload = payload * kBase + static_cast<std::uint64_t>(values[i]);
  return Variant{values[0], static_cast<std::uint32_t>(payload >> 3), static_cast<int>(payload & 7)};
}

}  // namespace tpm::cli
