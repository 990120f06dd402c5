// tpm-calc on the teacher's own files, as LibreOffice Calc saves them
// (cli/fixtures/teacher/, made by tools/make-teacher-sheets): whatever the
// header calls the columns, in whatever order, and whatever the export's
// delimiter and encoding, the output is that of the same table under the
// canonical header; the files that cannot be read say why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testing/shell_run.h"

namespace {

using tpm::test::ProgramRun;

const std::filesystem::path kTeacher = std::filesystem::path(TPM_FIXTURES_DIR) / "teacher";
const std::vector<std::string> kSymbols = {"Tpcs", "Torg", "Tosob", "Tpu", "Tup", "Tps",
                                           "Ttp", "Wjm", "Qh", "Zchyb", "Znab", "CV"};

// A table as rows of fields: the header first.
using Table = std::vector<std::vector<std::string>>;

// The sheets of tools/make-teacher-sheets under the canonical header, numbers
// written with ",".
const Table kJednotky = {
    {"Směna", "Tpcs", "Torg", "Tosob", "Tpu", "Tup", "Tps", "Ttp", "Wjm", "Qh", "Zchyb", "Znab", "CV"},
    {"Linka č. 1 – ranní", "28800", "1800", "1800", "1200", "900", "600", "300", "0,5", "10000", "150", "50", "12,5"},
    {"Linka č. 1 – odpolední", "14400", "900", "900", "600", "450", "300", "150", "0,5", "5000", "75", "25", "12,5"},
    {"Linka č. 2", "3600", "0", "299,75", "0", "120", "60", "0", "0,25", "500", "12", "8", "3"}};
const Table kPoradi = {
    {"Stroj", "Tpcs", "Torg", "Tosob", "Tpu", "Tup", "Tps", "Ttp", "Wjm", "Qh", "Zchyb", "Znab", "CV"},
    {"Lis L-3", "28800", "1800", "1800", "1200", "900", "600", "300", "0,5", "10000", "150", "50", "12,5"},
    {"Soustruh S-1", "3600", "0", "299,75", "0", "120", "60", "0", "0,25", "500", "12", "8", "3"}};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The table as CSV with `delimiter`, numbers with `separator`, quoting what
// holds the delimiter.
std::string Csv(const Table& table, char delimiter = ';', char separator = ',') {
  std::string csv;
  for (const auto& row : table) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::string field = row[i];
      if (i > 0 && field.find_first_not_of("0123456789,") == std::string::npos) {
        std::replace(field.begin(), field.end(), ',', separator);
      }
      if (i > 0) csv += delimiter;
      csv += field.find(delimiter) == std::string::npos ? field : "\"" + field + "\"";
    }
    csv += "\n";
  }
  return csv;
}

class TeacherFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tpm-teacher-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // tpm-calc ARGUMENTS FILE; its standard error in `errors`.
  ProgramRun Run(const std::string& arguments, const std::filesystem::path& file, std::string* errors = nullptr) const {
    const std::filesystem::path err = dir_ / "stderr";
    const ProgramRun run = tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " " + arguments + " " +
                                            Quoted(file.string()) + " 2>" + Quoted(err.string()));
    if (errors != nullptr) {
      std::ifstream in(err, std::ios::binary);
      errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return run;
  }

  std::filesystem::path dir_;
};

TEST_F(TeacherFiles, EveryExportGivesTheCanonicalTablesOutput) {
  struct Case {
    const char* file;
    const char* arguments;
    const Table& table;
    char delimiter;
    char separator;
  };
  const Case cases[] = {
      {"jednotky_strednik_utf8", "-s ,", kJednotky, ';', ','},
      {"jednotky_strednik_cp1250", "-s ,", kJednotky, ';', ','},
      {"jednotky_xlsx", "-s ,", kJednotky, ';', ','},
      {"jednotky_carka_utf8", "-s , -d ,", kJednotky, ',', ','},
      {"jednotky_tabulator_utf8", "-s , -d tab", kJednotky, '\t', ','},
      {"jednotky_utf16", "-s ,", kJednotky, ';', ','},
      {"jednotky_anglicky", "-s .", kJednotky, ';', '.'},
      {"poradi_strednik_utf8", "-s ,", kPoradi, ';', ','},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string arguments = std::string(c.arguments) + " --bom no";
    const ProgramRun run = Run(arguments, kTeacher / (std::string(c.file) + ".csv"));
    const ProgramRun canonical = Run(arguments, Write("canonical.csv", Csv(c.table, c.delimiter, c.separator)));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(canonical.status, 0);
    EXPECT_EQ(std::count(canonical.output.begin(), canonical.output.end(), '\n'), c.table.size());
    EXPECT_EQ(canonical.output.find("error"), std::string::npos) << canonical.output;
    EXPECT_EQ(run.output, canonical.output);
  }
}

TEST_F(TeacherFiles, AFileThatCannotBeReadSaysWhyOnce) {
  struct Case {
    const char* file;
    const char* arguments;
    int status;
    std::vector<std::string> said;  // each once on standard error
  };
  const std::string advice = "save the spreadsheet with its numbers unformatted";
  const Case cases[] = {
      {"nazvy_strednik_cp1250", "-s ,", 2,
       {"column 3 of the header, \"Organizační prostoje (s):\", names no input; the header lacks Torg, Tpu, Tup"}},
      {"jednotky_carka_utf8", "-s ,", 2, {"(--delimiter ,)", "column 1 of the header, \"Směna,Tpcs [s],"}},
      {"jednotky_tabulator_utf8", "-s ,", 2, {"(--delimiter tab)"}},
      {"jednotky_zobrazeno", "-s ,", 0,
       {"digits grouped by spaces, as \"28\u00A0800\"", "unit or currency after the number, as \"12,50 Kč\"", advice}},
      {"jednotky_anglicky", "-s ,", 0, {"the entries write decimals with \".\", as \"0.5\": read them with --separator ."}},
      {"poradi_strednik_utf8", "-s ,", 0, {"column left out, naming no input: 14 \"Poznámka\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string errors;
    const ProgramRun run = Run(c.arguments, kTeacher / (std::string(c.file) + ".csv"), &errors);
    EXPECT_EQ(run.status, c.status);
    for (const std::string& text : c.said) {
      const std::size_t at = errors.find(text);
      EXPECT_NE(at, std::string::npos) << errors;
      EXPECT_EQ(errors.find(text, at + 1), std::string::npos) << errors;
    }
    // No row of text ever becomes a record.
    EXPECT_EQ(run.output.find("Tpcs"), std::string::npos) << run.output;
  }
}

// The columns of a named header in any order, each named in any of the ways
// a spreadsheet or a teacher writes it, give the canonical output.
TEST_F(TeacherFiles, ANamedHeaderInAnyOrderGivesTheCanonicalOutput) {
  const std::vector<std::vector<std::string>> names = {
      {"Směna", "SMENA", "Sme\u030Cna", "Směna / stroj", "Datum"},
      {"Tpcs", "Tpcs [s]", "T_pcs (s):", "\u00A0tpcs", "Provozní čas směny [s]", "PROVOZNI  CAS SMENY"},
      {"Torg", "Torg [s]", "Organizační (výrobní) prostoje (s)"},
      {"Tosob", "TOSOB:", "Čas na odpočinek a osobní potřebu"},
      {"Tpu", "Tpu [s]", "Prostoj v důsledku preventivní údržby [s]"},
      {"Tup", "T_up", "Prostoj v du\u030Asledku u\u0301dr\u017Eby po poruše"},
      {"Tps", "Tps (s)", "Prostoj v důsledku přestavování a seřizování:"},
      {"Ttp", "ttp", "Prostoj v důsledku odstraňování technologických poruch [s]"},
      {"Wjm", "Wjm [ks/s]", "Jmenovitá (teoretická) výkonnost výrobního zařízení [kus/s]"},
      {"Qh", "Qh\u202F[ks]", "Hrubá produkce za operativní čas směny"},
      {"Zchyb", "Z_chyb", "Počet neshodných výrobků v důsledku chybného výrobního procesu [kus]"},
      {"Znab", "Znab [ks]", "Počet neshodných výrobků v důsledku náběhu výroby"},
      {"CV", "CV [Kč/ks]", "Výrobní cena jednoho výrobku (Kč/kus)"}};
  const std::filesystem::path canonicalFile = Write("canonical.csv", Csv(kJednotky));
  const ProgramRun canonical = Run("-s , --header yes", canonicalFile);
  std::mt19937 random(19);
  for (int round = 0; round < 24; ++round) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    Table table(kJednotky.size());
    for (std::size_t column : order) {
      table[0].push_back(names[column][random() % names[column].size()]);
      for (std::size_t row = 1; row < table.size(); ++row) table[row].push_back(kJednotky[row][column]);
    }
    SCOPED_TRACE(Csv(Table{table[0]}));
    const ProgramRun run = Run("-s ,", Write("permuted.csv", Csv(table)));
    EXPECT_EQ(run.status, 0);
    // The output header names the label column as the input did.
    const std::size_t labelEnd = run.output.find(';');
    EXPECT_EQ(run.output.substr(labelEnd), canonical.output.substr(canonical.output.find(';')));
  }
}

TEST_F(TeacherFiles, AHeaderInTheMiddleIsSkippedOrStopsTheRun) {
  const std::string first = Csv(kJednotky);
  std::string errors;
  const ProgramRun twice = Run("-s ,", Write("twice.csv", first + first), &errors);
  EXPECT_EQ(twice.status, 0);
  const ProgramRun once = Run("-s ,", Write("once.csv", first));
  EXPECT_EQ(twice.output, once.output + once.output.substr(once.output.find('\n') + 1));
  EXPECT_EQ(errors, "tpm-calc: line 5 repeats the header; skipped\n");
  std::ifstream poradi(kTeacher / "poradi_strednik_utf8.csv", std::ios::binary);
  const std::string reordered((std::istreambuf_iterator<char>(poradi)), std::istreambuf_iterator<char>());
  const ProgramRun other = Run("-s ,", Write("other.csv", first + reordered), &errors);
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(errors, "tpm-calc: line 5 holds a header whose columns stand otherwise than in the first header\n");
}

TEST_F(TeacherFiles, TheOutputsByteOrderMark) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* file;
    const char* arguments;
    bool marked;
  };
  for (const Case& c : {Case{"jednotky_strednik_utf8", "", false}, Case{"jednotky_strednik_utf8", "--bom yes", true},
                        Case{"jednotky_strednik_cp1250", "", true}, Case{"jednotky_strednik_cp1250", "--bom no", false},
                        Case{"jednotky_utf16", "", true}}) {
    SCOPED_TRACE(std::string(c.file) + " " + c.arguments);
    const ProgramRun run = Run(std::string("-s , ") + c.arguments, kTeacher / (std::string(c.file) + ".csv"));
    EXPECT_EQ(run.output.starts_with(mark), c.marked);
    EXPECT_EQ(run.output.find(mark, 1), std::string::npos);
  }
  // A UTF-8 mark decides even when a byte further on is not UTF-8, and the
  // output is marked as the input was.
  std::string marked = mark + Csv(kJednotky);
  marked.replace(marked.find("Linka č. 2"), std::string("Linka č. 2").size(), "Linka \xE8. 2");
  std::string errors;
  const ProgramRun run = Run("-s ,", Write("marked.csv", marked), &errors);
  EXPECT_TRUE(run.output.starts_with(mark + "Směna;outcome;"));
  EXPECT_NE(run.output.find("\nLinka č. 1 – ranní;ok;"), std::string::npos);
  EXPECT_NE(run.output.find("\nLinka \uFFFD. 2;ok;"), std::string::npos);
  EXPECT_NE(errors.find("line 4 holds bytes that are not UTF-8"), std::string::npos) << errors;
  const ProgramRun generated = tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " --generate 1 --bom yes");
  EXPECT_TRUE(generated.output.starts_with(mark + "Směna;"));
  EXPECT_FALSE(tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " --generate 1").output.starts_with(mark));
}

// No shift that gives an error reaches students: the worksheet and the key
// stop at it, naming its line and field, and leave no page.
TEST_F(TeacherFiles, AWorksheetOrKeyTakesNoErrorRecord) {
  Table table = kJednotky;
  table[2][8] = "0.5";
  const std::filesystem::path input = Write("error.csv", Csv(table));
  for (const char* kind : {"--worksheet", "--key"}) {
    SCOPED_TRACE(kind);
    const std::filesystem::path page = dir_ / "page.html";
    std::string errors;
    const ProgramRun run = Run("-s , " + std::string(kind) + " " + Quoted(page.string()), input, &errors);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(errors, "tpm-calc: the record on line 3, field Wjm (Jmenovitá (teoretická) výkonnost výrobního "
                      "zařízení [kus/s]) gives an error, and no worksheet or key takes one: '0.5' is not a valid "
                      "floating point value.\n");
    EXPECT_FALSE(std::filesystem::exists(page));
  }
  EXPECT_EQ(Run("-s , --report " + Quoted((dir_ / "handout.html").string()), input).status, 0);
}

}  // namespace

// Class lists as LibreOffice Calc saves them and as Moodle exports its
// participants: each student is paired with the same variant whatever the
// delimiter and encoding, by the names of the columns; a list that names
// no name column stops the run and says what it looked for.
TEST_F(TeacherFiles, AClassListIsReadByItsColumnNames) {
  const std::filesystem::path moodle = std::filesystem::path(TPM_FIXTURES_DIR) / "moodle";
  const std::vector<std::string> kTrida = {"Šárka Veselá (A24101)", "Čeněk Šťastný (A24102)",
                                           "Řehoř Žák (A24103)", "Žofie Čížková (A24104)"};
  struct Case {
    std::filesystem::path file;
    std::vector<std::string> names;  // the results' first column; empty when the run stops
    std::vector<std::string> notes;  // pieces of standard error, in order
  };
  const Case cases[] = {
      {kTeacher / "trida_strednik_cp1250.csv", kTrida, {"not UTF-8; read as Windows-1250"}},
      {kTeacher / "trida_carka_utf8.csv", kTrida, {"separated by \",\""}},
      {kTeacher / "trida_tabulator_utf8.csv", kTrida, {"separated by a tab"}},
      // One row pasted from a Windows-1250 list: read line by line, no name moves.
      {kTeacher / "trida_smisena.csv", kTrida, {"UTF-8 except on lines 5, which are read as Windows-1250"}},
      {kTeacher / "prijmeni_jmeno_carka_utf8.csv", {"Veselá Šárka", "Šťastný Čeněk"}, {"left out: 2 \"Třída\""}},
      {kTeacher / "jmenovci_strednik_utf8.csv",
       {"Jiří Novák (řádek 2)", "Eva Nová", "Jiří Novák (řádek 4)"},
       {"\"Jiří Novák\" more than once without a student number (rows 2, 4)"}},
      {moodle / "participants.csv",
       {"Bořivoj Dvořák (A24102)", "Ludmila Hůlková (A24110)", "Eliška Kučerová (A24105)", "Jiří Novák (A24107)",
        "Jiří Novák (A24108)"},
       {"separated by \",\"", "left out: 4 \"Email address\", 5 \"Groups\""}},
      {moodle / "participants-identity-email-only.csv",
       {"Bořivoj Dvořák", "Ludmila Hůlková", "Eliška Kučerová", "Jiří Novák (řádek 5)", "Jiří Novák (řádek 6)"},
       {"(rows 5, 6)"}},
      {kTeacher / "bez_zahlavi_strednik_utf8.csv", {},
       {"first row (\"Šárka Veselá\") names no column of names", "\"Jméno a příjmení\"", "\"First name\"",
        "\"Osobní číslo\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    std::string errors;
    const ProgramRun run = Run("-s , --seed 7 --class", c.file, &errors);
    std::size_t at = 0;
    for (const std::string& note : c.notes) {
      at = errors.find(note, at);
      EXPECT_NE(at, std::string::npos) << note << "\n" << errors;
      if (at == std::string::npos) break;
    }
    if (c.names.empty()) {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.output, "");
      continue;
    }
    ASSERT_EQ(run.status, 0) << errors;
    std::vector<std::string> names;
    std::vector<std::string> codes;
    std::istringstream lines(run.output);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line) && names.size() < c.names.size()) {
      names.push_back(line.substr(0, line.find(';')));
      codes.push_back(line.substr(line.find(';') + 1, 11));
    }
    EXPECT_EQ(names, c.names);
    // The same seed gives the same variants in the same order, whatever the file's form.
    const std::string firstCodes[] = {"24H-8PV-HR9", "253-9RY-D5B"};  // seed 7
    EXPECT_EQ(codes[0], firstCodes[0]);
    EXPECT_EQ(codes[1], firstCodes[1]);
  }
}

// The results follow the class list's line ends.
TEST_F(TeacherFiles, ClassResultsFollowTheListsLineEnds) {
  const ProgramRun crlf = Run("-s , --class", Write("crlf.csv", "Jméno a příjmení;Číslo\r\nEva Nová;1\r\n"));
  ASSERT_EQ(crlf.status, 0);
  EXPECT_NE(crlf.output.find("\r\nEva Nová (1);"), std::string::npos) << crlf.output;
  const ProgramRun lf = Run("-s , --class", Write("lf.csv", "Jméno a příjmení;Číslo\nEva Nová;1\n"));
  EXPECT_EQ(lf.output.find('\r'), std::string::npos);
}
