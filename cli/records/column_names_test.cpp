/*
 * Checks how column names are compared, how a number is told from a name at first sight, and how a
 * whole header row becomes a ColumnLayout or a one-line reason. Headers are written as one
 * semicolon-delimited string, which Match splits and hands to MatchHeader. Each test then takes
 * the alternative it expects with std::get, which throws, and so fails the test, when the other
 * one came back.
 */
#include "records/column_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/testing/split_record.h"

namespace tpm::cli {
namespace {

// The size of the split row is passed as the field count, so no header here has fields beyond the
// ones given.
std::variant<ColumnLayout, std::string> Match(const std::string& header) {
  const std::vector<std::string> fields = test::SplitOnSemicolons(header);
  return MatchHeader(fields, fields.size());
}

TEST(ColumnNames, EveryWayOfWritingANameMeets) {
  for (const char* name : {"Tpcs", "  TPCS ", "Tpcs [s]", "Tpcs (s)", "Tpcs:", "Tpcs (s):", "T_pcs", "T pcs",
                           "\u00A0Tpcs", "Tpcs\u202F[s]", "Provozní čas směny [s]", "PROVOZNÍ ČAS SMĚNY",
                           "provozni cas smeny", "Provozni\u00A0cas  smeny (s):",
                           "Provozni\u0301 c\u030Cas sme\u030Cny", "\xEF\xBB\xBFTpcs"}) {
    EXPECT_EQ(InputNamed(name), InputField::Tpcs) << name;
  }
  // The unit in brackets differs from the one in the next check, yet both names meet, since a
  // trailing unit is dropped whatever it says.
  EXPECT_EQ(InputNamed("výrobní cena jednoho výrobku [kč/kus]"), InputField::CV);
  EXPECT_EQ(InputNamed("CV [Kč/ks]"), InputField::CV);
  // These parentheses stand inside the name, not at its end, so they are no unit and their word
  // has to be there; the same caption without it is refused below.
  EXPECT_EQ(InputNamed("Organizační (výrobní) prostoje"), InputField::Torg);
  // Part of a caption is not enough, "(s)" has nothing left once its unit is dropped, and the
  // digit in "Tpcs2" is kept, so its key is not "tpcs".
  for (const char* name : {"Provozní čas", "Organizační prostoje (s):", "", "(s)", "Tpcs2"}) {
    EXPECT_EQ(InputNamed(name), std::nullopt) << name;
  }
  for (const char* name : {"SMĚNA", "Smena", "Sme\u030Cna", "označení", "Oznaceni", "Stroj:"}) {
    EXPECT_TRUE(IsLabelColumnName(name)) << name;
  }
  EXPECT_FALSE(IsLabelColumnName("Tpcs"));
  EXPECT_EQ(InputNamed("Tpcs" + std::string(5000, ' ') + "x"), InputField::Tpcs);  // compared by its first KiB
  // Accented letters fall back to their base letter, the slash and blanks vanish, and "ß" becomes
  // a single "s".
  EXPECT_EQ(ColumnKey(" ŘEŽŮĎŤŇĚ / ÄÖÜß "), "rezudtneaous");
}

TEST(ColumnNames, NumbersAtFirstSight) {
  // Only the start of a field counts: "12,50 Kč" passes despite the text after the number.
  for (const char* field : {"28800", " 0,5", ",5", "-3", "+.5", "28\u00A0800", "12,50 Kč", "1e5"}) {
    EXPECT_TRUE(LooksLikeNumber(field)) << field;
  }
  // A digit further on does not help, as in "Směna 2", and a sign needs a digit or a decimal mark
  // with a digit after it.
  for (const char* field : {"", "Tpcs [s]", "Linka č. 1", "-", "e5", "Směna 2"}) {
    EXPECT_FALSE(LooksLikeNumber(field)) << field;
  }
}

TEST(ColumnNames, TheLabelColumnWhateverItsNameAndTheRestLeftOut) {
  // The trailing delimiter makes a fifteenth, nameless field. "Datum" is the first named column
  // that names no input, so it becomes the label, which leaves indexes 13 and 14 over.
  const auto layout = std::get<ColumnLayout>(
      Match("Tpcs;Torg;Datum;CV;Wjm;Qh;Zchyb;Znab;Tosob;Tpu;Tup;Tps;Ttp;Poznámka;"));
  EXPECT_EQ(layout.label, 2u);
  EXPECT_EQ(layout.input[InputField::CV], 3u);
  EXPECT_EQ(layout.leftOut, (std::vector<std::size_t>{13, 14}));
  const std::vector<std::string> fields =
      test::SplitOnSemicolons("Tpcs;Torg;Datum;CV;Wjm;Qh;Zchyb;Znab;Tosob;Tpu;Tup;Tps;Ttp;Poznámka;");
  // The note counts columns from one, so index 13 is shown as 14, and the nameless column is given
  // by its number alone.
  EXPECT_EQ(LeftOutNote(layout, fields), "columns left out, naming no input: 14 \"Poznámka\", 15");
  // A known label name wins over a column before it; a nameless first column
  // is a label column, a nameless last one is not.
  EXPECT_EQ(std::get<ColumnLayout>(Match("Poznámka;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV;Směna")).label,
            13u);
  EXPECT_EQ(std::get<ColumnLayout>(Match(";Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV")).label, 0u);
  EXPECT_EQ(std::get<ColumnLayout>(Match("Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV;")).label, std::nullopt);
}

TEST(ColumnNames, AHeaderThatCannotBeMatchedSaysWhich) {
  const std::string rule = " (a column is named by the input's symbol or its caption as the window shows it, with or "
                           "without the unit; case, accents, spaces and \"_\" aside)";
  // When one input is missing, the message gives its symbol and its caption; when several are, as
  // for "A;B;C", only the symbols. In the last header "T_pcs" has the same key as "Tpcs", so the
  // second of them, column 13, is reported, without the naming rule.
  for (const auto& [header, problem] : std::vector<std::pair<std::string, std::string>>{
           {"Směna;Tpcs;Organizační prostoje (s):;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV",
            "column 3 of the header, \"Organizační prostoje (s):\", names no input; the header lacks Torg or "
            "\"Organizační (výrobní) prostoje\"" + rule},
           // The label column, whatever its name, is not the one blamed; a
           // column that cannot be the label is.
           {"Směna / stroj;Tpcs;Organizační prostoje (s):;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV",
            "column 3 of the header, \"Organizační prostoje (s):\", names no input; the header lacks Torg or "
            "\"Organizační (výrobní) prostoje\"" + rule},
           {"Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;Cena",
            "column 12 of the header, \"Cena\", names no input; the header lacks CV or \"Výrobní cena jednoho "
            "výrobku\"" + rule},
           {"Směna;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab",
            "the header lacks CV or \"Výrobní cena jednoho výrobku\"" + rule},
           {"A;B;C", "column 1 of the header, \"A\", names no input; the header lacks Tpcs, Torg, Tosob, Tpu, Tup, "
                     "Tps, Ttp, Wjm, Qh, Zchyb, Znab, CV" + rule},
           {"Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV;T_pcs",
            "column 13 of the header, \"T_pcs\", names Tpcs again"}}) {
    EXPECT_EQ(std::get<std::string>(Match(header)), problem);
  }
}

}  // namespace
}  // namespace tpm::cli
