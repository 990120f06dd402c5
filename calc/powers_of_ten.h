#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "big_unsigned.h"
#include "extended.h"

namespace tpm {

// 10^k, k >= 0, rounded once to nearest, ties to even, into the extended
// format, made exactly from 10^k = 5^k × 2^k: the top 64 bits of 5^k are the
// significand, the bits below decide the rounding. Exact up to 10^27, since
// 5^27 < 2^64. Beyond 10^4932 the result is not finite: not for k > 4932.
constexpr ExtendedBits PowerOfTenBits(int k) {
  const BigUnsigned five = BigUnsigned::PowerOfFive(k);
  const int length = five.BitLength();
  int exponent = 16383 + k + length - 1;
  if (length <= 64) return {false, static_cast<std::uint16_t>(exponent), five.BitsFrom(0) << (64 - length)};
  const int cut = length - 64;
  std::uint64_t significand = five.BitsFrom(cut);
  const bool roundUp = five.Bit(cut - 1) && (five.AnyBitBelow(cut - 1) || (significand & 1) != 0);
  if (roundUp && ++significand == 0) {
    significand = std::uint64_t{1} << 63;
    ++exponent;
  }
  return {false, static_cast<std::uint16_t>(exponent), significand};
}

// 10^(step × i) for i = 0 to N - 1, made while compiling.
template <std::size_t N>
constexpr std::array<Extended, N> PowersOfTen(int step) {
  std::array<Extended, N> powers{};
  for (std::size_t i = 0; i < N; ++i) powers[i] = FromBits(PowerOfTenBits(step * static_cast<int>(i)));
  return powers;
}

}  // namespace tpm
