// tpm-calc run as a program: options, files, exit status.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/testing/worked_examples.h"
#include "testing/shell_run.h"

namespace {

using tpm::test::ProgramRun;
using tpm::test::Shell;

constexpr const char* kTpmCalc = TPM_CALC_COMMAND;

template <std::size_t N>
std::string Record(const std::array<std::string_view, N>& texts) {
  return tpm::test::Joined(texts) + "\n";
}

// Runs tpm-calc with `arguments`, standard error joined to standard output.
ProgramRun TpmCalc(const std::string& arguments) {
  return Shell(std::string(kTpmCalc) + " 2>&1 " + arguments);
}

// Memory limits and figures mean nothing under AddressSanitizer, which
// reserves terabytes of address space and keeps freed memory aside, or under
// an emulator (kSanitized).
using tpm::test::kSanitized;
using tpm::test::PeakMebibytes;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class TpmCalcProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tpm-calc-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directory(dir_);
    path_ = dir_ / "shifts.csv";
    std::ofstream(path_) <<
        // A, B, C, D of the worked examples, then each kind of failure.
        Record(tpm::test::kExampleA.entries) + Record(tpm::test::kExampleB.entries) +
        Record(tpm::test::kExampleC.entries) + Record(tpm::test::kExampleD.entries) +
        "28800;1800;1800;1200;900;600;300;0,5;10000;150;50;1E305\n"
        "28800;1800;1800;1200;900;600;300;0.5;10000;150;50;12,5\n"
        "1;2;3;4;5;6;7;8;9;10;11;12;13;14\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Quoted(const std::filesystem::path& path) const { return "'" + path.string() + "'"; }

  // The names in the test's folder, to see that no temporary file is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
  std::filesystem::path path_;
};

TEST_F(TpmCalcProgram, ReproducesTheWorkedExamplesAndErrors) {
  const ProgramRun run = TpmCalc("--separator , '" + path_.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "ok;" + Record(tpm::test::kExampleA.results) + "ok;" + Record(tpm::test::kExampleB.results) +
            "ok;" + Record(tpm::test::kExampleC.results) +
            "refused;Pro zadané honoty nelze spočítat produktivitu údržby!\n"
            "error;Floating point overflow.\n"
            "error;'0.5' is not a valid floating point value.\n"
            "error;The record on line 7 has 14 fields instead of 12 (or 13 with a label first).\n");
}

TEST_F(TpmCalcProgram, ReadsStandardInputWithTheLocaleSeparator) {
  // C.UTF-8 has "." as its separator, so the comma texts are refused.
  const ProgramRun run = TpmCalc("< '" + path_.string() + "' | head -n 1");
  EXPECT_EQ(run.output, "error;'0,5' is not a valid floating point value.\n");
  std::ofstream(path_) << "28800,1800,1800,1200,900,600,300,0.5,10000,150,50,12.5\n";
  const ProgramRun dotted = TpmCalc("-d , -s . - < '" + path_.string() + "'");
  EXPECT_EQ(dotted.output, "ok,25200,22200,0.4505,9800, 122500,0.8750,0.8810,0.9009,0.9800,0.6806,0.7778\n");
}

TEST_F(TpmCalcProgram, UsageErrorsAndUnreadableFilesExitWithTwo) {
  for (const std::string arguments : {"--separator ,,", "--separator ''", "--separator 5", "--delimiter ';;'",
                                      "--bogus", "a.csv b.csv", "/nonexistent/input.csv", "--separator",
                                      "--delimiter 5", "--delimiter e", "--delimiter +", "--delimiter '\"'"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = TpmCalc(arguments + " </dev/null");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output.rfind("tpm-calc: ", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

TEST_F(TpmCalcProgram, ReportGoesToItsFile) {
  const std::filesystem::path report = path_.string() + ".html";
  const ProgramRun run = TpmCalc("--separator , --report '" + report.string() + "' '" + path_.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  std::ifstream written(report);
  const std::string page((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("<section class=\"record\"><h1>Směna 7</h1>"), std::string::npos);
  std::filesystem::remove(report);
  const ProgramRun unwritable = TpmCalc("--report /nonexistent/folder/out.html </dev/null");
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_EQ(unwritable.output.rfind("tpm-calc: cannot write /nonexistent/folder/out.html", 0), 0u) << unwritable.output;
}

TEST_F(TpmCalcProgram, AnOptionWithoutItsValueIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"--report", "tpm-calc: --report needs a file name (see tpm-calc --help)\n"},
      {"-r", "tpm-calc: --report needs a file name (see tpm-calc --help)\n"},
      {"--separator", "tpm-calc: --separator needs a character (see tpm-calc --help)\n"},
      {"--delimiter", "tpm-calc: --delimiter needs a character (see tpm-calc --help)\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const ProgramRun run = TpmCalc(std::string(arguments) + " </dev/null");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, message);
  }
}

// A locale the C library cannot load: one line on standard error names it,
// the separator used instead and the ways out; --separator silences it. (A
// Czech name would make the line Czech: see the next test.)
TEST_F(TpmCalcProgram, UnloadableLocaleIsReportedInOneLine) {
  const std::string program = TPM_CALC_COMMAND;
  const ProgramRun run = Shell("LC_ALL=de_AT.NO-SUCH-CODESET " + program + " </dev/null 2>&1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "tpm-calc: the locale \"de_AT.NO-SUCH-CODESET\" cannot be loaded, so the decimal separator is \".\"; "
            "give it with --separator, or generate the locale (dpkg-reconfigure locales)\n");
  EXPECT_EQ(Shell("LC_ALL=de_AT.NO-SUCH-CODESET " + program + " -s , </dev/null 2>&1").output, "");
}

// The messages are Czech where LC_ALL, or without it LC_MESSAGES or LANG,
// names a Czech locale, installed or not; the numbers are read as the
// numeric locale says, and standard output is the same bytes either way.
class TpmCalcInCzech : public TpmCalcProgram {
 protected:
  // Messages in Czech, numbers in C.UTF-8, as on the teacher's page.
  static constexpr const char* kCzechMessages = "LC_ALL= LC_NUMERIC= LANG=C.UTF-8 LC_MESSAGES=cs ";
  static constexpr const char* kCzech = "LC_ALL=cs_CZ.UTF-8 ";

  // A file of one shift and `empty` empty rows, blank or of empty fields.
  std::string WithEmptyRows(int empty) const {
    std::string text = Record(tpm::test::kExampleA.entries);
    for (int i = 0; i < empty; ++i) text += i % 2 == 0 ? "\n" : ";;;\n";
    const std::filesystem::path path = dir_ / ("empty" + std::to_string(empty) + ".csv");
    std::ofstream(path) << text;
    return Quoted(path);
  }

  // Standard error alone, in the environment `settings`.
  static std::string Errors(const std::string& settings, const std::string& arguments) {
    return Shell(settings + kTpmCalc + " " + arguments + " 2>&1 >/dev/null </dev/null").output;
  }
};

TEST_F(TpmCalcInCzech, NotesFailuresAndUsageErrors) {
  struct Case {
    std::string settings, arguments, expected;
  };
  const Case cases[] = {
      {kCzech, "-s , " + WithEmptyRows(1), "tpm-calc: 1 prázdný řádek přeskočen\n"},
      {kCzechMessages, "-s , " + WithEmptyRows(3), "tpm-calc: 3 prázdné řádky přeskočeny\n"},
      {kCzech, "-s , " + WithEmptyRows(5), "tpm-calc: 5 prázdných řádků přeskočeno\n"},
      {kCzechMessages, "-s , '" TPM_FIXTURES_DIR "/windows1250.csv'",
       "tpm-calc: vstup není v UTF-8; čte se jako Windows-1250 (jiné kódování zvolte přepínačem --encoding)\n"
       "tpm-calc: 1 prázdný řádek přeskočen\n"},
      {kCzechMessages, "/nonexistent/input.csv",
       "tpm-calc: nelze otevřít /nonexistent/input.csv: No such file or directory\n"},
      {kCzech, "--seed", "tpm-calc: --seed potřebuje číslo (viz tpm-calc --help)\n"},
      {kCzechMessages, "--header maybe", "tpm-calc: --header přijímá auto, yes nebo no (viz tpm-calc --help)\n"},
      {"LC_ALL=cs_CZ.NO-SUCH-CODESET ", "",
       "tpm-calc: národní prostředí \"cs_CZ.NO-SUCH-CODESET\" nelze načíst, desetinný oddělovač je proto \".\"; "
       "zadejte ho přepínačem --separator, nebo toto prostředí vygenerujte (dpkg-reconfigure locales)\n"},
      // English where the first of them that is set names no Czech locale.
      {"LC_ALL= LC_MESSAGES= LANG=C.UTF-8 ", "--seed", "tpm-calc: --seed needs a value (see tpm-calc --help)\n"},
      {"LC_ALL=C.UTF-8 LC_MESSAGES=cs_CZ.UTF-8 ", "--seed", "tpm-calc: --seed needs a value (see tpm-calc --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings + c.arguments);
    EXPECT_EQ(Errors(c.settings, c.arguments), c.expected);
  }
}

TEST_F(TpmCalcInCzech, StandardOutputIsTheSameBytes) {
  std::ofstream(dir_ / "trida.csv") << "Jméno;Osobní číslo\nAnna Nováková;1001\nBoris Malý;1002\n";
  for (const std::string& arguments : {"-s , " + Quoted(path_), "-s , --report - " + WithEmptyRows(2),
                                      std::string("-s , --moodle - --generate 3 --refused 1"),
                                      "-s , --class " + Quoted(dir_ / "trida.csv")}) {
    SCOPED_TRACE(arguments);
    const ProgramRun english = Shell(std::string(kTpmCalc) + " " + arguments + " 2>/dev/null");
    const ProgramRun czech = Shell(kCzech + std::string(kTpmCalc) + " " + arguments + " 2>/dev/null");
    EXPECT_EQ(czech.status, english.status);
    EXPECT_EQ(czech.output, english.output);
  }
}

TEST_F(TpmCalcProgram, HelpVersionAndEmptyInput) {
  const ProgramRun help = TpmCalc("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: tpm-calc"), std::string::npos);
  const ProgramRun version = TpmCalc("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "tpm-calc " TPM_VERSION "\n");
  const ProgramRun empty = TpmCalc("</dev/null");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.output, "");
}

TEST_F(TpmCalcProgram, EveryFailedWriteExitsWithTwo) {
  for (const std::string& arguments :
       {std::string("--help"), std::string("--version"), "-s , " + Quoted(path_), "-s , --report - " + Quoted(path_)}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = Shell(std::string(kTpmCalc) + " " + arguments + " 2>&1 >/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "tpm-calc: cannot write standard output: No space left on device\n");
  }
  // Closed, standard output is still standard output, not the input file
  // that the run opens next.
  const ProgramRun closed = TpmCalc("-s , " + Quoted(path_) + " >&-");
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.output, "tpm-calc: cannot write standard output: Bad file descriptor\n");
}

// Standard error is treated as standard output is: when it is the input
// file, nothing is written into it, not even the refusal.
TEST_F(TpmCalcProgram, TellsNothingIntoItsInput) {
  const std::string input = Contents(path_);
  const std::string file = Quoted(path_);
  for (const std::string& arguments : {file + " 2>>" + file + " >/dev/full", "--report /dev/stderr " + file + " 2>>" + file,
                                       "< " + file + " 2>>" + file + " >/dev/null"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = Shell(std::string(kTpmCalc) + " -s , " + arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Contents(path_), input);
  }
}

// Empty rows of any width and blank lines are skipped, and counted.
TEST_F(TpmCalcProgram, CountsTheEmptyRowsItSkips) {
  std::ofstream(path_) << Record(tpm::test::kExampleA.entries) << "\n\n" << std::string(40, ';') << "\n";
  const ProgramRun run = TpmCalc("-s , " + Quoted(path_) + " >/dev/null");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "tpm-calc: 3 empty rows skipped\n");
}

// Neither the report nor standard output may be the input file, under any of
// its names: the input would be lost, or grow without end.
TEST_F(TpmCalcProgram, RefusesToWriteIntoItsInput) {
  std::filesystem::create_symlink(path_, dir_ / "symbolic.csv");
  std::filesystem::create_hard_link(path_, dir_ / "hard.csv");
  const std::string input = Contents(path_);
  const std::string file = Quoted(path_);
  for (const std::string& arguments :
       {"--report " + file + " " + file, "--report " + file + " < " + file,
        "--report " + Quoted(dir_ / "symbolic.csv") + " " + file, "--report " + Quoted(dir_ / "hard.csv") + " - < " + file,
        file + " >> " + file, "< " + file + " >> " + Quoted(dir_ / "symbolic.csv"),
        "--report - " + file + " >> " + file}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = TpmCalc("-s , " + arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output.rfind("tpm-calc: ", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(Contents(path_), input);
  }
}

// A report is renamed into place only when complete: a run that fails keeps
// the earlier page and leaves no temporary file; a symbolic link to the page
// stays a link.
TEST_F(TpmCalcProgram, ReportReplacesItsPageOnlyWhenComplete) {
  const std::filesystem::path page = dir_ / "handout.html";
  std::ofstream(page) << "earlier page";
  std::filesystem::permissions(page, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  const ProgramRun unreadable = TpmCalc("--report " + Quoted(page) + " " + Quoted(dir_));
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(Contents(page), "earlier page");
  EXPECT_EQ(Names(), (std::vector<std::string>{"handout.html", "shifts.csv"}));

  std::filesystem::create_symlink(page, dir_ / "link.html");
  const ProgramRun run = TpmCalc("-s , --report " + Quoted(dir_ / "link.html") + " " + Quoted(path_));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.html"));
  EXPECT_NE(Contents(page).find("<h1>Směna 7</h1>"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(page).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  EXPECT_EQ(Names(), (std::vector<std::string>{"handout.html", "link.html", "shifts.csv"}));
}

// The page's name may be a link to a page still to be written, which stays a
// link; a loop of links, or a page the user may not write, is refused as cp
// refuses it.
TEST_F(TpmCalcProgram, PageNamesThatCannotBeWrittenAreRefused) {
  std::filesystem::create_symlink(dir_ / "new.html", dir_ / "dangling.html");
  const ProgramRun dangling = TpmCalc("-s , --report " + Quoted(dir_ / "dangling.html") + " " + Quoted(path_));
  EXPECT_EQ(dangling.status, 0) << dangling.output;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "dangling.html"));
  EXPECT_NE(Contents(dir_ / "new.html").find("<table>"), std::string::npos);

  std::filesystem::create_symlink(dir_ / "b.html", dir_ / "a.html");
  std::filesystem::create_symlink(dir_ / "a.html", dir_ / "b.html");
  const ProgramRun loop = TpmCalc("-s , --report " + Quoted(dir_ / "a.html") + " " + Quoted(path_));
  EXPECT_EQ(loop.status, 2);
  EXPECT_EQ(loop.output, "tpm-calc: cannot write " + (dir_ / "a.html").string() + ": Too many levels of symbolic links\n");

  // As the superuser may write any file, the refusal is seen as another user.
  const std::filesystem::path page = dir_ / "read-only.html";
  std::ofstream(page) << "earlier page";
  std::filesystem::permissions(page, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  const std::string user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  if (Shell(user + kTpmCalc + " --version").status != 0) GTEST_SKIP() << "another user cannot run tpm-calc here";
  const ProgramRun readOnly = Shell(user + kTpmCalc + " -s , --report " + Quoted(page) + " " + Quoted(path_) + " 2>&1");
  EXPECT_EQ(readOnly.status, 2);
  EXPECT_EQ(readOnly.output, "tpm-calc: cannot write " + page.string() + ": Permission denied\n");
  EXPECT_EQ(Contents(page), "earlier page");
}

TEST_F(TpmCalcProgram, ReportToStandardOutput) {
  const ProgramRun run = TpmCalc("-s , --report - " + Quoted(path_));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists("-"));
}

// A stray quote spoils its own record only.
TEST_F(TpmCalcProgram, StrayQuoteSpoilsOnlyItsRecord) {
  const std::string record = "'28800;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5'";
  const std::string ok = "ok;25200;22200;0,4505;9800; 122500;0,8750;0,8810;0,9009;0,9800;0,6806;0,7778\n";
  const ProgramRun stray = Shell("printf '\"28\"800;1800\\n%s\\n%s\\n%s\\n' " + record + " " + record + " " +
                                   record + " | " + kTpmCalc + " -s ,");
  EXPECT_EQ(stray.status, 0);
  EXPECT_EQ(stray.output, "error;The record on line 1 has a quote inside a quoted field that is not doubled.\n" +
                              ok + ok + ok);
  const ProgramRun unclosed = Shell("printf '%s\\n\"28800;1800\\n%s\\n' " + record + " " + record +
                                      " | " + kTpmCalc + " -s ,");
  EXPECT_EQ(unclosed.status, 0);
  EXPECT_EQ(unclosed.output, ok +
                                 "error;The record on line 2 has a quoted field that is never closed "
                                 "(reading goes on with line 3).\n" +
                                 ok);
}

// Fields past the twelve are counted, not stored, and a long field costs
// about twice its length; the figures leave room for the C++ run time.
TEST_F(TpmCalcProgram, MemoryStaysBoundedWhateverTheRecordsWidth) {
  if (kSanitized) GTEST_SKIP() << "memory figures are meaningless under AddressSanitizer";
  const std::filesystem::path semicolons = dir_ / "semicolons.csv";
  const std::filesystem::path field = dir_ / "field.csv";
  std::ofstream(semicolons) << std::string(10'000'000, ';') << "\n";
  std::ofstream(field) << std::string(10'000'000, '&') << ";1;1;1;1;1;1;1;1;1;1;1\n";
  for (const std::string& mode : {std::string(""), std::string("--report /dev/null ")}) {
    SCOPED_TRACE(mode);
    EXPECT_LT(PeakMebibytes(std::string(kTpmCalc) + " " + mode + Quoted(semicolons) + " >/dev/null"), 64);
    EXPECT_LT(PeakMebibytes(std::string(kTpmCalc) + " " + mode + Quoted(field) + " >/dev/null"), 64 + 20);
  }
}

// The manual's bound, 64 MB plus six times the longest field, for a field of
// 50 MB as an entry, quoted or not, and as a label, in the CSV and two pages
// (a worksheet takes no record that gives an error, so its field is a label).
TEST_F(TpmCalcProgram, MemoryStaysWithinTheBoundForALongField) {
  if (kSanitized) GTEST_SKIP() << "memory figures are meaningless under AddressSanitizer";
  constexpr long kField = 50;
  const std::string text(kField * 1'000'000, 'L');
  const std::filesystem::path entry = dir_ / "entry.csv";
  const std::filesystem::path quoted = dir_ / "quoted.csv";
  const std::filesystem::path label = dir_ / "label.csv";
  std::ofstream(entry) << text << ";1;1;1;1;1;1;1;1;1;1;1\n";
  std::ofstream(quoted) << '"' << text << "\";1;1;1;1;1;1;1;1;1;1;1\n";
  std::ofstream(label) << text << ";" << Record(tpm::test::kExampleA.entries);
  for (const auto& [mode, input] : std::vector<std::pair<std::string, std::filesystem::path>>{
           {"", label}, {"", entry}, {"--report /dev/null ", quoted}, {"--worksheet /dev/null ", label}}) {
    SCOPED_TRACE(mode + input.filename().string());
    EXPECT_LT(PeakMebibytes(std::string(kTpmCalc) + " -s , " + mode + Quoted(input) + " >/dev/null"),
              (64 + 6 * kField) * 1000 * 1000 / (1 << 20));
  }
}

// Running out of memory ends the run with one line and status 2, and leaves
// no page behind.
TEST_F(TpmCalcProgram, OutOfMemoryExitsWithTwo) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit allows";
  const std::filesystem::path field = dir_ / "field.csv";
  std::ofstream(field) << std::string(200'000'000, '7') << ";1;1;1;1;1;1;1;1;1;1;1\n";
  const std::filesystem::path page = dir_ / "handout.html";
  for (const std::string& mode : {std::string(""), "--report " + Quoted(page) + " "}) {
    SCOPED_TRACE(mode);
    const ProgramRun run = Shell("ulimit -v 300000; " + std::string(kTpmCalc) + " " + mode + Quoted(field) +
                                 " 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "tpm-calc: out of memory\n");
  }
  std::filesystem::remove(field);
  EXPECT_EQ(Names(), (std::vector<std::string>{"shifts.csv"}));
}

// What a terminal shows, read until `expected` shows or `wait` passes.
std::string ShownUntil(int terminal, const std::string& expected,
                       std::chrono::milliseconds wait = std::chrono::seconds(10)) {
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (shown.find(expected) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  return shown;
}

void WriteAll(int descriptor, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(descriptor, text.data() + at, text.size() - at);
    ASSERT_GT(n, 0);
    at += static_cast<std::size_t>(n);
  }
}

// On a terminal each outcome shows as soon as its record's line is complete,
// before the input ends: from a pipe, with or without a given encoding, and
// typed at the terminal itself, where one end of input (Ctrl-D) ends it.
TEST_F(TpmCalcProgram, OnATerminalEachOutcomeShowsAtOnce) {
  // A child forked by a test that itself runs under qemu-user spins instead
  // of starting the shell.
  if (TPM_CALC_EMULATED) GTEST_SKIP() << "forkpty does not work under the emulator";
  const std::string record = "28800;1800;1800;1200;900;600;300;0,5;10000;150;50;12,5\n";
  for (const auto& [options, piped] : std::vector<std::pair<std::string, bool>>{
           {"", true}, {" -e windows-1250", true}, {" -e utf-8", false}, {" -e windows-1250", false}}) {
    SCOPED_TRACE(options + (piped ? " from a pipe" : " typed"));
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
      if (piped) dup2(input[0], STDIN_FILENO);
      close(input[0]);
      close(input[1]);
      execl("/bin/sh", "sh", "-c", (std::string(TPM_CALC_COMMAND " -s ,") + options).c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    close(input[0]);
    WriteAll(piped ? input[1] : terminal, record);
    const std::string shown = ShownUntil(terminal, "ok;25200;");
    EXPECT_NE(shown.find("ok;25200;22200;0,4505"), std::string::npos) << shown;
    if (!piped) WriteAll(terminal, "\x04");  // the end of input, typed once
    close(input[1]);
    int status = 0;
    bool exited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(exited = waitpid(child, &status, WNOHANG) == child) && std::chrono::steady_clock::now() < deadline) {
      ShownUntil(terminal, "\x01", std::chrono::milliseconds(200));  // drains the terminal
    }
    if (!exited) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    close(terminal);
    EXPECT_TRUE(exited && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// A hint about the delimiter is said once, on standard error only.
TEST_F(TpmCalcProgram, SaysOnceWhichDelimiterWouldFit) {
  std::ofstream(path_) << "28800,1800,1800,1200,900,600,300,0.5,10000,150,50,12.5\n"
                          "28800,1800,1800,1200,900,600,300,0.5,10000,150,50,12.5\n";
  const ProgramRun run = TpmCalc("-s . " + Quoted(path_) + " 2>&1 >/dev/null");
  EXPECT_EQ(run.output, "tpm-calc: every record has one field holding \",\": perhaps the records are delimited by it "
                        "(--delimiter ,)\n");
  EXPECT_EQ(TpmCalc("-s . -d , " + Quoted(path_) + " 2>&1 >/dev/null").output, "");
}

// A handout too large for a browser to print lightly says so.
TEST_F(TpmCalcProgram, SaysHowLargeALargeHandoutIs) {
  std::ofstream records(path_);
  for (int i = 0; i < 3001; ++i) records << "1;2;3\n";
  records.close();
  const ProgramRun run = TpmCalc("--report /dev/null " + Quoted(path_));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("tpm-calc: the handout has 3001 shifts in ", 0), 0u) << run.output;
  EXPECT_NE(run.output.find(" MiB of HTML; printing it needs a browser with at least that much memory"),
            std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

}  // namespace
