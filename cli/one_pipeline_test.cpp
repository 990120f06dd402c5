// tpm-calc run as a program over both kinds of source, shifts read from a
// file and shifts made by the generator (--generate, --class): faults of the
// old CSV detour as rows of one table, every document of a class from one
// run, and the bounds of class mode.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/shell_run.h"

namespace {

using tpm::test::kSanitized;
using tpm::test::PeakMebibytes;
using tpm::test::ProgramRun;

const std::string kTpmCalc = TPM_CALC_COMMAND;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The number of fields of each record of CSV text, quoting as RFC 4180 asks.
std::vector<std::size_t> FieldCounts(const std::string& text, char delimiter) {
  std::vector<std::size_t> counts;
  std::size_t fields = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == delimiter) {
      ++fields;
    } else if (c == '\n') {
      counts.push_back(fields);
      fields = 1;
    }
  }
  return counts;
}

class OnePipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    // Class lists (by ";" and by ","), and a file of shifts, in the test's folder.
    std::ofstream(Path("t.csv")) << "Jméno a příjmení;Osobní číslo\nAlice Nová;1\nBob Starý;2\nCyril Malý;3\n";
    std::ofstream(Path("tc.csv")) << "Jméno a příjmení,Osobní číslo\nAlice Nová,1\nBob Starý,2\nCyril Malý,3\n";
    std::ofstream(Path("s.csv")) << "28800;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5\n";
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // Runs a shell line in the test's folder, each word "tpm-calc" standing
  // for the program built, standard error joined to the output.
  ProgramRun Run(const std::string& line) const {
    std::string command = line;
    constexpr std::string_view kWord = "tpm-calc ";
    for (std::size_t at = command.find(kWord); at != std::string::npos; at = command.find(kWord, at + kTpmCalc.size())) {
      command.replace(at, kWord.size() - 1, kTpmCalc);
    }
    return tpm::test::Shell("cd '" + folder_.Name() + "' && { " + command + " ; } 2>&1");
  }

  tpm::test::TemporaryFolder folder_;
};

// Faults of the old CSV detour, for shifts read from a file and made ones.
// Each row: where the shifts come from, the command ("T" is tpm-calc), its
// exit status, what its output holds and what it must not, and the files that
// must stay as they were or not be written at all.
TEST_F(OnePipeline, TheFaultsOfTheDetourThroughCsvText) {
  struct Row {
    const char* fault;
    const char* source;  // "file" or "made"
    std::string line;
    int status;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
    std::vector<std::string> unchanged;    // files that keep their bytes
    std::vector<std::string> notWritten;   // files that must not exist afterwards
  };
  const Row rows[] = {
      // 1. --generate with -d , writes CSV that reads back: "0,023" is quoted.
      {"generated CSV with -d , and -s ,", "file",
       "tpm-calc --generate 3 --seed 1 -s , -d , > g.csv && tpm-calc -s , -d , g.csv", 0,
       {"Směna 1,23F-7A9-PKK,ok,", "Směna 3,"}, {"error"}, {}, {}},
      {"generated CSV with -d , and -s ,", "file", "tpm-calc --generate 2 --seed 1 -s , -d , | tpm-calc -s , -d , --key k.html", 0,
       {}, {"error"}, {}, {}},
      {"a class's results with -d , and -s ,", "made", "tpm-calc --class tc.csv --seed 1 -s , -d ,", 0,
       {"Alice Nová (1),", ",ok,"}, {"error"}, {}, {}},
      // 2. The field named is the one the core was converting.
      {"a quote in Tup, 1 in Tpcs", "file",
       "printf \"1;0;0;0;'1';0;0;1;1;0;0;1\\n\" > q.csv; tpm-calc -s , --key k.html q.csv", 2,
       {"field Tup (Prostoj v důsledku údržby po poruše [s])"}, {"field Tpcs"}, {}, {"k.html"}},
      {"a quote in Tup, on the handout", "file",
       "printf \"1;0;0;0;'1';0;0;1;1;0;0;1\\n\" > q.csv; tpm-calc -s , --report - q.csv", 0,
       {"<p>Chybné pole: Prostoj v důsledku údržby po poruše [s] (Tup)</p>"}, {"(Tpcs)</p>"}, {}, {}},
      {"1E400 in Wjm", "file", "printf '1;0;0;0;0;0;0;1E400;1;0;0;1\\n' > w.csv; tpm-calc -s , --worksheet x.html w.csv", 2,
       {"field Wjm (", "Floating point overflow."}, {}, {}, {"x.html"}},
      {"1E400 in Wjm, among all documents", "file",
       "printf '1;0;0;0;0;0;0;1E400;1;0;0;1\\n' > w.csv; tpm-calc -s , -k k.html -r r.html --csv c.csv w.csv", 2,
       {"field Wjm ("}, {}, {}, {"k.html", "r.html", "c.csv"}},
      {"an overflow in a formula names no field", "file",
       "printf '28800;1800;1800;1200;900;600;300;0,5;10000;150;50;1E305\\n' > o.csv; tpm-calc -s , --key k.html o.csv", 2,
       {"the record on line 1 gives an error"}, {"field"}, {}, {"k.html"}},
      // 3. No output is the input, whichever source it is.
      {"standard output appended to the input", "file", "tpm-calc -s , s.csv >> s.csv", 2,
       {"standard output is the input file s.csv"}, {}, {"s.csv"}, {}},
      {"standard output appended to the input", "made", "tpm-calc -s , --class t.csv >> t.csv", 2,
       {"standard output is the input file t.csv"}, {}, {"t.csv"}, {}},
      {"standard output appended to standard input", "made", "tpm-calc -s , --class - < t.csv >> t.csv", 2,
       {"standard output is the same file as standard input"}, {}, {"t.csv"}, {}},
      {"a page over the input", "file", "tpm-calc -s , --key s.csv s.csv", 2, {"s.csv is the input file"}, {}, {"s.csv"}, {}},
      {"a page over the input", "made", "tpm-calc -s , --class t.csv --site https://example.edu/tpm/ --worksheet t.csv", 2, {"t.csv is the input file"}, {},
       {"t.csv"}, {}},
      {"the results CSV over the input beside a page", "file", "tpm-calc -s , --key k.html --csv s.csv s.csv", 2,
       {"s.csv is the input file"}, {}, {"s.csv"}, {"k.html"}},
      {"the results CSV over the input beside a page", "made", "tpm-calc -s , --class t.csv --key k.html --csv ./t.csv", 2,
       {"./t.csv is the input file"}, {}, {"t.csv"}, {"k.html"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.fault) + " (" + row.source + "): " + row.line);
    std::vector<std::string> before;
    for (const std::string& file : row.unchanged) before.push_back(Contents(Path(file)));
    for (const std::string& file : row.notWritten) std::filesystem::remove(Path(file));
    const ProgramRun run = Run(row.line);
    EXPECT_EQ(run.status, row.status) << run.output;
    for (const std::string& part : row.holds) EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
    for (const std::string& part : row.lacks) EXPECT_EQ(run.output.find(part), std::string::npos) << part << "\n" << run.output;
    for (std::size_t i = 0; i < row.unchanged.size(); ++i) EXPECT_EQ(Contents(Path(row.unchanged[i])), before[i]);
    for (const std::string& file : row.notWritten) EXPECT_FALSE(std::filesystem::exists(Path(file))) << file;
  }
  // The made shifts' CSV, with the decimal comma as delimiter too, has the
  // header's number of fields in each record.
  for (const std::string& line : {std::string("tpm-calc --generate 5 --seed 1 -s , -d ,"), std::string("tpm-calc --generate 5 --seed 1 -s , -d , --csv -"),
                                  std::string("tpm-calc --class tc.csv --seed 1 -s , -d ,")}) {
    SCOPED_TRACE(line);
    const ProgramRun run = Run(line);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::size_t> counts = FieldCounts(run.output, ',');
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(std::count(counts.begin(), counts.end(), counts.front()), static_cast<long>(counts.size())) << run.output;
  }
}

// Every document of a class in one run: the same bytes as a run for each,
// from one drawing; none is written unless all are.
TEST_F(OnePipeline, AllOfAClassInOneRun) {
  const std::string options = "-s , --class t.csv --seed 7 --refused 1";
  const ProgramRun all = Run("tpm-calc " + options +
                             " --site https://example.edu/tpm/ -w all-w.html -k all-k.html -m all-m.xml -r all-r.html "
                             "--csv all-c.csv");
  ASSERT_EQ(all.status, 0) << all.output;
  const struct {
    const char* option;
    const char* all;
  } documents[] = {{"--site https://example.edu/tpm/ -w", "all-w.html"}, {"-k", "all-k.html"}, {"-m", "all-m.xml"}, {"-r", "all-r.html"}, {"--csv", "all-c.csv"}};
  for (const auto& document : documents) {
    SCOPED_TRACE(document.option);
    ASSERT_EQ(Run("tpm-calc " + options + " " + document.option + " one").status, 0);
    EXPECT_EQ(Contents(Path(document.all)), Contents(Path("one")));
  }
  // Without --csv the results go to standard output beside no page; with it,
  // to its file, or to standard output as "-".
  EXPECT_EQ(Run("tpm-calc " + options).output, Contents(Path("all-c.csv")));
  EXPECT_EQ(Run("tpm-calc " + options + " -k k.html --csv -").output, Contents(Path("all-c.csv")));
  EXPECT_EQ(Run("tpm-calc " + options + " -k k.html").output, "");
  // A key by name and again by code, listing every student twice.
  const std::string key = Contents(Path("all-k.html"));
  EXPECT_EQ(Occurrences(key, "Alice Nová (1)"), 2u);
  EXPECT_EQ(Occurrences(key, "<h2>Podle kódu varianty</h2>"), 1u);
  // One document that cannot be written: none of them is.
  const ProgramRun failed =
      Run("tpm-calc " + options + " -k new-k.html --site https://example.edu/tpm/ -w no/such/folder/w.html");
  EXPECT_EQ(failed.status, 2);
  EXPECT_FALSE(std::filesystem::exists(Path("new-k.html")));
  const ProgramRun twice = Run("tpm-calc " + options + " -k a.html --key b.html");
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.output, "tpm-calc: --key is given twice (see tpm-calc --help)\n");
}


// A class list has a largest size; at that size the key, which lists every
// student twice, and the results are written without holding the class's
// rows, within the manual's bound.
TEST_F(OnePipeline, AClassIsBoundedInSizeAndMemory) {
  // Ten thousand students take minutes under the emulator; the native and
  // sanitized runs of the same code check the bound.
  if (TPM_CALC_EMULATED) GTEST_SKIP() << "a class of the largest size is not run under the emulator";
  constexpr int kLargest = 10000;
  {
    std::ofstream list(Path("large.csv"));
    list << "Jméno a příjmení;Osobní číslo\n";
    for (int i = 1; i <= kLargest; ++i) list << "Studentka Číslo " << i << ";" << 100000 + i << "\n";
  }
  const std::string run = "cd '" + folder_.Name() + "' && " + kTpmCalc + " -s , --class large.csv --key k.html --csv c.csv";
  const long peak = PeakMebibytes(run);
  if (!kSanitized) {
    EXPECT_LT(peak, 64);
  }
  EXPECT_EQ(Occurrences(Contents(Path("k.html")), "Studentka Číslo 9999 (109999)"), 2u);
  std::ofstream(Path("large.csv"), std::ios::app) << "Jeden Navíc;1\n";
  const ProgramRun refused = Run("tpm-calc -s , --class large.csv");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.output,
            "tpm-calc: large.csv: the class list names more than 10000 students; a class gets at most that many "
            "shifts\n");
}

// The largest documents the manual names, for a class of kMaxClassStudents
// with names of 50 characters and a --site address of 60: each document's
// bytes a student, measured on a class of 200, times the largest class.
TEST_F(OnePipeline, TheLargestDocumentsAreWithinTheManualsSizes) {
  constexpr int kStudents = 200;
  constexpr double kLargest = 10000;
  {
    std::ofstream list(Path("names.csv"));
    list << "Jméno a příjmení;Osobní číslo\n";
    for (int i = 0; i < kStudents; ++i) list << "Žofie Řeřichová-Šťastná " << std::string(20, 'x') << i % 10 << "xxxx;" << 1000000 + i << "\n";
  }
  const std::string site = "https://tpm.example.edu/katedra-prumysloveho-inzenyrstvi/tp/";
  ASSERT_EQ(site.size(), 60u);
  const ProgramRun run = Run("tpm-calc -s , --class names.csv -w w.html --site " + site +
                             " -k k.html -m m.xml -r r.html --csv c.csv 2>/dev/null");
  ASSERT_EQ(run.status, 0) << run.output;
  // The manual's figures, in MB (10^6 bytes).
  const struct {
    const char* file;
    double megabytes;
  } largest[] = {{"w.html", 150}, {"r.html", 150}, {"m.xml", 200}, {"k.html", 12}, {"c.csv", 2}};
  for (const auto& document : largest) {
    const double bytes = static_cast<double>(std::filesystem::file_size(Path(document.file)));
    EXPECT_LT(bytes / kStudents * kLargest, document.megabytes * 1e6) << document.file;
  }
}

}  // namespace
