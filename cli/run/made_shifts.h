#pragma once

#include <string>

#include "options/arguments.h"
#include "records/input_encoding.h"

namespace tpm::cli {

// The made shifts of `request` (request.made must be set) as a CSV table in
// UTF-8, written with the request's delimiter and separator: a header (the
// label column, "Kód", the twelve input symbols) and a record for each
// shift: "Směna N" for generated ones, the student's name (with the student
// number in brackets, when the list has one) for a class, "Varianta" for a
// code. Reads the class list, decoded as shift files are; throws
// CliError::Failure when it cannot be read, names nobody, has fewer students
// than --refused, or when the code comes from a newer generator. `listForm`
// is set to what decoding found at the start of the class list.
std::string MadeShiftsTable(const ComputeRequest& request, SourceForm& listForm);

}  // namespace tpm::cli
