#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "options/arguments.h"
#include "pipeline/shift_source.h"

namespace tpm::cli {

// The shifts `request.made` asks for (it must be set), as a source: "Směna N"
// for generated ones, the student's name (with the student number in
// brackets, when the list has one) for each student of a class, "Varianta"
// for a code. A class list is read from `classList`, UTF-8 already, named
// `listName` in messages. Throws CliError::Failure when the class list cannot
// be read, names nobody or more than kMaxClassStudents, or when the code
// comes from a newer generator; CliError::Usage when the class has fewer
// students than --refused.
std::unique_ptr<ShiftSource> MadeShiftSource(const ComputeRequest& request, std::FILE* classList,
                                             const std::string& listName);

}  // namespace tpm::cli
