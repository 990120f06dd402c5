#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/enum_array.h"
#include "calc/indicator.h"
#include "documents/answer_check.h"
#include "variants/variant_code.h"

namespace tpm::cli {

// The one place where grading meets the rule of a right answer: a variant's
// shift, drawn with "," as the decimal separator (the feedback is Czech),
// and a student's eleven results checked against it by the check page's own
// check, each result not right with the slip the check names for it. None when this build knows no such generator version.
struct WrongResult {
  Indicator indicator;
  std::string mistake;  // the likely slip, or empty
};
struct MarkedVariant {
  AnswerCheck check;
  IndicatorTexts right;  // the calculator's texts; empty unless the shift is computed
  int rightCount = 0;
  std::vector<WrongResult> wrong;  // every result not right, empty ones too, in order, each with its slip
};
std::optional<MarkedVariant> MarkVariant(const Variant& variant, const EnumArray<Indicator, std::string>& typed);

// Whether two variants stand for the same shift: the same code, or codes of
// two generator versions that draw the same shift from the same seed, as a
// worksheet printed by an older tpm-calc and a class list's variants drawn
// by a newer one.
bool SameShift(const Variant& a, const Variant& b);

// Whether a mark counts as a right result.
bool IsRight(Mark mark);

}  // namespace tpm::cli
