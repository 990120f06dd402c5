/*
 * Feeds short CSV texts to CsvReader through an in-memory stream and compares a printed form of
 * each record with the expected one. The Records helper drives the reader to its end, so a test
 * sees at once how the fields were split, on which line each record began and where reading
 * resumed after broken quoting.
 */
#include "records/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tpm::cli {
namespace {

// Each record read, as "line: field|field|..." with "+N" for fields counted
// but not kept, or "line: fault@line".
std::vector<std::string> Records(const std::string& input, std::size_t keptFields = 4, TextForm* form = nullptr) {
  // fmemopen takes a non-const pointer, but the stream is opened for reading only, so the input is
  // not written to. It must outlive the stream.
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  CsvReader reader(in, ';', keptFields);
  std::vector<std::string> records;
  for (CsvRecord record; reader.Next(record);) {
    std::string text = std::to_string(record.line) + ": ";
    if (record.malformed) {
      // The texts stand in the order of QuoteFault, whose value is the index; a change to the enum
      // has to be made here too.
      constexpr const char* kFaults[] = {"quote in unquoted field", "text after closing quote", "unclosed quote"};
      text += kFaults[static_cast<int>(record.malformed->fault)] + std::string("@") +
              std::to_string(record.malformed->line);
    } else {
      for (std::size_t i = 0; i < record.fields.size(); ++i) text += (i > 0 ? "|" : "") + record.fields[i];
      if (record.fieldCount > record.fields.size()) text += " +" + std::to_string(record.fieldCount - record.fields.size());
    }
    records.push_back(text);
  }
  // Next returns false both at the end and on a read error, so only this check tells them apart.
  EXPECT_FALSE(reader.ReadFailed());
  if (form != nullptr) *form = reader.Form();
  std::fclose(in);
  return records;
}

using Lines = std::vector<std::string>;

TEST(CsvReader, QuotedFieldsAndLineNumbers) {
  EXPECT_EQ(Records("a;\"b;c\";\"say \"\"hi\"\"\"\n\n\"1\n2\";x\r\ny"),
            (Lines{"1: a|b;c|say \"hi\"", "3: 1\n2|x", "5: y"}));
  // A delimiter at the end of a line opens one more, empty field, and a line holding just "" is a
  // record with one empty field, not a blank line.
  EXPECT_EQ(Records("a;;\n;\n\"\"\n"), (Lines{"1: a||", "2: |", "3: "}));
  EXPECT_EQ(Records("a\rb\r\n\r\nc"), (Lines{"1: a", "2: b", "4: c"}));
}

TEST(CsvReader, FieldsPastTheKeptOnesAreOnlyCounted) {
  // 100000 delimiters make 100001 fields; two are kept, leaving 99999.
  EXPECT_EQ(Records("1;2;3;4;5;\"6\";7\n" + std::string(100000, ';') + "\n", 2),
            (Lines{"1: 1|2 +5", "2: | +99999"}));
}

// A quote where RFC 4180 allows none makes its record malformed; reading goes
// on with the next line, and no line after an unclosed quote is lost.
TEST(CsvReader, BrokenQuotingSpoilsOnlyItsRecord) {
  // The number before the colon is where the record starts, the one after "@" where its quoting
  // broke; they differ when a quoted field spans lines. In the last case the text after the
  // opening line is read again as it stood, so its doubled quote is met in an unquoted field.
  const struct {
    std::string input;
    Lines records;
  } cases[] = {
      {"\"28\"800;1800\na;b\nc\n", {"1: text after closing quote@1", "2: a|b", "3: c"}},
      {"28\"800;\"x\"\na\n", {"1: quote in unquoted field@1", "2: a"}},
      {"\"a\nb\"c;d\ne\n", {"1: text after closing quote@2", "3: e"}},
      {"a\n\"open;x\nb;c\r\nd\n", {"1: a", "2: unclosed quote@2", "3: b|c", "4: d"}},
      {"a;\"x\ny\";\"open\nb\n", {"1: unclosed quote@2", "3: b"}},
      {"\"open", {"1: unclosed quote@1"}},
      {"\"open\na\"\"b\nc", {"1: unclosed quote@1", "2: quote in unquoted field@2", "3: c"}},
  };
  for (const auto& [input, records] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(Records(input), records);
  }
}

TEST(CsvReader, TellsTheInputsForm) {
  TextForm form;
  // The literal is split because "a" is a hex digit and would otherwise extend the escape before
  // it.
  EXPECT_EQ(Records("\xEF\xBB\xBF" "a;b\r\nc\n", 4, &form), (Lines{"1: a|b", "2: c"}));
  EXPECT_TRUE(form.byteOrderMark);
  EXPECT_TRUE(form.crlf);
  // The CR LF inside the quoted field does not count; the first line end outside quotes is a plain
  // LF.
  Records("\"a\r\nb\"\nc\r\n", 4, &form);
  EXPECT_FALSE(form.byteOrderMark);
  EXPECT_FALSE(form.crlf);
}

}  // namespace
}  // namespace tpm::cli
