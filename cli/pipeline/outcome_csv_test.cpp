#include "pipeline/shift_pipeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "calc/testing/worked_examples.h"

namespace tpm::cli {
namespace {

class Batch : public ::testing::Test {
 protected:
  // Runs a batch over `input`, entries typed with ",", and returns what it wrote.
  static std::string Run(const std::string& input, char delimiter = ';', HeaderMode header = HeaderMode::Auto) {
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
    char* output = nullptr;
    std::size_t outputSize = 0;
    std::FILE* out = open_memstream(&output, &outputSize);
    EXPECT_EQ(WriteDocument(DocumentKind::OutcomeCsv, in, out, ReadOptions{delimiter, U',', header}), BatchEnd::InputRead);
    std::fclose(in);
    std::fclose(out);
    std::string result(output, outputSize);
    std::free(output);
    return result;
  }
};

const std::string kRecordA = test::Joined(test::kExampleA.entries);
const std::string kOutcomeA = "ok;" + test::Joined(test::kExampleA.results) + "\n";

TEST_F(Batch, OneOutcomePerRecordInOrder) {
  const std::string input = kRecordA + "\n" +
                            "3600;2000;1600;0;0;0;0;1;10;0;0;1\r\n" +  // CRLF ends a record too
                            "1;2;3\n" +
                            "28800;1800;1800;1200;900;600;300;12.5;10000;150;50;12,5\n" +
                            "1E400;1;1;1;1;1;1;1;1;1;1;1\n" +
                            "\n" +                                     // a blank line is no record
                            kRecordA;                                 // no line feed at the end
  EXPECT_EQ(Run(input), kOutcomeA +
                            "refused;Pro zadané honoty nelze spočítat produktivitu údržby!\n"
                            "error;The record on line 3 has 3 fields instead of 12 (or 13 with a label first).\n"
                            "error;'12.5' is not a valid floating point value.\n"
                            "error;Floating point overflow.\n" +
                            kOutcomeA);
}

TEST_F(Batch, FieldsAreTakenExactlyAsTheyStand) {
  // Quoted fields with the delimiter, a doubled quote and a line break inside,
  // and blanks around an unquoted field, all reach the computation unchanged.
  EXPECT_EQ(Run("\"1;2\";1;1;1;1;1;1;1;1;1;1;1\n"),
            "error;\"'1;2' is not a valid floating point value.\"\n");
  EXPECT_EQ(Run("\"1\"\"\";1;1;1;1;1;1;1;1;1;1;1\n"),
            "error;\"'1\"\"' is not a valid floating point value.\"\n");
  EXPECT_EQ(Run("\"1\n2\";1;1;1;1;1;1;1;1;1;1;1\n"),
            "error;\"'1\n2' is not a valid floating point value.\"\n");
  EXPECT_EQ(Run("\t28800;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5\n"),
            "error;'\t28800' is not a valid floating point value.\n");
  EXPECT_EQ(Run(" 28800 ;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5\n"), kOutcomeA);
  EXPECT_EQ(Run("\"28800\";1800;1800;1200;900;600;300;\"0,5\";10000;150;50;12,5\n"), kOutcomeA);
}

TEST_F(Batch, OtherDelimiterQuotesTextsThatHoldIt) {
  EXPECT_EQ(Run("28800,1800,1800,1200,900,600,300,\"0,5\",10000,150,50,\"12,5\"\n", ','),
            "ok,25200,22200,\"0,4505\",9800, 122500,\"0,8750\",\"0,8810\",\"0,9009\",\"0,9800\","
            "\"0,6806\",\"0,7778\"\n");
}

TEST_F(Batch, SkipsEmptyRowsButKeepsEmptyFields) {
  EXPECT_EQ(Run(";;;;;;;;;;;\n" + kRecordA + "\n;;\n"), kOutcomeA);
  EXPECT_EQ(Run(";;;;;;;;;;1;\n"), "error;'' is not a valid floating point value.\n");
  // However wide, past the fields that are kept too; but not with text there.
  EXPECT_EQ(Run(std::string(30, ';') + "\n" + std::string(1000, ';') + "\"\"\n" + kRecordA), kOutcomeA);
  EXPECT_EQ(Run(std::string(30, ';') + "x\n"),
            "error;The record on line 1 has 31 fields instead of 12 (or 13 with a label first).\n");
}

// Whether there are labels is settled by the first record of twelve or
// thirteen fields; the records before it wait and get an empty label.
TEST_F(Batch, LabelsSettledByTheFirstRecordThatCanBeAShift) {
  EXPECT_EQ(Run("Ranní \"A\";" + kRecordA + "\n1;2\nOdpolední B;" + kRecordA + "\n"),
            ";error;The record on line 1 has a quote inside an unquoted field.\n"
            ";error;The record on line 2 has 2 fields instead of 12 (or 13 with a label first).\n"
            "Odpolední B;" + kOutcomeA);
  EXPECT_EQ(Run("1;2\n" + kRecordA + "\nB;" + kRecordA + "\n"),
            "error;The record on line 1 has 2 fields instead of 12 (or 13 with a label first).\n" + kOutcomeA +
                kOutcomeA);
  EXPECT_EQ(Run("1;2\n"), "error;The record on line 1 has 2 fields instead of 12 (or 13 with a label first).\n");
  // Not held without end.
  std::string broken;
  for (long i = 0; i < ShiftTable::kLabelsOpenFor; ++i) broken += "1;2\n";
  const std::string out = Run(broken + "B;" + kRecordA + "\n");
  EXPECT_TRUE(out.starts_with("error;") && out.ends_with("\n" + kOutcomeA)) << out.substr(0, 200);
}

// A text that a spreadsheet would run as a formula is written as text; the
// indicator texts, negative numbers among them, are written as they are.
TEST_F(Batch, TextsThatWouldBeFormulasAreNeutralised) {
  EXPECT_EQ(Run("\"=HYPERLINK(\"\"x\"\")\";" + kRecordA + "\n+cmd|' /C calc'!A0;" + kRecordA + "\n@x;" +
                kRecordA + "\n\"-1\";" + kRecordA + "\n\"\tx\";" + kRecordA + "\n\"\rx\";" + kRecordA +
                "\nx=1;" + kRecordA + "\n"),
            "\"'=HYPERLINK(\"\"x\"\")\";" + kOutcomeA + "'+cmd|' /C calc'!A0;" + kOutcomeA + "'@x;" + kOutcomeA +
                "'-1;" + kOutcomeA + "'\tx;" + kOutcomeA + "\"'\rx\";" + kOutcomeA + "x=1;" + kOutcomeA);
}

// A byte order mark and CR LF line ends come back as they went in.
TEST_F(Batch, OutputTakesTheInputsForm) {
  std::string outcomeCrlf = kOutcomeA;
  outcomeCrlf.insert(outcomeCrlf.size() - 1, "\r");
  EXPECT_EQ(Run("\xEF\xBB\xBF" + kRecordA + "\n"), "\xEF\xBB\xBF" + kOutcomeA);
  EXPECT_EQ(Run(kRecordA + "\r\n1;2\r\n" + kRecordA),
            outcomeCrlf + "error;The record on line 2 has 2 fields instead of 12 (or 13 with a label first).\r\n" +
                outcomeCrlf);
  const std::string header = Run("\xEF\xBB\xBFTpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV\r\n");
  EXPECT_TRUE(header.starts_with("\xEF\xBB\xBFoutcome;") && header.ends_with("Effectiveness\r\n")) << header;
}

// A stray quote spoils its own record only, and says where it stood.
TEST_F(Batch, BrokenQuotingSpoilsOnlyItsRecord) {
  EXPECT_EQ(Run("\"28\"800;1800\n" + kRecordA + "\n28\"800\n\"open;" + kRecordA + "\n" + kRecordA + "\n"),
            "error;The record on line 1 has a quote inside a quoted field that is not doubled.\n" + kOutcomeA +
                "error;The record on line 3 has a quote inside an unquoted field.\n"
                "error;The record on line 4 has a quoted field that is never closed (reading goes on with line 5).\n" +
                kOutcomeA);
}

// An error message repeats an entry text as valid UTF-8, and no more than
// 200 characters of it.
TEST_F(Batch, MessagesRepeatEntryTextsValidAndShort) {
  const std::string ones = ";1;1;1;1;1;1;1;1;1;1;1\n";
  EXPECT_EQ(Run("1\xFF\xC3" + ones), "error;'1\uFFFD\uFFFD' is not a valid floating point value.\n");
  EXPECT_EQ(Run("L\xFF;" + kRecordA + "\n"), "L\uFFFD;" + kOutcomeA);
  EXPECT_EQ(Run(std::string(300, '7') + "x" + ones),
            "error;'" + std::string(200, '7') + "…' is not a valid floating point value.\n");
  std::string lettersIn, lettersOut;
  for (int i = 0; i < 300; ++i) lettersIn += "č";
  for (int i = 0; i < 200; ++i) lettersOut += "č";
  EXPECT_EQ(Run(lettersIn + ones), "error;'" + lettersOut + "…' is not a valid floating point value.\n");
  EXPECT_EQ(Run(std::string(199, '7') + "x" + ones),
            "error;'" + std::string(199, '7') + "x' is not a valid floating point value.\n");
}

}  // namespace
}  // namespace tpm::cli
