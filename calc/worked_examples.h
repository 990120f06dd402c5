#pragma once

// The four worked examples of the calculator, typed with "," as the decimal
// separator, and what each gives: the tests of every front-end compare with
// these.

#include <array>
#include <string>
#include <string_view>

#include "indicator.h"
#include "input_field.h"

namespace tpm::test {

using EntryTexts = std::array<std::string_view, EnumCount<InputField>>;  // in field order, Tpcs to CV
using ResultTexts = std::array<std::string_view, EnumCount<Indicator>>;  // in display order

struct WorkedExample {
  std::string_view name;
  EntryTexts entries;
  ResultTexts results;  // all empty for a refused example
};

//                                   Tpcs     Torg    Tosob     Tpu     Tup    Tps    Ttp    Wjm     Qh       Zchyb  Znab  CV
inline constexpr WorkedExample kExampleA{"A", {"28800", "1800", "1800",   "1200", "900", "600", "300", "0,5",  "10000", "150", "50", "12,5"},
    {"25200", "22200", "0,4505", "9800", " 122500", "0,8750", "0,8810", "0,9009", "0,9800", "0,6806", "0,7778"}};
inline constexpr WorkedExample kExampleB{"B", {"3600",  "0",    "299,75", "0",    "120", "60",  "0",   "0,25", "500",   "12",  "8",  "3"},
    {"3300,25", "3120,25", "0,1602", " 480", "   1440", "0,9167", "0,9455", "0,6410", "0,9600", "0,5333", "0,5818"}};
inline constexpr WorkedExample kExampleC{"C", {"1000",  "100",  "100",    "50",   "50",  "0",   "0",   "1",    "50",    "40",  "30", "2,5"},
    {"800", "700", "0,0714", " -20", "    -50", "0,8000", "0,8750", "0,0714", "-0,4000", "-0,0200", "-0,0250"}};
// Refused: Torg + Tosob take the whole shift.
inline constexpr WorkedExample kExampleD{"D", {"3600",  "2000", "1600",   "0",    "0",   "0",   "0",   "1",    "10",    "0",   "0",  "1"},
    {}};

inline constexpr std::array<WorkedExample, 3> kComputedExamples{kExampleA, kExampleB, kExampleC};

// The texts joined by `delimiter`, as a CSV record without its line end.
template <std::size_t N>
std::string Joined(const std::array<std::string_view, N>& texts, char delimiter = ';') {
  std::string record;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) record += delimiter;
    record += texts[i];
  }
  return record;
}

}  // namespace tpm::test
