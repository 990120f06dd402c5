#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "grading/worksheet_grading.h"

namespace tpm::cli {

// Whether a file is a quiz's responses export rather than a grading
// worksheet: its header has "Response 1".
bool IsQuizResponses(std::string_view bytes);

// The attempts of a quiz of one random question from the bank that
// --moodle writes, as Moodle exports them (Results → Responses → Download,
// with "Question text" ticked under Display options): each attempt marked
// against the variant that was drawn for it, which the question text names
// in its heading ("… – 1WA-63R-DGE"), its answers read from "Response 1"
// ("part 1: 39420; part 2: …"). The last row "Overall average" is passed
// over; an attempt with nothing answered is NoSubmission. The text of the
// problem instead, such as an export without the question text.
std::variant<std::vector<GradedRow>, std::string> GradeQuizResponses(std::string_view bytes);

}  // namespace tpm::cli
