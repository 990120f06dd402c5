#pragma once

// The four worked examples of the calculator (calc/testing/worked_examples.tsv,
// shared with the web page's tests), typed with "," as the decimal separator,
// and what each gives: the tests of every front-end compare with these.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/indicator.h"
#include "calc/input_field.h"

namespace tpm::test {

using EntryTexts = std::array<std::string_view, EnumCount<InputField>>;  // in field order, Tpcs to CV
using ResultTexts = std::array<std::string_view, EnumCount<Indicator>>;  // in display order

struct WorkedExample {
  std::string_view name;
  EntryTexts entries;
  ResultTexts results;  // all empty for a refused example
};

// The examples in the file's order, read once. Its columns are "name", the
// inputs' symbols in field order and the indicators' names in display order;
// a file that does not match them throws std::runtime_error.
const std::vector<WorkedExample>& WorkedExamples();

// The example of that name; an unknown name throws std::out_of_range.
const WorkedExample& Example(std::string_view name);

inline const WorkedExample& kExampleA = Example("A");
inline const WorkedExample& kExampleB = Example("B");
inline const WorkedExample& kExampleC = Example("C");
inline const WorkedExample& kExampleD = Example("D");  // refused: Torg + Tosob take the whole shift

// The examples that give results (all but the refused ones).
std::vector<WorkedExample> ComputedExamples();
inline const std::vector<WorkedExample> kComputedExamples = ComputedExamples();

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
