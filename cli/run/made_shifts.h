#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "options/arguments.h"
#include "pipeline/shift_source.h"
#include "records/input_encoding.h"

namespace tpm::cli {

// The shifts `request.made` asks for (it must be set), as a source: "Směna N"
// for generated ones, the student's name (with the student number in
// brackets, when the list has one) for each student of a class, "Varianta"
// for a code, and a namesake's row for students of the same name without
// numbers (StudentLabel). A class list is read from `classList` as the file
// is (ReadClassList decodes it), named `listName` in messages and its notes
// told on standard error; `listForm` is set to what decoding found at its
// start, and the shifts' form has its line ends. Throws CliError::Failure when
// the class list cannot be read, names nobody or more than kMaxClassStudents,
// or when the code comes from a newer generator; CliError::Usage when the
// class has fewer students than --refused.
std::unique_ptr<ShiftSource> MadeShiftSource(const ComputeRequest& request, std::FILE* classList,
                                             const std::string& listName, SourceForm& listForm);

}  // namespace tpm::cli
