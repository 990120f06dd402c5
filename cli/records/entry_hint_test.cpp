#include "records/entry_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/testing/split_record.h"

namespace tpm::cli {
namespace {

Shift ShiftOf(const std::string& entries) {
  Shift shift;
  shift.entries = test::SplitOnSemicolons(entries);
  return shift;
}

const std::string kAdvice =
    ", which the calculator does not read as numbers: save the spreadsheet with its numbers unformatted (in "
    "LibreOffice Calc, untick \"Uložit obsah buněk jak je zobrazen\", \"Save cell content as shown\")";

TEST(EntryHint, SaysOnceWhatSpoilsTheNumbers) {
  EntryHint hint(U',');
  // As LibreOffice saves a sheet "as shown": grouped digits, then a price.
  EXPECT_EQ(hint.See(ShiftOf("28\u00A0800;1800;1800;1200;900;600;300;0,5;10 000;150;50;12,50 Kč")),
            (std::vector<std::string>{"the entries hold digits grouped by spaces, as \"28\u00A0800\", and a unit or "
                                      "currency after the number, as \"12,50 Kč\"" + kAdvice}));
  EXPECT_EQ(hint.See(ShiftOf("1 800;1800;1800;1200;900;600;300;0.5;10000;150;50;3 Kč")),
            (std::vector<std::string>{"the entries write decimals with \".\", as \"0.5\": read them with --separator ."}));
  EXPECT_TRUE(hint.See(ShiftOf("1 800;1800;1800;1200;900;600;300;0.5;10000;150;50;3 Kč")).empty());
}

TEST(EntryHint, NumbersTheCalculatorReadsGiveNone) {
  for (const char32_t separator : {U',', U'.'}) {
    EntryHint hint(separator);
    const std::string mark(1, static_cast<char>(separator));
    EXPECT_TRUE(hint.See(ShiftOf("28800;-1800;+1800;1e3;1E-3;600;300;0" + mark + "5;;x;Kč;" + mark + "5")).empty());
  }
  EXPECT_EQ(EntryHint(U'.').See(ShiftOf("0,5"))[0], "the entries write decimals with \",\", as \"0,5\": read them with --separator ,");
}

}  // namespace
}  // namespace tpm::cli
