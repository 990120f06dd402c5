/*
 * Checks the exact text AppendCsvRecord produces for fields that need quotes and fields that do
 * not.
 */
#include "records/csv_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tpm::cli {
namespace {

TEST(AppendCsvRecord, QuotesOnlyWhatMustBeQuoted) {
  struct Case {
    std::vector<std::string_view> fields;
    char delimiter;
    const char* line;
  };
  // The same "0,9800" stays bare under ";" and is quoted under ",". Two empty fields leave just
  // the delimiter between them.
  const Case cases[] = {
      {{"ok", " 480", "0,9800"},         ';', "ok; 480;0,9800\n"},   // blanks kept, no quotes
      {{"ok", "0,9800"},                 ',', "ok,\"0,9800\"\n"},     // the delimiter inside
      {{"error", "'a\"b' is not"},       ';', "error;\"'a\"\"b' is not\"\n"},
      {{"x\ny", "x\rz"},                 ';', "\"x\ny\";\"x\rz\"\n"},
      {{"", ""},                         ';', ";\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string out;
    // The line end is left to its default, LF.
    AppendCsvRecord(out, c.fields, c.delimiter);
    EXPECT_EQ(out, c.line);
  }
}

}  // namespace
}  // namespace tpm::cli
