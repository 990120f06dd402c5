#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tpm {

// A non-negative integer of up to 12288 bits, enough for the exact
// conversions between the extended format and decimal: the largest value
// there, m × 5^4968 for the 18 digits of the smallest subnormal (m < 2^64),
// has about 11600 bits. Only what those conversions need: products by a
// small number or a power of two, comparison, subtraction, and bit access.
// constexpr throughout, so that tables of powers are made while compiling.
class BigUnsigned {
 public:
  static constexpr std::size_t kLimbs = 192;

  constexpr BigUnsigned() = default;
  constexpr explicit BigUnsigned(std::uint64_t value) {
    limbs_[0] = value;
    size_ = value != 0 ? 1 : 0;
  }

  static constexpr BigUnsigned PowerOfFive(int exponent) {
    BigUnsigned power(1);
    power.MultiplyByPowerOfFive(exponent);
    return power;
  }

  constexpr bool IsZero() const { return size_ == 0; }

  // The number of bits up to the leading one; 0 for zero.
  constexpr int BitLength() const {
    if (size_ == 0) return 0;
    return static_cast<int>(64 * size_) - std::countl_zero(limbs_[size_ - 1]);
  }

  constexpr bool Bit(int position) const {
    const auto limb = static_cast<std::size_t>(position / 64);
    return limb < size_ && ((limbs_[limb] >> (position % 64)) & 1) != 0;
  }

  // Whether any bit below `position` is one.
  constexpr bool AnyBitBelow(int position) const {
    const auto whole = static_cast<std::size_t>(position / 64);
    for (std::size_t i = 0; i < whole && i < size_; ++i) {
      if (limbs_[i] != 0) return true;
    }
    const int part = position % 64;
    return part != 0 && whole < size_ && (limbs_[whole] << (64 - part)) != 0;
  }

  // The 64 bits from `position` up (bits beyond the number are zero).
  constexpr std::uint64_t BitsFrom(int position) const {
    const auto limb = static_cast<std::size_t>(position / 64);
    const int part = position % 64;
    const std::uint64_t low = limb < size_ ? limbs_[limb] >> part : 0;
    const std::uint64_t high = part != 0 && limb + 1 < size_ ? limbs_[limb + 1] << (64 - part) : 0;
    return low | high;
  }

  constexpr void MultiplyBy(std::uint64_t factor) {
    __extension__ using UInt128 = unsigned __int128;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const UInt128 product = UInt128{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint64_t>(product);
      carry = static_cast<std::uint64_t>(product >> 64);
    }
    if (carry != 0) limbs_[size_++] = carry;
    if (factor == 0) size_ = 0;
  }

  constexpr void MultiplyByPowerOfFive(int exponent) {
    constexpr std::uint64_t kFiveTo27 = 7'450'580'596'923'828'125ULL;  // the largest below 2^64
    for (; exponent >= 27; exponent -= 27) MultiplyBy(kFiveTo27);
    std::uint64_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    MultiplyBy(rest);
  }

  constexpr void ShiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const auto limbs = static_cast<std::size_t>(bits / 64);
    const int part = bits % 64;
    std::size_t size = size_ + limbs + 1;
    for (std::size_t i = size; i-- > limbs;) {
      const std::size_t from = i - limbs;
      const std::uint64_t high = from < size_ ? limbs_[from] << part : 0;
      const std::uint64_t low = part != 0 && from >= 1 && from - 1 < size_ ? limbs_[from - 1] >> (64 - part) : 0;
      limbs_[i] = high | low;
    }
    for (std::size_t i = 0; i < limbs; ++i) limbs_[i] = 0;
    while (size > 0 && limbs_[size - 1] == 0) --size;
    size_ = size;
  }

  friend constexpr int Compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (std::size_t i = a.size_; i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // this − other, where other is not larger.
  constexpr void Subtract(const BigUnsigned& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t subtrahend = i < other.size_ ? other.limbs_[i] : 0;
      const std::uint64_t difference = limbs_[i] - subtrahend - borrow;
      borrow = (limbs_[i] < subtrahend || (limbs_[i] == subtrahend && borrow != 0)) ? 1 : 0;
      limbs_[i] = difference;
    }
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

 private:
  std::array<std::uint64_t, kLimbs> limbs_{};
  std::size_t size_ = 0;  // limbs in use; the top one is not zero
};

}  // namespace tpm
