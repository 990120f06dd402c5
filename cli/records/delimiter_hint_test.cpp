#include "records/delimiter_hint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records/read_options.h"

namespace tpm::cli {
namespace {

// The hint for an input, read with `delimiter`, or "" when there is none.
std::string HintFor(const std::string& input, char delimiter = ';') {
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  CsvReader reader(in, delimiter, kKeptFields);
  DelimiterHint hint(delimiter);
  std::string said;
  for (CsvRecord record; reader.Next(record);) {
    if (const std::optional<std::string> text = hint.See(record)) said += *text + "\n";
  }
  if (const std::optional<std::string> text = hint.Finish()) said += *text + "\n";
  std::fclose(in);
  return said;
}

TEST(DelimiterHint, NamesTheDelimiterThatFits) {
  const std::string commas = "28800,1800,1800,1200,900,600,300,0.5,10000,150,50,12.5\n";
  const std::string tabs = "28800\t1800\t1800\t1200\t900\t600\t300\t0,5\t10000\t150\t50\t12,5\n";
  const std::string split = "28800,1800,1800,1200,900,600,300,0,5,10000,150,50,12,5\n";
  const std::string semicolons = "28800;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5\n";
  EXPECT_EQ(HintFor(commas + commas), "every record has one field holding \",\": perhaps the records are "
                                      "delimited by it (--delimiter ,)\n");
  EXPECT_EQ(HintFor(tabs), "every record has one field holding a tab: perhaps the records are delimited by it "
                           "(--delimiter tab)\n");
  // LibreOffice's comma export quotes the numbers that hold a comma.
  const std::string quoted = "Linka 1,28800,1800,1800,1200,900,600,300,\"0,5\",10000,150,50,\"12,5\"\n";
  EXPECT_EQ(HintFor(quoted + quoted), "every record has one field holding \",\": perhaps the records are "
                                      "delimited by it (--delimiter ,)\n");
  EXPECT_EQ(HintFor(split + split + split + split + split + split, ','),
            "the records have more than twelve fields, as if \",\" were also the decimal separator of their "
            "numbers: write them with \";\" between fields and use --delimiter \";\"\n");
  // Said once at most, and not when the records fit or disagree.
  EXPECT_EQ(HintFor(semicolons + semicolons), "");
  EXPECT_EQ(HintFor(commas + "28800\n"), "");
  EXPECT_EQ(HintFor(split + "a,b,c,d,e,f,g,h,i,j,k,l,m,n\n", ','), "");
  EXPECT_EQ(HintFor(semicolons + commas, ','), "");
  // Thirteen fields are a label and a shift, not a split number.
  const std::string labelled = "Směna 1," + std::string(commas);
  EXPECT_EQ(HintFor(labelled + labelled + labelled + labelled + labelled, ','), "");
}

}  // namespace
}  // namespace tpm::cli
