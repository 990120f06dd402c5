#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grading/worksheet_grading.h"

namespace tpm::cli {

// What a report is made from: the graded rows and where they came from.
struct ClassReportSource {
  std::string_view fileName;        // "Grades-TPM-3B-Výsledky směny-108.csv"
  bool quiz = false;                // a quiz's responses rather than a grading worksheet
  bool codesOnly = false;           // graded without a class list: codes not checked against students
  int written = 0;                  // grades written into the worksheet
  bool secondPass = false;          // the worksheet held grades already
  int flattenedComments = 0;        // rows left that hold a comment (GradedWorksheet)
};

// The class report, a self-contained Czech HTML page for the teacher, printed
// on A4 like the handout: how many results were right, per indicator; the
// slips by how many students made them, each with one example; each
// student's count of right results and first wrong result; the rows that
// were not graded, each with why; and for a worksheet what to tick on upload.
std::string ClassReport(const std::vector<GradedRow>& rows, const ClassReportSource& source);

// What to tick when the filled worksheet goes back to Moodle, in `language`;
// with a word of warning when rows left as they are hold a comment.
std::string UploadAdvice(Language language, int written, bool secondPass, int flattenedComments = 0);

}  // namespace tpm::cli
