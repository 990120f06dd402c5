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

// One row of a table indexed by an enumeration: the enumerator it is for, so
// that a row in the wrong place shows, and its value.
template <class E, class T>
struct EnumRow {
  E key;
  T value;
};

// A table with one row per enumerator, in declared order. A missing, extra or
// misplaced row stops the build:
//   constexpr auto kNames = MakeEnumTable<Colour, std::string_view>({
//       {Colour::Red, "red"}, {Colour::Teal, "teal"}});
template <class E, class T, std::size_t N>
consteval EnumArray<E, T> MakeEnumTable(const EnumRow<E, T> (&rows)[N]) {
  static_assert(N == EnumCount<E>, "the table needs exactly one row per enumerator");
  EnumArray<E, T> table;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].key != static_cast<E>(i)) throw "the table's rows are not in the enumeration's order";
    table[rows[i].key] = rows[i].value;
  }
  return table;
}

// All enumerators of E in their declared order: `for (E e : AllOf<E>())`.
template <class E>
constexpr auto AllOf() {
  std::array<E, EnumCount<E>> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<E>(i);
  return all;
}

}  // namespace tpm
