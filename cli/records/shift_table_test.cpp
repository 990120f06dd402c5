/*
 * Feeds records one at a time to a ShiftTable and checks which kind of TableRecord comes back,
 * with its label, entries and messages. The local Take splits a record on semicolons and passes
 * the resulting fields on with their count. A table remembers its header, labels and counts from
 * one record to the next, so the order of calls within a test matters and a fresh table starts
 * each case.
 */
#include "records/shift_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/testing/split_record.h"

namespace tpm::cli {
namespace {

TableRecord Take(ShiftTable& table, const std::string& record, long line = 0) {
  const std::vector<std::string> fields = test::SplitOnSemicolons(record);
  return table.Take(fields, fields.size(), line);
}

const std::string kEntries = "28800;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5";
// Must stay below kEntries: globals of one source file are initialised in the order of their
// definition, and this one reads that string.
const std::vector<std::string> kEntryTexts = test::SplitOnSemicolons(kEntries);

// The columns stand in the reverse of field order with the label last, so equal entries prove that
// the values were put back by name.
TEST(ShiftTable, HeaderInAnyOrderWithALabelColumn) {
  ShiftTable table(HeaderMode::Auto);
  EXPECT_TRUE(std::holds_alternative<HeaderRecord>(
      Take(table, "CV;Znab;Zchyb;Qh;Wjm;Ttp;Tps;Tup;Tpu;Tosob;Torg;Tpcs;Označení ")));
  EXPECT_TRUE(table.HasHeader());
  EXPECT_TRUE(table.HasLabels());
  // The name is kept as the header gave it, trailing blank included.
  EXPECT_EQ(table.LabelColumnName(), "Označení ");
  const TableRecord record = Take(table, "12,5;50;150;10000;0,5;300;600;900;1200;1800;1800;28800;Ranní");
  const Shift& shift = std::get<Shift>(record);
  EXPECT_EQ(shift.label, "Ranní");
  EXPECT_EQ(shift.entries, kEntryTexts);
  EXPECT_EQ(shift.number, 1);
  // A record of the wrong shape still takes a number, so the shifts after it keep their place in
  // the input.
  const Shift short_ = std::get<Shift>(Take(table, "1;2", 3));
  EXPECT_EQ(short_.shapeError, "The record on line 3 has 2 fields instead of 13 like the header.");
  EXPECT_EQ(short_.number, 2);
}

TEST(ShiftTable, WithoutHeaderThirteenFieldsAreALabelAndTheInputs) {
  ShiftTable table(HeaderMode::Auto);
  EXPECT_TRUE(std::holds_alternative<EmptyRecord>(Take(table, ";;;;;;;;;;;;")));
  const Shift labelled = std::get<Shift>(Take(table, "Noční;" + kEntries));
  EXPECT_EQ(labelled.label, "Noční");
  EXPECT_EQ(labelled.entries, kEntryTexts);
  EXPECT_FALSE(table.HasHeader());
  EXPECT_TRUE(table.HasLabels());
  // A label on the first shift does not oblige later ones: twelve fields are still read as inputs,
  // with an empty label.
  const Shift plain = std::get<Shift>(Take(table, kEntries));
  EXPECT_EQ(plain.label, "");
  EXPECT_EQ(plain.entries, kEntryTexts);
  EXPECT_EQ(std::get<Shift>(Take(table, "1;2;3")).shapeError,
            "The record has 3 fields instead of 12 (or 13 with a label first).");
  // Splitting an empty text gives one empty field, which counts as an empty record just as the row
  // of bare semicolons above does.
  EXPECT_TRUE(std::holds_alternative<EmptyRecord>(Take(table, "")));
  EXPECT_EQ(table.EmptyRecords(), 2);
}

TEST(ShiftTable, HeaderModes) {
  const std::string header = "Směna;" + std::string("Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV");
  ShiftTable never(HeaderMode::No);
  EXPECT_EQ(std::get<Shift>(Take(never, header)).label, "Směna");  // a label and twelve texts
  ShiftTable always(HeaderMode::Yes);
  // With HeaderMode::Yes even a row of numbers is matched as a header, so its first field is
  // reported as an unknown name.
  EXPECT_TRUE(std::get<TableProblem>(Take(always, kEntries)).text.starts_with("column 1 of the header, \"28800\", names no input; the"));
  // A header that is all names but does not name every input once.
  for (const auto& [record, problem] : std::vector<std::pair<std::string, std::string>>{
           {"Label;Tpcs;Torg", "the header lacks Tosob, Tpu, Tup, Tps, Ttp, Wjm, Qh, Zchyb, Znab, CV (a column"},
           {header + ";tpcs", "column 14 of the header, \"tpcs\", names Tpcs again"},
           {header + ";Label", "column 14 of the header, \"Label\", names the label column again"}}) {
    ShiftTable table(HeaderMode::Auto);
    EXPECT_TRUE(std::get<TableProblem>(Take(table, record)).text.starts_with(problem));
  }
}

}  // namespace
}  // namespace tpm::cli

namespace tpm::cli {
namespace {

const std::string kHeader = "Směna;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV";

TEST(ShiftTable, AFirstRowOfTextIsAHeaderOrStopsTheTable) {
  ShiftTable table(HeaderMode::Auto);
  EXPECT_TRUE(std::get<TableProblem>(Take(table, "Stroj;Tpcs [s];Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;Cena"))
                  .text.starts_with("column 13 of the header, \"Cena\", names no input; "));
  // The single numeric entries outweigh the text "A", so Auto takes the row as a label and twelve
  // inputs.
  ShiftTable shifted(HeaderMode::Auto);  // a row with a number is a record, in field order
  EXPECT_EQ(std::get<Shift>(Take(shifted, "A;" + kEntries)).label, "A");
}

TEST(ShiftTable, AHeaderFurtherOnIsSkippedOrStopsTheTable) {
  // Only Torg and Tpcs have changed places against kHeader, the smallest difference that must stop
  // the table.
  const std::string reordered = "Směna;Torg;Tpcs;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV";
  for (const bool firstHeader : {true, false}) {
    ShiftTable table(HeaderMode::Auto);
    if (firstHeader) {
      EXPECT_TRUE(std::holds_alternative<HeaderRecord>(Take(table, kHeader, 1)));
    }
    EXPECT_TRUE(std::holds_alternative<Shift>(Take(table, "A;" + kEntries, 2)));
    // Case, the missing accents and the unit in brackets do not keep this row from matching as the
    // same header.
    EXPECT_EQ(std::get<HeaderRecord>(Take(table, "SMENA;Tpcs [s];Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV", 3)).note,
              "line 3 repeats the header; skipped");
    // The skipped header leaves the column layout as it was, so the next record reads as before.
    EXPECT_EQ(std::get<Shift>(Take(table, "B;" + kEntries, 4)).entries, kEntryTexts);
    EXPECT_EQ(std::get<TableProblem>(Take(table, reordered, 5)).text,
              firstHeader ? "line 5 holds a header whose columns stand otherwise than in the first header"
                          : "line 5 holds a header whose columns stand otherwise than in the records before it, "
                            "which have none");
  }
}

}  // namespace
}  // namespace tpm::cli
