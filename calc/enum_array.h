#pragma once

#include <array>
#include <cstddef>

namespace tpm {

// A fixed array with one element per enumerator of E, indexed by E itself, so
// that a value of one enumeration cannot index an array of another.
// E must be an enum class whose enumerators run 0, 1, ..., with EnumCount<E>
// specialised to their number.
template <class E>
inline constexpr std::size_t EnumCount = 0;

template <class E, class T>
class EnumArray {
 public:
  static constexpr std::size_t size() { return EnumCount<E>; }

  constexpr T& operator[](E key) { return items_[static_cast<std::size_t>(key)]; }
  constexpr const T& operator[](E key) const { return items_[static_cast<std::size_t>(key)]; }

  constexpr auto begin() { return items_.begin(); }
  constexpr auto end() { return items_.end(); }
  constexpr auto begin() const { return items_.begin(); }
  constexpr auto end() const { return items_.end(); }

  friend constexpr bool operator==(const EnumArray&, const EnumArray&) = default;

 private:
  std::array<T, EnumCount<E>> items_{};
};

// All enumerators of E in their declared order: `for (E e : AllOf<E>())`.
template <class E>
constexpr auto AllOf() {
  std::array<E, EnumCount<E>> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<E>(i);
  return all;
}

}  // namespace tpm
