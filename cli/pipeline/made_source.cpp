// Shifts made by the generator as a source of shifts.

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "pipeline/shift_source.h"
#include "variants/shift_generator.h"

namespace tpm::cli {

namespace {

// A header with a label and a code column, settled from the start.
class MadeColumns : public ShiftColumns {
 public:
  explicit MadeColumns(std::string labelColumn) : label_(std::move(labelColumn)) {}
  bool HasHeader() const override { return true; }
  bool HasLabels() const override { return true; }
  bool LabelsSettled() const override { return true; }
  const std::string& LabelColumnName() const override { return label_; }
  bool HasCodes() const override { return true; }
  const std::string& CodeColumnName() const override { return code_; }

 private:
  std::string label_;
  std::string code_{kMadeCodeColumn};
};

class MadeSource : public ShiftSource {
 public:
  // The shifts of `making` in the order of `order` (their numbers), or in
  // their own order when it is empty.
  MadeSource(std::shared_ptr<const ShiftMaking> making, char32_t separator, std::vector<long> order = {})
      : making_(std::move(making)), separator_(separator), order_(std::move(order)), columns_(making_->labelColumn) {}

  bool Next(Shift& shift) override {
    if (at_ >= making_->count) return false;
    const long number = order_.empty() ? at_ + 1 : order_[static_cast<std::size_t>(at_)];
    ++at_;
    const Variant variant = making_->variant(number);
    const std::optional<DrawnShift> drawn = DrawShift(variant, separator_);
    shift = Shift{};
    shift.number = number;
    shift.label = making_->label(number);
    shift.code = CodeText(variant);
    if (drawn) {
      shift.kind = drawn->kind;
      shift.entries.assign(drawn->entries.begin(), drawn->entries.end());
    } else {
      // A variant whose version this build does not know; the run refuses
      // such a code before it makes a source of it.
      shift.shapeError = "The code " + shift.code + " comes from a newer generator.";
    }
    return true;
  }

  const ShiftColumns& Columns() const override { return columns_; }
  TextForm Form() const override { return making_->form; }

  std::unique_ptr<ShiftSource> InCodeOrder() const override {
    std::vector<long> order(static_cast<std::size_t>(making_->count));
    std::iota(order.begin(), order.end(), 1L);
    std::vector<std::string> codes;
    codes.reserve(order.size());
    for (long number : order) codes.push_back(CodeText(making_->variant(number)));
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
      return codes[static_cast<std::size_t>(a - 1)] < codes[static_cast<std::size_t>(b - 1)];
    });
    return std::make_unique<MadeSource>(making_, separator_, std::move(order));
  }

 private:
  std::shared_ptr<const ShiftMaking> making_;
  char32_t separator_;
  std::vector<long> order_;
  MadeColumns columns_;
  long at_ = 0;
};

}  // namespace

std::unique_ptr<ShiftSource> MakeShifts(std::shared_ptr<const ShiftMaking> making, char32_t separator) {
  return std::make_unique<MadeSource>(std::move(making), separator);
}

}  // namespace tpm::cli
