/*
 * Grades one sheet: its bytes are read whole, an optional class list is turned into variants, and
 * the content decides whether the sheet holds a quiz's responses or a worksheet. A quiz yields
 * only the class report; a worksheet yields its filled copy on standard output and, if asked for,
 * a report in a file. Problems leave as CliError, with the grader's own text put after the sheet's
 * path. The report is written before the worksheet, so a refused or failed report leaves standard
 * output empty.
 */
#include "run/grade_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <variant>

#include "grading/class_report.h"
#include "grading/quiz_responses.h"
#include "grading/worksheet_grading.h"
#include "options/cli_error.h"
#include "variants/class_list.h"
#include "records/page_file.h"
#include "records/same_file.h"
#include "run/input_file.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

std::string Bytes(const std::string& path) {
  InputFile input(path);
  std::string bytes;
  char buffer[65536];
  // fread gives 0 both at the end of the file and on an error; the ferror check after the loop
  // tells them apart, or a half-read sheet would be graded as complete.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, input.Opened())) > 0;) bytes.append(buffer, got);
  if (std::ferror(input.Opened())) throw CliError::Failure(Say({"cannot read {1}", "nelze přečíst {1}"}, {input.Name()}));
  return bytes;
}

ClassVariants Roster(const GradeRequest& request) {
  InputFile input(*request.classList);
  auto read = ReadClassList(input.Opened(), request.encoding, request.delimiter, kMaxClassStudents);
  if (auto* problem = std::get_if<std::string>(&read)) throw CliError::Failure(input.Name() + ": " + *problem);
  ClassList list = std::get<ClassList>(std::move(read));
  for (const std::string& note : list.notes) std::fprintf(stderr, "tpm-calc: %s: %s\n", input.Name().c_str(), note.c_str());
  // The count can be checked only once the list is read. Equality passes: with 25 students, 25
  // refused is accepted and 26 is a usage error.
  if (request.generator.refused > static_cast<int>(list.students.size())) {
    throw CliError::Usage(Say({"--refused cannot exceed the number of students", "--refused nesmí být větší než počet studentů"}));
  }
  return VariantsOfClass(std::move(list.students), request.generator);
}

void Write(std::FILE* out, const std::string& bytes, const std::string& name) {
  // fwrite may do no more than fill the buffer, so a full disk can first show in fflush; both
  // results count.
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
    throw CliError::Failure(Say({"cannot write {1}: {2}", "nelze zapsat {1}: {2}"}, {name, std::strerror(errno)}));
  }
}

void WriteReport(const GradeRequest& request, const std::string& report) {
  // Only a quiz's report gets here with "-", as GradeSheet refuses it for a worksheet, whose own
  // bytes take standard output.
  if (*request.reportFile == "-") return Write(stdout, report, Say({"standard output", "standardní výstup"}));
  // Opened again for its descriptor, as Bytes has closed its own InputFile. Both input checks come
  // before PageFile::Create, so a report aimed at an input is refused before any output is begun.
  const InputFile sheet(request.sheet);
  if (SameRegularFile(::fileno(sheet.Opened()), request.reportFile->c_str())) {
    throw CliError::Failure(Say({"{1} is the worksheet; refusing to overwrite it", "{1} je tabulka známek; odmítám ji přepsat"},
                                {*request.reportFile}));
  }
  if (request.classList) {
    const InputFile list(*request.classList);
    if (SameRegularFile(::fileno(list.Opened()), request.reportFile->c_str())) {
      throw CliError::Failure(Say({"{1} is the class list; refusing to overwrite it", "{1} je seznam třídy; odmítám ho přepsat"},
                                  {*request.reportFile}));
    }
  }
  std::optional<PageFile> page = PageFile::Create(*request.reportFile);
  // Reads errno when called, not when defined, so it has to be called straight after the step that
  // failed.
  const auto fail = [&] {
    return CliError::Failure(Say({"cannot write {1}: {2}", "nelze zapsat soubor {1}: {2}"},
                                 {*request.reportFile, std::strerror(errno)}));
  };
  if (!page) throw fail();
  // The short circuit keeps Commit from running after a short write, so an incomplete report is
  // never committed.
  if (std::fwrite(report.data(), 1, report.size(), page->Stream()) != report.size() || !page->Commit()) throw fail();
}

// One line on standard error for each row left as it is.
void TellLeft(const std::vector<GradedRow>& rows) {
  for (const GradedRow& row : rows) {
    if (row.outcome == GradedRow::Outcome::Graded) continue;
    // A full name that is missing or equal to the participant is not repeated; otherwise the row
    // is named as "participant (full name)".
    const std::string who = row.fullName.empty() || row.fullName == row.participant ? row.participant
                                                                                  : row.participant + " (" + row.fullName + ")";
    std::fprintf(stderr, "tpm-calc: %s\n",
                 Say({"{1}: left as it is: {2}", "{1}: ponecháno beze změny: {2}"}, {who, WhyLeft(MessageLanguage(), row)})
                     .c_str());
  }
}

// Without a slash, npos + 1 wraps to 0 and the whole path is kept; in "a/b.csv" the slash is at 1,
// so the name starts at 2: "b.csv".
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

void GradeSheet(const GradeRequest& request) {
  const std::string bytes = Bytes(request.sheet);
  std::optional<ClassVariants> roster;
  // Read before the kind of sheet is known, so an unreadable list stops the run for a quiz too,
  // although quiz grading takes no roster.
  if (request.classList) roster = Roster(request);
  const std::string name = FileName(request.sheet);
  if (IsQuizResponses(bytes)) {
    if (!request.reportFile) {
      throw CliError::Usage(Say({"a quiz's responses give the class report only: add --report OUT.html",
                                 "z odpovědí testu vzniká jen přehled třídy: přidejte --report OUT.html"}));
    }
    auto rows = GradeQuizResponses(bytes);
    if (auto* problem = std::get_if<std::string>(&rows)) throw CliError::Failure(request.sheet + ": " + *problem);
    const auto& attempts = std::get<std::vector<GradedRow>>(rows);
    TellLeft(attempts);
    return WriteReport(request, ClassReport(attempts, {name, true, false, 0, false}));
  }
  if (request.reportFile && *request.reportFile == "-") {
    throw CliError::Usage(Say({"the filled worksheet goes to standard output: give the report a file",
                               "vyplněná tabulka jde na standardní výstup: přehledu zadejte soubor"}));
  }
  auto graded = GradeWorksheet(bytes, roster);
  if (auto* problem = std::get_if<std::string>(&graded)) throw CliError::Failure(request.sheet + ": " + *problem);
  const GradedWorksheet& worksheet = std::get<GradedWorksheet>(graded);
  if (request.reportFile) {
    WriteReport(request, ClassReport(worksheet.rows, {name, false, !roster, worksheet.written, worksheet.secondPass,
                                                      worksheet.flattenedComments}));
  }
  Write(stdout, worksheet.bytes, Say({"standard output", "standardní výstup"}));
  // Told only after the worksheet is out, so a failed write is not preceded by remarks on its
  // rows.
  TellLeft(worksheet.rows);
  std::fprintf(stderr, "tpm-calc: %s\n", UploadAdvice(MessageLanguage(), worksheet.written, worksheet.secondPass, worksheet.flattenedComments).c_str());
}

}  // namespace tpm::cli
