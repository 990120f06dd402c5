// The core's entry points for the page's JavaScript (web/src/tpm-api.js).
// Texts cross as UTF-8 (address, length) pairs in linear memory; each call
// leaves its answer, an outcome and its texts, for tpm_answer().

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calculator_state.h"
#include "calc/exceptions.h"
#include "calc/extended.h"
#include "calc/float_format.h"
#include "calc/indicator_computation.h"
#include "calc/str_to_float.h"

namespace {

enum class Outcome : std::uint32_t { Ok, Refused, Error };

struct TextRef {
  const char* data;
  std::uint32_t size;
};

// The answer as the JavaScript side reads it: outcome, count, then an
// (address, length) pair per text.
class Answer {
 public:
  void Set(Outcome outcome, std::vector<std::string> texts) {
    texts_ = std::move(texts);
    words_.assign({static_cast<std::uint32_t>(outcome), static_cast<std::uint32_t>(texts_.size())});
    for (const std::string& text : texts_) {
      words_.push_back(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data())));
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
    answer.Set(Outcome::Ok, {conversion()});
  } catch (const tpm::Exception& failure) {
    answer.Set(Outcome::Error, {tpm::ErrorReportText(failure.Message())});
  }
}

}  // namespace

extern "C" {

const std::uint32_t* tpm_answer() { return answer.Words(); }

// Twelve entry texts in field order, computed as the calculator window does:
// the eleven indicator texts, the refusal or the error box's text.
void tpm_compute(const TextRef* texts, char32_t separator) {
  tpm::CalculatorState state;
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    tpm::RecordInputText(state, field, View(texts[static_cast<std::size_t>(field)]));
  }
  try {
    tpm::ComputationOutcome outcome = tpm::ComputeIndicators(state, separator);
    if (auto* indicatorTexts = std::get_if<tpm::IndicatorTexts>(&outcome)) {
      answer.Set(Outcome::Ok, {indicatorTexts->begin(), indicatorTexts->end()});
    } else {
      answer.Set(Outcome::Refused, {std::string(tpm::RefusalMessage)});
    }
  } catch (const tpm::Exception& failure) {
    answer.Set(Outcome::Error, {tpm::ErrorReportText(failure.Message())});
  }
}

// A text read as the calculator stores an entry: parsed, then narrowed to a
// double, which is returned; the answer is empty, or the error box's text.
double tpm_str_to_float(const TextRef* text, char32_t separator) {
  try {
    const double value = tpm::NarrowToDouble(tpm::StrToFloat(View(*text), separator));
    answer.Set(Outcome::Ok, {});
    return value;
  } catch (const tpm::Exception& failure) {
    answer.Set(Outcome::Error, {tpm::ErrorReportText(failure.Message())});
    return 0;
  }
}

void tpm_float_to_str(double value, char32_t separator) {
  AnswerText([&] { return tpm::FloatToStr(tpm::Extended(value), separator); });
}

void tpm_format(int width, int decimals, double value, char32_t separator) {
  AnswerText([&] { return tpm::Format(tpm::FixedForm{width, decimals}, tpm::Extended(value), separator); });
}

}  // extern "C"
