#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "grading/marking.h"
#include "grading/submission.h"
#include "variants/class_list.h"
#include "variants/shift_generator.h"
#include "texts/language.h"

namespace tpm::cli {

// A class list with the variant each student was given by the generator
// (the list's order, the seed and the refused count that made the worksheets).
struct ClassVariants {
  std::vector<Student> students;
  std::vector<Variant> variants;  // one for each student, in the list's order
};
ClassVariants VariantsOfClass(std::vector<Student> students, GeneratorRequest generator);

// What became of one row of a grading worksheet, or of a quiz attempt.
struct GradedRow {
  enum class Outcome {
    Graded,          // marked; grade and feedback written
    NoSubmission,    // nothing submitted
    Unreadable,      // no code and eleven results in the text (`unreadable` says why)
    NotInClass,      // the student is not in the class list
    SameName,        // two or more students of the list have this name, and nothing tells them apart
    ForeignCode,     // the code is another student's (`owner`)
    UnknownCode,     // the code is no student's of this class and seed
    NotComputed,     // the variant is a refused shift: graded by hand
    NewerGenerator,  // the code comes from a generator this build does not know
    GradeLocked,     // Moodle says the grade cannot be changed
    ChangedInMoodle, // a grade is there already, set before the last submission, and differs
                     // (`previousGrade`): set in Moodle otherwise, kept
  };
  Outcome outcome = Outcome::Graded;
  std::string participant;  // "Participant 1", or what names a quiz attempt
  std::string fullName;
  std::optional<Submission> submission;
  std::optional<MarkedVariant> marked;
  UnreadableSubmission unreadable;
  std::string owner;          // ForeignCode: whose code it is
  std::string previousGrade;  // ChangedInMoodle
  std::string grade;          // Graded: as written
};

// Why a row was left as it is, in `language`; empty for a graded row.
std::string WhyLeft(Language language, const GradedRow& row);

// The student's feedback as Moodle stores it (HTML, lines split by "<br>",
// "&", "<" and a backslash written as references): the count of right
// results, then for the first wrong one what was given and what is right,
// its formula in symbols and with the shift's numbers, and the likely slip.
std::string FeedbackHtml(const Submission& submission, const MarkedVariant& marked);

struct GradedWorksheet {
  std::string bytes;  // the worksheet to upload: the downloaded bytes but for Grade and Feedback comments
  std::vector<GradedRow> rows;
  int written = 0;          // grades written
  bool secondPass = false;  // some row had a grade already
  // Rows left as they are that hold a comment: Moodle's worksheet gives it
  // flattened (paragraphs as spaces, markup gone), and an upload that
  // updates such a row stores the flattened text over the formatted one.
  int flattenedComments = 0;
};

// Grades a grading worksheet as Moodle writes it ("Download grading
// worksheet": UTF-8, a header of Moodle's English column names, one row a
// participant). With `roster`, each row's student is found in the class
// list by the list's own columns: by ID number, else by name (words in any
// order, case aside), a namesake with another number being another student,
// two of one name without numbers told apart by nothing (SameName); and
// their submission must carry their own variant's code; without it, each submission is marked against the code it carries.
// The grade is the share of right results of the row's maximum grade,
// written as a whole number or with a decimal point (both read by Moodle in
// every language), the feedback as FeedbackHtml. Rows left as they are keep
// their bytes. The text of the problem instead when the file is not such a
// worksheet, or a row has another number of fields than the header (Moodle
// would ignore the whole file).
std::variant<GradedWorksheet, std::string> GradeWorksheet(std::string_view bytes,
                                                          const std::optional<ClassVariants>& roster);

// The row's submission read and marked against `variant`; the outcome says
// when it is not graded.
void MarkSubmission(GradedRow& row, std::string_view text, const std::optional<ClassVariants>& roster,
                    std::optional<std::size_t> student);

}  // namespace tpm::cli
