#pragma once

// The test data that the core's tests share with the web page's tests
// (node:test, web/test/test-data.mjs): tab-separated tables in calc/testing/.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tpm::test {

// One row of a table: each field under its column's name.
using DataRow = std::map<std::string, std::string, std::less<>>;

// The rows of calc/testing/`name`, in the file's order. Lines starting with
// "#" and empty lines are skipped; the first other line names the columns.
// Fields are separated by one tab and kept as they are, spaces too; in a
// field "\t" stands for a tab, "\uXXXX" for that character (in UTF-8) and
// "\\" for a backslash. A file that cannot be read, or a row with another
// number of fields than the header, throws std::runtime_error.
std::vector<DataRow> ReadDataTable(std::string_view name);

// The field of `column`; a column the table does not have throws
// std::out_of_range.
const std::string& Field(const DataRow& row, std::string_view column);

// A decimal number as the tables write it ("-0", "1.5E-10"), read exactly
// (correctly rounded); anything else throws std::invalid_argument.
double DecimalValue(std::string_view text);

// A value as the tables write it: a decimal number, or a quotient of two
// ("2/3") divided in T, one rounding.
//   TableValue<double>("2/3") == 2.0 / 3
template <class T>
T TableValue(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return T(DecimalValue(text));
  return T(DecimalValue(text.substr(0, slash))) / T(DecimalValue(text.substr(slash + 1)));
}

}  // namespace tpm::test
