/*
 * Loads the table of worked examples once and serves it whole, by name, or cut down to the
 * examples with results. Entries and results are stored at the index of their enumerator.
 */
#include "worked_examples.h"

#include <stdexcept>

#include "test_data.h"

namespace tpm::test {
namespace {

std::vector<WorkedExample> ReadExamples(const std::vector<DataRow>& rows) {
  std::vector<WorkedExample> examples;
  for (const DataRow& row : rows) {
    WorkedExample& example = examples.emplace_back();
    example.name = Field(row, "name");
    for (InputField field : AllOf<InputField>()) {
      example.entries[static_cast<std::size_t>(field)] = Field(row, SymbolOf(field));
    }
    for (Indicator indicator : AllOf<Indicator>()) {
      example.results[static_cast<std::size_t>(indicator)] = Field(row, NameOf(indicator));
    }
    // Field has already thrown for a missing column, so a different count, with 1 for the name,
    // means the table has a column too many.
    if (row.size() != 1 + example.entries.size() + example.results.size()) {
      throw std::runtime_error("worked_examples.tsv: a column that is no input or indicator");
    }
  }
  return examples;
}

}  // namespace

const std::vector<WorkedExample>& WorkedExamples() {
  // Both statics are filled on the first call, rows first because examples are built from them.
  static const std::vector<DataRow> rows = ReadDataTable("worked_examples.tsv");
  static const std::vector<WorkedExample> examples = ReadExamples(rows);
  return examples;
}

const WorkedExample& Example(std::string_view name) {
  for (const WorkedExample& example : WorkedExamples()) {
    if (example.name == name) return example;
  }
  throw std::out_of_range("no worked example " + std::string(name));
}

std::vector<WorkedExample> ComputedExamples() {
  std::vector<WorkedExample> computed;
  for (const WorkedExample& example : WorkedExamples()) {
    // Only the first result is looked at: when it is empty, the example is left out.
    if (!example.results.front().empty()) computed.push_back(example);
  }
  return computed;
}

}  // namespace tpm::test
