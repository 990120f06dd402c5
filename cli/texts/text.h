#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/language.h"

namespace tpm::cli {

// A message of tpm-calc in its two languages, written side by side where the
// message is made. {1} to {9} stand for the values given with it, so that
// each language puts them where its word order wants them:
//   {"cannot open {1}: {2}", "nelze otevřít {1}: {2}"}
struct Text {
  std::string_view english;
  std::string_view czech;
};

// The text in the message language as it is, placeholders and all; takes no memory.
std::string_view Pick(Text text);

// The text in `language` with {N} replaced by the Nth of `values`:
//   Say(Language::Czech, {"line {1} of {2}", "{2}, řádek {1}"}, {"7", "a.csv"}) -> "a.csv, řádek 7"
std::string Say(Language language, Text text, std::initializer_list<std::string_view> values = {});

// The same in the message language (MessageLanguage()).
std::string Say(Text text, std::initializer_list<std::string_view> values = {});

// A noun, or a phrase led by one, in each form a count asks for: English for
// 1 and for any other count; Czech for 1, for 2 to 4, and for any other count
// (0, 5 and more, also 21 and 22).
//   {"empty row", "empty rows", "prázdný řádek", "prázdné řádky", "prázdných řádků"}
struct Counted {
  std::string_view one;
  std::string_view other;
  std::string_view czechOne;
  std::string_view czechFew;
  std::string_view czechMany;
};

// The count and the form that goes with it: "1 řádek", "3 řádky", "5 řádků".
std::string Count(Language language, long count, Counted noun);

// The same in the message language.
std::string Count(long count, Counted noun);

}  // namespace tpm::cli
