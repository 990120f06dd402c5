/*
 * Marks a student's results against the shift drawn for a variant, and tells whether two variants
 * mean the same shift. Both draw with the same separator, so their texts are comparable.
 */
#include "grading/marking.h"

#include <algorithm>
#include <variant>

#include "variants/shift_generator.h"

namespace tpm::cli {

namespace {
constexpr char32_t kSeparator = U',';
}

bool IsRight(Mark mark) { return mark == Mark::Right; }

bool SameShift(const Variant& a, const Variant& b) {
  if (a == b) return true;
  // With equal seeds and refusals, the drawn entries decide. Variants that cannot be drawn match
  // only when they are equal.
  if (a.seed != b.seed || a.refusal != b.refusal) return false;
  const std::optional<DrawnShift> first = DrawShift(a, kSeparator), second = DrawShift(b, kSeparator);
  return first && second && first->entries == second->entries;
}

std::optional<MarkedVariant> MarkVariant(const Variant& variant, const EnumArray<Indicator, std::string>& typed) {
  const std::optional<DrawnShift> shift = DrawShift(variant, kSeparator);
  if (!shift) return std::nullopt;
  ShiftEntries entries;
  for (InputField field : AllOf<InputField>()) entries[field] = shift->entries[field];
  EnumArray<Indicator, std::string_view> views;
  for (Indicator indicator : AllOf<Indicator>()) views[indicator] = typed[indicator];
  MarkedVariant marked{CheckAnswers(entries, views, kSeparator), {}, 0, {}};
  // Without computed texts, `right` and `wrong` stay empty, so an empty `wrong` does not by itself
  // mean that all was right; callers look at the outcome first.
  if (const auto* texts = std::get_if<IndicatorTexts>(&marked.check.outcome)) marked.right = *texts;
  for (Mark mark : marked.check.marks) marked.rightCount += IsRight(mark) ? 1 : 0;
  // Every result not right, each with the slip the check names for it.
  if (std::holds_alternative<IndicatorTexts>(marked.check.outcome)) {
    for (Indicator indicator : AllOf<Indicator>()) {
      if (!IsRight(marked.check.marks[indicator])) marked.wrong.push_back({indicator, marked.check.slips[indicator]});
    }
  }
  return marked;
}

}  // namespace tpm::cli
