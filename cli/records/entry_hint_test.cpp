/*
 * Feeds shifts, written as entries joined by semicolons, to an EntryHint and compares all it says.
 * HintsFor gathers what See returns for each shift and then what Finish returns, so a test gets
 * the same list whether the hints came at the fifth shift or at the end.
 */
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

std::vector<std::string> HintsFor(EntryHint& hint, const std::vector<std::string>& shifts) {
  std::vector<std::string> said;
  for (const std::string& entries : shifts) {
    for (std::string& text : hint.See(ShiftOf(entries))) said.push_back(std::move(text));
  }
  for (std::string& text : hint.Finish()) said.push_back(std::move(text));
  return said;
}

TEST(EntryHint, SaysOnceWhatSpoilsEveryShiftsNumbers) {
  EntryHint hint(U',');
  // As LibreOffice saves a sheet "as shown": grouped digits and a price, and
  // "." for decimals.
  const std::string shown = "28\u00A0800;1800;1800;1200;900;600;300;0.5;10 000;150;50;12,50 Kč";
  // Seven shifts go past the five looked at, so a hint repeated by a later See or by Finish would
  // show as an extra string. "10 000" is grouped as well, but the first example stays.
  EXPECT_EQ(HintsFor(hint, std::vector<std::string>(7, shown)),
            (std::vector<std::string>{"the entries hold digits grouped by spaces, as \"28\u00A0800\", and a unit or "
                                      "currency after the number, as \"12,50 Kč\"" + kAdvice,
                                      "the entries write decimals with \".\", as \"0.5\": read them with "
                                      "--separator ."}));
  EntryHint under(U'.');
  EXPECT_EQ(HintsFor(under, {"0,5"}),
            std::vector<std::string>{"the entries write decimals with \",\", as \"0,5\": read them with --separator ,"});
}

TEST(EntryHint, NoneWhenAShiftReadsOrOnlySomeShowIt) {
  for (const char32_t separator : {U',', U'.'}) {
    EntryHint hint(separator);
    const std::string mark(1, static_cast<char>(separator));
    // "1e3" and "1E-3" are exponents, "x" and "Kč" follow no digit, and the decimals use the
    // separator itself.
    EXPECT_TRUE(HintsFor(hint, {"28800;-1800;+1800;1e3;1E-3;600;300;0" + mark + "5;;x;Kč;" + mark + "5"}).empty());
  }
  EntryHint odd(U',');  // what follows the number is no unit
  EXPECT_TRUE(HintsFor(odd, {"1;2", "1&5", "1\"", "1 2 3"}).empty());
  EntryHint some(U',');
  // The second shift shows no kind and so clears all three.
  EXPECT_TRUE(HintsFor(some, {"0.5;28 800", "0,5;28800", "0.5;12 Kč"}).empty());
}

}  // namespace
}  // namespace tpm::cli
