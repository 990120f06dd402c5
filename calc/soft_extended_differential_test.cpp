// SoftExtended against the x87 unit on millions of operands drawn to hit the
// hard places. TPM_DIFFERENTIAL_OPERATIONS sets how many (default 3 million),
// TPM_DIFFERENTIAL_SEED the seed (default fixed).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "testing/x87_reference.h"

namespace tpm::x87 {
namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

// Operands for the hard places: the ends of the range, subnormals, zeros,
// infinities and NaNs, significands with long runs of ones or zeros (ties at
// the 64th bit, carries into a new binade), and partners whose exponent lies
// close to the first one's, 60 to 70 below it, or where a product or a
// quotient lands near the overflow or the subnormal threshold.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  ExtendedBits First() { return Draw(RandomExponent()); }

  ExtendedBits Partner(Operation operation, ExtendedBits first) {
    const int e = first.biasedExponent;
    int exponent = RandomExponent();
    switch (Below(6)) {
      case 0: exponent = e; break;
      case 1: exponent = e + Signed(3); break;
      case 2: exponent = e - 60 - Below(12); break;
      case 3:  // product or quotient near the top or the bottom of the range
        if (operation == Operation::Multiply) {
          exponent = (Below(2) == 0 ? 0x7FFE + 16383 : 16383 - 63) - e + Signed(70);
        } else if (operation == Operation::Divide) {
          exponent = e + (Below(2) == 0 ? 16383 - 0x7FFE : 16383 + 63) + Signed(70);
        }
        break;
      default: break;
    }
    ExtendedBits partner = Draw(exponent);
    // A power of two moves the first operand's bits unchanged across the
    // thresholds, so that its ties meet the rounding there.
    if (Below(4) == 0) partner.significand = partner.biasedExponent == 0 ? partner.significand : std::uint64_t{1} << 63;
    if (Below(8) == 0) {  // cancellation: the same magnitude or its neighbour
      partner = first;
      partner.significand += static_cast<std::uint64_t>(Signed(2));
    }
    if (Below(2) == 0) partner.negative = !first.negative;
    return partner;
  }

  std::uint64_t Bits64() { return random_(); }

  // A product or quotient by a power of two that lands s bits below the
  // normal range, where the first operand has a tie at the bit rounding
  // then looks at, with or without a remainder under it.
  std::pair<ExtendedBits, ExtendedBits> TieBelowTheNormalRange(Operation operation) {
    const int s = 1 + Below(64);
    ExtendedBits first;
    first.negative = Below(2) == 0;
    first.biasedExponent = static_cast<std::uint16_t>(1 + Below(16383 - s));
    const std::uint64_t tie = std::uint64_t{1} << (s - 1);
    const std::uint64_t above = s == 64 ? 0 : random_() & (~std::uint64_t{0} << s);
    const std::uint64_t below = Below(2) == 0 ? random_() & (tie - 1) : 0;
    first.significand = (std::uint64_t{1} << 63) | above | tie | below;
    // The result's biased exponent is to be 1 - s: first × 2^k or first / 2^-k.
    const int k = 1 - s - first.biasedExponent;
    const int partnerExponent = 16383 + (operation == Operation::Multiply ? k : -k);
    return {first, ExtendedBits{Below(2) == 0, static_cast<std::uint16_t>(partnerExponent), std::uint64_t{1} << 63}};
  }

  // Values around the ends of the double range, for narrowing.
  ExtendedBits NearDoubleLimits() {
    constexpr int kDoubleMax = 16383 + 1023;        // biased exponent of the largest doubles
    constexpr int kDoubleSubnormal = 16383 - 1022;  // below here doubles are subnormal
    return Draw(Below(2) == 0 ? kDoubleMax + Signed(2) : kDoubleSubnormal - Below(56));
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  int Signed(int n) { return Below(2 * n + 1) - n; }

  int RandomExponent() {
    switch (Below(5)) {
      case 0: return Below(70);                  // subnormals and the smallest normals
      case 1: return 0x7FFE - Below(70);         // the largest finite values
      case 2: return 16383 + Signed(70);         // around 1
      default: return Below(0x8000);             // anywhere, specials included
    }
  }

  std::uint64_t Significand() {
    std::uint64_t bits = random_();
    switch (Below(7)) {
      case 0: bits = ~std::uint64_t{0} << Below(64); break;         // ones then zeros
      case 1: bits = (std::uint64_t{1} << 63) | (std::uint64_t{1} << Below(64)); break;
      case 2: bits = ~std::uint64_t{0} >> Below(64); break;          // zeros then ones
      case 3: bits &= ~std::uint64_t{0} << Below(64); break;         // short significand
      case 4: {  // a tie at some bit, with or without a remainder below it
        const int tie = 1 + Below(62);
        bits = (std::uint64_t{1} << 63) | (std::uint64_t{1} << tie) | (Below(2) == 0 ? std::uint64_t{1} << Below(tie) : 0);
        break;
      }
      default: break;
    }
    return bits;
  }

  ExtendedBits Draw(int exponent) {
    ExtendedBits bits;
    bits.negative = Below(2) == 0;
    bits.biasedExponent = static_cast<std::uint16_t>(std::clamp(exponent, 0, 0x7FFF));
    bits.significand = Significand();
    if (bits.biasedExponent == 0x7FFF && Below(2) == 0) bits.significand = std::uint64_t{1} << 63;  // infinity
    if (Below(40) == 0) bits = {bits.negative, 0, 0};                                     // zero
    if (bits.biasedExponent == 0 && Below(4) == 0) bits.significand >>= Below(64);  // deep subnormal
    return Canonical(bits);
  }

  std::mt19937_64 random_;
};

TEST(SoftExtendedDifferential, AgreesWithTheX87UnitBitForBit) {
  const std::uint64_t operations = FromEnvironment("TPM_DIFFERENTIAL_OPERATIONS", 3'000'000);
  OperandSource source(FromEnvironment("TPM_DIFFERENTIAL_SEED", 20261215));
  const auto start = std::chrono::steady_clock::now();
  int failures = 0;
  constexpr auto kOperations = static_cast<std::uint64_t>(Operation::Count);
  for (std::uint64_t i = 0; i < operations && failures < 20; ++i) {
    const auto operation = static_cast<Operation>(i % kOperations);
    ExtendedBits a = operation == Operation::ToDouble && i % 2 == 0 ? source.NearDoubleLimits() : source.First();
    ExtendedBits b = source.Partner(operation, a);
    if ((operation == Operation::Multiply || operation == Operation::Divide) && i % 64 < 16) {
      std::tie(a, b) = source.TieBelowTheNormalRange(operation);
    }
    if (operation == Operation::FromDouble || operation == Operation::FromInteger) {
      b.significand = source.Bits64();  // the raw bits of a double or an integer
      std::swap(a, b);
    }
    if (const std::optional<std::string> difference = Disagreement(operation, a, b)) {
      ADD_FAILURE() << *difference;
      ++failures;
    }
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%llu operations compared in %.2f s\n", static_cast<unsigned long long>(operations),
              seconds.count());
}

}  // namespace
}  // namespace tpm::x87
