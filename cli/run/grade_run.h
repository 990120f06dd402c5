#pragma once

#include "options/arguments.h"

namespace tpm::cli {

// Grades a worksheet (or a quiz's responses): the filled worksheet to
// standard output, each row left as it is on standard error with why, then
// how many grades were written and what to tick on upload; the class report
// to its file. Throws CliError when the files cannot be read or written, or
// are no worksheet.
void GradeSheet(const GradeRequest& request);

}  // namespace tpm::cli
