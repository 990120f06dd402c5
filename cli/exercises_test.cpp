// A variant for every student, run as a program: the class list's shifts,
// their codes, and the key, the results and the Moodle questions made of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "testing/shell_run.h"

namespace {

using tpm::test::ProgramRun;

ProgramRun TpmCalc(const std::string& arguments) {
  return tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " " + arguments + " 2>&1");
}

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == at) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// A class of 30 in a file of its own, with a header as a teacher writes it.
class ClassOf30 : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tpm-class-XXXXXX";
    directory_ = mkdtemp(pattern);
    std::ofstream list(Path("studenti.csv"));
    list << "Příjmení a jméno;Osobní číslo\n";
    for (int i = 1; i <= 30; ++i) list << "Nováková Žofie " << i << ";" << 400000 + i << "\n";
  }
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf " + directory_).c_str()), 0); }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }

  // The results CSV's records after its header: name, code, outcome, texts.
  std::vector<std::vector<std::string>> Results(const std::string& options = "") const {
    const ProgramRun run = tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " -s , --class " + Path("studenti.csv") +
                                            " --seed 7 --refused 2 " + options + " 2>/dev/null");
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::vector<std::string>> records;
    for (const std::string& line : Split(run.output, '\n')) {
      if (!line.empty()) records.push_back(Split(line, ';'));
    }
    if (records.front()[0].starts_with("\xEF\xBB\xBF")) records.front()[0].erase(0, 3);
    EXPECT_EQ(records.front()[0], "Jméno");
    EXPECT_EQ(records.front()[1], "Kód");
    records.erase(records.begin());
    return records;
  }

  std::string directory_;
};

TEST_F(ClassOf30, ThirtyDistinctVariantsEachRebuiltByItsCode) {
  const std::vector<std::vector<std::string>> results = Results();
  ASSERT_EQ(results.size(), 30u);
  std::set<std::string> codes;
  int refused = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::vector<std::string>& record = results[i];
    EXPECT_EQ(record[0], "Nováková Žofie " + std::to_string(i + 1) + " (" + std::to_string(400001 + i) + ")");
    codes.insert(record[1]);
    refused += record[2] == "refused" ? 1 : 0;
    const ProgramRun rebuilt = TpmCalc("-s , --variant " + record[1]);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
    const std::vector<std::string> row = Split(Split(rebuilt.output, '\n')[1], ';');
    EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()),
              std::vector<std::string>(record.begin() + 1, record.end()));
  }
  EXPECT_EQ(codes.size(), 30u);
  EXPECT_EQ(refused, 2);
  // The same seed gives the same variants; another seed others; a list in
  // Windows-1250, as Czech Excel saves it, the same names.
  EXPECT_EQ(Results(), results);
  ASSERT_EQ(std::system(("iconv -f UTF-8 -t WINDOWS-1250 " + Path("studenti.csv") + " > " + Path("cp.csv") + " && mv " +
               Path("cp.csv") + " " + Path("studenti.csv")).c_str()), 0);
  EXPECT_EQ(Results(), results);
  const ProgramRun forExcel =
      tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " -s , --class " + Path("studenti.csv") + " 2>/dev/null");
  EXPECT_TRUE(forExcel.output.starts_with("\xEF\xBB\xBF"));  // Czech Excel reads it as UTF-8
  EXPECT_NE(Results("--seed 8")[0][1], results[0][1]);
}

// Half a unit of the last digit of a displayed text, as Moodle writes it.
std::string Tolerance(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return "0.5";
  return "0." + std::string(text.size() - comma - 1, '0') + "5";
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

TEST_F(ClassOf30, TheKeyAndTheMoodleQuestionsAgreeWithTheResults) {
  const std::vector<std::vector<std::string>> results = Results();
  ASSERT_EQ(TpmCalc("-s , --class " + Path("studenti.csv") + " --seed 7 --refused 2 --key " + Path("key.html")).status, 0);
  ASSERT_EQ(TpmCalc("-s , --class " + Path("studenti.csv") + " --seed 7 --refused 2 --moodle " + Path("quiz.xml")).status, 0);
  std::stringstream key;
  key << std::ifstream(Path("key.html")).rdbuf();
  // The Moodle file parsed back: a line per question, its id number, then
  // each sub-question's answer as "value:tolerance", or "refused:" and the
  // right choice.
  const ProgramRun parsed = tpm::test::Shell(
      "python3 -c 'import re,sys,xml.etree.ElementTree as E\n"
      "q=E.parse(sys.argv[1]).getroot().findall(\"question\")\n"
      "assert q[0].get(\"type\")==\"category\"; print(q[0].find(\"category/text\").text)\n"
      "for x in q[1:]:\n"
      " t=x.find(\"questiontext/text\").text\n"
      " a=re.findall(r\"\\{1:NUMERICAL:=([^:]*):([^#]*)#\", t)\n"
      " m=re.findall(r\"~=Ne: ([^~}]*)\", t)\n"
      " print(x.find(\"idnumber\").text, *[v+\":\"+e for v,e in a], *[\"refused:\"+c for c in m])' " +
      Path("quiz.xml"));
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  std::vector<std::string> lines = Split(parsed.output, '\n');
  EXPECT_EQ(lines[0], "$course$/top/TPM/studenti, seed 7");
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::vector<std::string>& record = results[i];
    const std::vector<std::string> question = Split(lines[i + 1], ' ');
    EXPECT_EQ(question[0], record[1]);
    const std::size_t row = key.str().find("<td class=\"code\">" + record[1] + "</td>");
    ASSERT_NE(row, std::string::npos) << record[1];
    if (record[2] == "refused") {
      EXPECT_TRUE(question.size() >= 2 && question[1].starts_with("refused:")) << lines[i + 1];
      continue;
    }
    ASSERT_EQ(question.size(), 12u) << lines[i + 1];
    std::string cells;
    for (std::size_t k = 0; k < 11; ++k) {
      std::string value = Trimmed(record[3 + k]);
      const std::string tolerance = Tolerance(value);
      if (const std::size_t comma = value.find(','); comma != std::string::npos) value[comma] = '.';
      EXPECT_EQ(question[1 + k], value + ":" + tolerance);
      cells += "<td class=\"result\">" + record[3 + k] + "</td>";
    }
    EXPECT_EQ(key.str().compare(key.str().find("</td>", row) + 5, cells.size(), cells), 0) << record[1];
  }
  // The key lists them again by code.
  EXPECT_NE(key.str().find("Podle kódu varianty"), std::string::npos);
}

// Names that could break the XML, the CDATA, a Cloze question or a
// spreadsheet reach every output as they are, and do nothing there.
TEST_F(ClassOf30, NamesAreTextEverywhere) {
  {
    std::ofstream list(Path("studenti.csv"));
    list << "Student\nA]]>B\n<b>&amp\n{1:NUMERICAL:=1}\n=1+1\n";
  }
  const std::vector<std::vector<std::string>> results = Results("--refused 0");
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[3][0], "'=1+1");
  ASSERT_EQ(TpmCalc("-s , --class " + Path("studenti.csv") + " --moodle " + Path("quiz.xml")).status, 0);
  ASSERT_EQ(TpmCalc("-s , --class " + Path("studenti.csv") + " --site https://example.edu/tpm/ --worksheet " +
                    Path("sheet.html")).status,
            0);
  const ProgramRun parsed = tpm::test::Shell(
      "python3 -c 'import sys,xml.etree.ElementTree as E\n"
      "E.parse(sys.argv[2])\n"
      "for x in E.parse(sys.argv[1]).getroot().findall(\"question\")[1:]:\n"
      " t=x.find(\"questiontext/text\").text\n"
      " print(x.find(\"name/text\").text.split(\" \")[0], t.count(\"{1:\"), \"A]]>B\" in t or \"=1+1\" in t)' " +
      Path("quiz.xml") + " " + Path("sheet.html"));
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  // The Moodle bank names no student: a random question shows one student's question to another.
  EXPECT_EQ(parsed.output, "Varianta 11 False\nVarianta 11 False\nVarianta 11 False\nVarianta 11 False\n");
}

TEST(Variant, ACodeMistypedOrFromANewerGeneratorIsRefused) {
  EXPECT_EQ(TpmCalc("--variant 1BS-TJD-MRB").status, 2);
  const ProgramRun newer = TpmCalc("--variant 920-000-007");
  EXPECT_EQ(newer.status, 2);
  EXPECT_NE(newer.output.find("generator version 9"), std::string::npos) << newer.output;
}

// Generated shifts edited in a spreadsheet: a record whose entries are no
// longer its code's shift has "upraveno" in place of the code on the
// worksheet, the key and the Moodle bank, no link to the check page, and a
// note; the others keep their codes, blanks around an entry aside.
TEST_F(ClassOf30, AnEditedShiftKeepsNoCode) {
  const ProgramRun generated = TpmCalc("-s , --generate 3");
  ASSERT_EQ(generated.status, 0);
  std::vector<std::string> lines = Split(generated.output, '\n');
  const std::vector<std::string> second = Split(lines[2], ';');
  // Tpcs of the second shift one less; the third's between blanks.
  const std::size_t tpcs = lines[2].find(';', lines[2].find(';') + 1) + 1;
  lines[2].replace(tpcs, second[2].size(), std::to_string(std::stol(second[2]) - 1));
  lines[3].insert(lines[3].find(';', lines[3].find(';') + 1) + 1, " ");
  {
    std::ofstream edited(Path("smeny.csv"));
    for (const std::string& line : lines) edited << line << "\n";
  }
  for (const std::string& page : {std::string("--key ") + Path("k.html"),
                                  "--site https://example.edu/tpm/ --worksheet " + Path("k.html"),
                                  std::string("--moodle ") + Path("k.html")}) {
    SCOPED_TRACE(page);
    const ProgramRun run = TpmCalc("-s , " + page + " " + Path("smeny.csv"));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("the record on line 3 has the variant code " + second[1] +
                              ", but its entries differ from that code's shift"),
              std::string::npos)
        << run.output;
    std::stringstream html;
    html << std::ifstream(Path("k.html")).rdbuf();
    EXPECT_EQ(html.str().find(second[1]), std::string::npos);
    EXPECT_NE(html.str().find("<span class=\"code\">upraveno</span>") + html.str().find("<td class=\"code\">upraveno</td>") +
                  html.str().find("Směna 2 (upraveno)"),
              3 * std::string::npos);
    EXPECT_NE(html.str().find(Split(lines[1], ';')[1]), std::string::npos);
    EXPECT_NE(html.str().find(Split(lines[3], ';')[1]), std::string::npos);
  }
}

// The results in Czech when asked, for a teacher's spreadsheet; in the
// names in code by default, for scripts.
TEST_F(ClassOf30, ResultsInCzechWhenAsked) {
  for (const auto& [option, header, refused] :
       {std::tuple{"", "Jméno;Kód;outcome;ProductiveTime;", ";refused;"},
        std::tuple{"--language cs", "Jméno;Kód;Výsledek;Produktivní čas směny;", ";odmítnuto;"}}) {
    SCOPED_TRACE(option);
    const ProgramRun run = tpm::test::Shell(std::string(TPM_CALC_COMMAND) + " -s , --class " + Path("studenti.csv") +
                                            " --seed 7 --refused 2 " + option + " 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.output.starts_with(header)) << run.output.substr(0, 200);
    std::size_t count = 0;
    for (std::size_t at = run.output.find(refused); at != std::string::npos; at = run.output.find(refused, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 2u);
  }
}

}  // namespace
