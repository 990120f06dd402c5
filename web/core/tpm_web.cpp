// The core's entry points for the page's JavaScript (web/src/tpm-api.js).
// Texts cross as UTF-8 (address, length) pairs in linear memory; each call
// leaves its answer, the outcome's name and its texts, for tpm_answer(). The
// page holds no rule of the calculator's: its description of inputs and
// indicators, the compute button's visibility and clearing come from here.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <emscripten/em_macros.h>

#include "calc/answer_rule.h"
#include "calc/calculator_state.h"
#include "calc/decimal_separator.h"
#include "calc/enum_array.h"
#include "calc/exceptions.h"
#include "calc/extended.h"
#include "calc/float_format.h"
#include "calc/indicator.h"
#include "calc/input_field.h"
#include "calc/shift_evaluation.h"
#include "calc/str_to_float.h"
#include "texts/json_text.h"
#if TPM_WEB_CHECK
#include "documents/answer_check.h"
#include "documents/refusal_text.h"
#include "documents/submission_line.h"
#include "variants/shift_generator.h"
#include "variants/variant_code.h"
#endif

namespace {

using tpm::cli::JsonString;

struct TextRef {
  const char* data;
  std::uint32_t size;
};

std::uint32_t Address(const char* data) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)); }

// The answer as the JavaScript side reads it: the outcome's name as an
// (address, length) pair ("ok", "refused", "error"), the count of texts, then
// an (address, length) pair per text.
class Answer {
 public:
  void Set(tpm::OutcomeKind outcome, std::vector<std::string> texts) {
    texts_ = std::move(texts);
    const std::string_view name = tpm::NameOf(outcome);
    words_.assign({Address(name.data()), static_cast<std::uint32_t>(name.size()),
                   static_cast<std::uint32_t>(texts_.size())});
    for (const std::string& text : texts_) {
      words_.push_back(Address(text.data()));
      words_.push_back(static_cast<std::uint32_t>(text.size()));
    }
  }
  const std::uint32_t* Words() const { return words_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<std::uint32_t> words_;
};

Answer answer;

std::string_view View(const TextRef& text) { return {text.data, text.size}; }

// Runs a conversion; a failure becomes the error box's text.
template <class Conversion>
void AnswerText(Conversion conversion) {
  try {
    answer.Set(tpm::OutcomeKind::Ok, {conversion()});
  } catch (const tpm::Exception& failure) {
    answer.Set(tpm::OutcomeKind::Error, {tpm::ErrorReportText(failure.Message())});
  }
}

// The calculator's arithmetic stops before a NaN or an infinity could reach a
// display form; a caller of the API that passes one gets the error the
// arithmetic would have raised.
tpm::Extended Finite(double value) {
  if (std::isnan(value)) throw tpm::EInvalidOp();
  if (std::isinf(value)) throw tpm::EOverflow();
  return tpm::Extended(value);
}

// The page's calculator panel as the calculator's events see it: the field
// texts the page sent, changed as those events change them, and the compute
// button's visibility they leave. The button starts as the fields say.
class PagePanel final : public tpm::CalculatorWindow {
 public:
  explicit PagePanel(const TextRef* texts) {
    for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
      texts_[field] = View(texts[static_cast<std::size_t>(field)]);
    }
    computeButtonVisible_ = tpm::AllInputsFilled(*this);
  }

  std::string FieldText(tpm::InputField field) const override { return texts_[field]; }
  void EmptyField(tpm::InputField field) override {
    if (texts_[field].empty()) return;
    texts_[field].clear();
    tpm::InputChanged(state_, *this, field);
  }
  void SetComputeButtonVisible(bool visible) override { computeButtonVisible_ = visible; }

  tpm::CalculatorState& State() { return state_; }
  bool ComputeButtonVisible() const { return computeButtonVisible_; }
  std::vector<std::string> Texts() const { return {texts_.begin(), texts_.end()}; }

 private:
  tpm::CalculatorState state_;
  tpm::EnumArray<tpm::InputField, std::string> texts_;
  bool computeButtonVisible_ = false;
};

// {"a":"x","b":"y"} from name and text pairs.
std::string JsonObject(std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
  std::string json;
  for (const auto& [name, text] : members) json += (json.empty() ? "{" : ",") + JsonString(name) + ":" + JsonString(text);
  return json + "}";
}

// [..] of one object for each enumerator of E, in declared order.
template <class E, class ObjectOf>
std::string JsonArray(ObjectOf objectOf) {
  std::string json = "[";
  for (E key : tpm::AllOf<E>()) json += (json.size() > 1 ? "," : "") + objectOf(key);
  return json + "]";
}

// The calculator's inputs in field order and its indicators in display order,
// each with its name in code, its caption (an indicator's also without the
// colon it may end in, as a title) and the widgets of the calculator
// window's layout that show it, and the rule of a right answer in one sentence.
std::string Description() {
  const std::string inputs = JsonArray<tpm::InputField>([](tpm::InputField field) {
    const tpm::InputDescription& input = tpm::kInputs[field];
    return JsonObject({{"name", input.symbol}, {"caption", input.caption}, {"entryField", input.entryField},
                       {"captionLabel", input.captionLabel}, {"symbolLabel", input.symbolLabel}});
  });
  const std::string indicators = JsonArray<tpm::Indicator>([](tpm::Indicator indicator) {
    const tpm::IndicatorDescription& result = tpm::kIndicators[indicator];
    return JsonObject({{"name", result.name}, {"caption", result.caption}, {"title", result.Name()}, {"unit", result.unit},
                       {"captionLabel", result.captionLabel}, {"resultLabel", result.resultLabel}});
  });
  return R"({"inputs":)" + inputs + R"(,"indicators":)" + indicators + R"(,"rightAnswerRule":)" +
         JsonString(tpm::kRightAnswerRule) + "}";
}

#if TPM_WEB_CHECK
// [..] of texts.
std::string JsonTexts(const std::vector<std::string>& texts) {
  std::string json = "[";
  for (const std::string& text : texts) json += (json.size() > 1 ? "," : "") + JsonString(text);
  return json + "]";
}

std::string_view NameOf(tpm::cli::Mark mark) {
  switch (mark) {
    case tpm::cli::Mark::Right: return "right";
    case tpm::cli::Mark::Wrong: return "wrong";
    case tpm::cli::Mark::Unreadable: return "unreadable";
    case tpm::cli::Mark::CarriedForward: return "carried";
    case tpm::cli::Mark::Empty: break;
  }
  return "empty";
}

// A refused shift's question and its choices, and which one is right.
std::string RefusalJson(tpm::ValidityTest failed) {
  const std::vector<tpm::cli::RefusalChoice> choices = tpm::cli::RefusalChoices(failed);
  std::vector<std::string> texts;
  std::size_t right = 0;
  for (const tpm::cli::RefusalChoice& choice : choices) {
    if (choice.right) right = texts.size();
    texts.push_back(choice.text);
  }
  return R"({"question":)" + JsonString(tpm::cli::kRefusalChoiceQuestion) + R"(,"choices":)" + JsonTexts(texts) +
         R"(,"right":)" + std::to_string(right) + "}";
}

// The check of a student's results as one JSON text: the outcome's name, its
// message (a refusal with its reason, or the error report's text), for a
// refusal its question and choices, for an error the input whose text
// failed as the core names it ("" for none), the
// eleven right texts, the eleven marks and the slip named for each, and for
// the first wrong result its indicator's name, its formula in symbols and
// worked in numbers, the likely slip and a hint on how it was typed.
std::string CheckJson(const tpm::cli::AnswerCheck& check) {
  const std::vector<std::string> texts = tpm::OutcomeTexts(check.outcome);
  const auto* computed = std::get_if<tpm::IndicatorTexts>(&check.outcome);
  std::string message;
  std::string_view field;
  if (const auto* error = std::get_if<tpm::EvaluationError>(&check.outcome); error && error->field) {
    field = tpm::SymbolOf(*error->field);
  }
  std::string refusal = "null";
  if (const auto* refused = std::get_if<tpm::Refusal>(&check.outcome)) {
    message = tpm::cli::WindowRefusal() + " " + tpm::cli::RefusalAnswer(refused->failedTest);
    refusal = RefusalJson(refused->failedTest);
  } else if (!computed && !texts.empty()) {
    message = texts.front();
  }
  std::vector<std::string> marks;
  for (tpm::cli::Mark mark : check.marks) marks.emplace_back(NameOf(mark));
  const std::vector<std::string> slips(check.slips.begin(), check.slips.end());
  const std::string_view firstWrong = check.firstWrong ? tpm::NameOf(*check.firstWrong) : "";
  return R"({"outcome":)" + JsonString(tpm::NameOf(tpm::KindOf(check.outcome))) + R"(,"message":)" + JsonString(message) +
         R"(,"refusal":)" + refusal +
         R"(,"field":)" + JsonString(field) + R"(,"correct":)" + JsonTexts(computed ? texts : std::vector<std::string>{}) + R"(,"marks":)" +
         JsonTexts(marks) + R"(,"slips":)" + JsonTexts(computed ? slips : std::vector<std::string>{}) +
         R"(,"wrong":)" +
         JsonObject({{"name", firstWrong}, {"formulaInSymbols", check.formulaInSymbols},
                     {"formulaInNumbers", check.formulaInNumbers}, {"mistake", check.mistake},
                     {"hint", check.hint}}) +
         "}";
}

#endif  // TPM_WEB_CHECK

}  // namespace

// The entry points, each exported to the page's JavaScript by its mark
// (EMSCRIPTEN_KEEPALIVE) as "_" and its name: core._tpm_compute(...). The
// link line names none of them (web/CMakeLists.txt).
extern "C" {

EMSCRIPTEN_KEEPALIVE const std::uint32_t* tpm_answer() { return answer.Words(); }

// Twelve entry texts in field order, computed as the calculator window does:
// the eleven indicator texts, the refusal or the error box's text.
EMSCRIPTEN_KEEPALIVE void tpm_compute(const TextRef* texts, char32_t separator) {
  tpm::ShiftEntries entries;
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    entries[field] = View(texts[static_cast<std::size_t>(field)]);
  }
  const tpm::ShiftOutcome outcome = tpm::EvaluateEntries(entries, separator);
  answer.Set(tpm::KindOf(outcome), tpm::OutcomeTexts(outcome));
}

// The calculator's description as one JSON text (see Description).
EMSCRIPTEN_KEEPALIVE void tpm_describe() { answer.Set(tpm::OutcomeKind::Ok, {Description()}); }

// The change event of the entry field `field` (0 for Tpcs, in field order)
// over the twelve field texts the page shows; returns whether the compute
// button shows after it.
EMSCRIPTEN_KEEPALIVE bool tpm_input_changed(const TextRef* texts, int field) {
  if (field < 0 || field >= static_cast<int>(tpm::EnumCount<tpm::InputField>)) return false;
  PagePanel panel(texts);
  tpm::InputChanged(panel.State(), panel, static_cast<tpm::InputField>(field));
  return panel.ComputeButtonVisible();
}

// "Smazat" over the twelve field texts the page shows: the answer is the
// field texts after it; returns whether the compute button shows after it.
EMSCRIPTEN_KEEPALIVE bool tpm_clear_inputs(const TextRef* texts) {
  PagePanel panel(texts);
  tpm::ClearInputs(panel);
  answer.Set(tpm::OutcomeKind::Ok, panel.Texts());
  return panel.ComputeButtonVisible();
}

// A text read as the calculator stores an entry: parsed, then narrowed to a
// double, which is returned; the answer is empty, or the error box's text.
EMSCRIPTEN_KEEPALIVE double tpm_str_to_float(const TextRef* text, char32_t separator) {
  try {
    const double value = tpm::NarrowToDouble(tpm::StrToFloat(View(*text), separator));
    answer.Set(tpm::OutcomeKind::Ok, {});
    return value;
  } catch (const tpm::Exception& failure) {
    answer.Set(tpm::OutcomeKind::Error, {tpm::ErrorReportText(failure.Message())});
    return 0;
  }
}

EMSCRIPTEN_KEEPALIVE void tpm_float_to_str(double value, char32_t separator) {
  AnswerText([&] { return tpm::FloatToStr(Finite(value), separator); });
}

EMSCRIPTEN_KEEPALIVE void tpm_format(int width, int decimals, double value, char32_t separator) {
  AnswerText([&] { return tpm::Format(tpm::FixedForm{width, decimals}, Finite(value), separator); });
}

// Whether `separator` can be the decimal separator; the answer is the rule
// in words when it cannot.
EMSCRIPTEN_KEEPALIVE bool tpm_separator_usable(char32_t separator) {
  const bool usable = tpm::IsUsableSeparator(separator);
  answer.Set(usable ? tpm::OutcomeKind::Ok : tpm::OutcomeKind::Error,
             usable ? std::vector<std::string>{} : std::vector<std::string>{std::string(tpm::kUsableSeparatorRule)});
  return usable;
}

#if TPM_WEB_CHECK
// The generated shift of a variant code: the answer is the code as printed
// and the twelve entry texts with `separator`, or the reason in Czech that
// the code rebuilds nothing.
EMSCRIPTEN_KEEPALIVE void tpm_variant(const TextRef* code, char32_t separator) {
  const std::optional<tpm::cli::Variant> variant = tpm::cli::ParseCode(View(*code));
  if (!variant) {
    answer.Set(tpm::OutcomeKind::Error, {"Kód varianty má devět znaků, např. 23F-7A9-PKK; tento se nedá přečíst nebo je v něm překlep."});
    return;
  }
  const std::optional<tpm::cli::DrawnShift> shift = tpm::cli::DrawShift(*variant, separator);
  if (!shift) {
    answer.Set(tpm::OutcomeKind::Error, {"Kód je z novější verze programu; tato stránka jeho směnu ještě nezná."});
    return;
  }
  std::vector<std::string> texts{tpm::cli::CodeText(*variant)};
  texts.insert(texts.end(), shift->entries.begin(), shift->entries.end());
  answer.Set(tpm::OutcomeKind::Ok, std::move(texts));
}

// Twelve entry texts in field order, then a student's eleven results in
// display order: the answer is the check as one JSON text (see CheckJson).
EMSCRIPTEN_KEEPALIVE void tpm_check(const TextRef* texts, char32_t separator) {
  tpm::ShiftEntries entries;
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    entries[field] = View(texts[static_cast<std::size_t>(field)]);
  }
  tpm::EnumArray<tpm::Indicator, std::string_view> typed;
  for (tpm::Indicator indicator : tpm::AllOf<tpm::Indicator>()) {
    typed[indicator] = View(texts[tpm::EnumCount<tpm::InputField> + static_cast<std::size_t>(indicator)]);
  }
  answer.Set(tpm::OutcomeKind::Ok, {CheckJson(tpm::cli::CheckAnswers(entries, typed, separator))});
}

// A variant code and a student's eleven results in display order: the answer
// is the one line to copy into a Moodle assignment (SubmissionLine).
EMSCRIPTEN_KEEPALIVE void tpm_submission_line(const TextRef* texts) {
  tpm::EnumArray<tpm::Indicator, std::string_view> results;
  for (tpm::Indicator indicator : tpm::AllOf<tpm::Indicator>()) {
    results[indicator] = View(texts[1 + static_cast<std::size_t>(indicator)]);
  }
  answer.Set(tpm::OutcomeKind::Ok, {tpm::cli::SubmissionLine(View(texts[0]), results)});
}

#endif  // TPM_WEB_CHECK

}  // extern "C"
