/*
 * Runs whole batches over in-memory streams and compares the CSV text they write byte for byte.
 * The expected texts come from worked example A or are spelled out where a record is refused or in
 * error.
 */
#include "batch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "calc/worked_examples.h"
#include "shift_document.h"

namespace tpm::cli {
namespace {

class Batch : public ::testing::Test {
 protected:
  // Runs a batch over `input`, entries typed with ",", and returns what it wrote.
  static std::string Run(const std::string& input, char delimiter = ';', HeaderMode header = HeaderMode::Auto) {
    // The stream reads straight from the string's own buffer; it is opened for reading only, so
    // nothing is written through the cast pointer.
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
    char* output = nullptr;
    std::size_t outputSize = 0;
    std::FILE* out = open_memstream(&output, &outputSize);
    EXPECT_EQ(RunBatch(in, out, ReadOptions{delimiter, U',', header}), BatchEnd::InputRead);
    std::fclose(in);
    // Closing the stream flushes it and settles `output` and `outputSize`, so it comes before the
    // result is copied. The buffer was allocated by open_memstream and is the caller's to free.
    std::fclose(out);
    std::string result(output, outputSize);
    std::free(output);
    return result;
  }
};

const std::string kExampleA = test::Joined(test::kExampleA.entries);
const std::string kOutcomeA = "ok;" + test::Joined(test::kExampleA.results) + "\n";

TEST_F(Batch, OneOutcomePerRecordInOrder) {
  // The second record is refused because 2000 + 1600 = 3600, the whole shift. A refusal or an
  // error does not end the run: the last record still gives the same outcome as the first,
  // although both were evaluated in one batch.
  const std::string input = kExampleA + "\n" +
                            "3600;2000;1600;0;0;0;0;1;10;0;0;1\r\n" +  // CRLF ends a record too
                            "1;2;3\n" +
                            "28800;1800;1800;1200;900;600;300;12.5;10000;150;50;12,5\n" +
                            "1E400;1;1;1;1;1;1;1;1;1;1;1\n" +
                            "\n" +                                     // a blank line is no record
                            kExampleA;                                 // no line feed at the end
  EXPECT_EQ(Run(input), kOutcomeA +
                            "refused;Pro zadané honoty nelze spočítat produktivitu údržby!\n"
                            "error;The record has 3 fields instead of 12 (or 13 with a label first).\n"
                            "error;'12.5' is not a valid floating point value.\n"
                            "error;Floating point overflow.\n" +
                            kOutcomeA);
}

TEST_F(Batch, FieldsAreTakenExactlyAsTheyStand) {
  // Quoted fields with the delimiter, a doubled quote and a line break inside,
  // and blanks around an unquoted field, all reach the computation unchanged.
  EXPECT_EQ(Run("\"1;2\";1;1;1;1;1;1;1;1;1;1;1\n"),
            "error;\"'1;2' is not a valid floating point value.\"\n");
  // The input field reads as 1 followed by one quote; the message holds that quote, so it is
  // enclosed in quotes and the inner one doubled again on output.
  EXPECT_EQ(Run("\"1\"\"\";1;1;1;1;1;1;1;1;1;1;1\n"),
            "error;\"'1\"\"' is not a valid floating point value.\"\n");
  EXPECT_EQ(Run("\"1\n2\";1;1;1;1;1;1;1;1;1;1;1\n"),
            "error;\"'1\n2' is not a valid floating point value.\"\n");
  // A tab stays in the text and makes it invalid, while the spaces in the next case are accepted
  // as part of a number.
  EXPECT_EQ(Run("\t28800;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5\n"),
            "error;'\t28800' is not a valid floating point value.\n");
  EXPECT_EQ(Run(" 28800 ;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5\n"), kOutcomeA);
  EXPECT_EQ(Run("\"28800\";1800;1800;1200;900;600;300;\"0,5\";10000;150;50;12,5\n"), kOutcomeA);
}

TEST_F(Batch, OtherDelimiterQuotesTextsThatHoldIt) {
  // With "," as delimiter the decimal commas force quotes, while the leading blank of " 122500"
  // does not.
  EXPECT_EQ(Run("28800,1800,1800,1200,900,600,300,\"0,5\",10000,150,50,\"12,5\"\n", ','),
            "ok,25200,22200,\"0,4505\",9800, 122500,\"0,8750\",\"0,8810\",\"0,9009\",\"0,9800\","
            "\"0,6806\",\"0,7778\"\n");
}

TEST_F(Batch, SkipsAByteOrderMarkAndEmptyRowsButKeepsEmptyFields) {
  EXPECT_EQ(Run("\xEF\xBB\xBF" + kExampleA + "\n"), kOutcomeA);
  // Rows of nothing but empty fields give no outcome, even ";;" with its wrong count. One filled
  // field, as in the next case, makes the row a record, and its empty first entry is the error.
  EXPECT_EQ(Run(";;;;;;;;;;;\n" + kExampleA + "\n;;\n"), kOutcomeA);
  EXPECT_EQ(Run(";;;;;;;;;;1;\n"), "error;'' is not a valid floating point value.\n");
}

}  // namespace
}  // namespace tpm::cli
