#include "documents/answer_check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

#include "calc/exceptions.h"
#include "calc/extended.h"
#include "calc/float_format.h"
#include "calc/formula_text.h"
#include "calc/input_field.h"
#include "calc/str_to_float.h"
#include "documents/moodle_quiz.h"

namespace tpm::cli {

namespace {

// A number text with "." as its decimal mark, such as MoodleNumber writes.
std::optional<double> PointNumber(std::string_view text) {
  try {
    return NarrowToDouble(StrToFloat(text, U'.'));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// A displayed indicator text as a number and its half unit.
std::optional<TypedNumber> DisplayedNumber(std::string_view text, char32_t separator) {
  const std::optional<std::string> number = MoodleNumber(text, separator);
  if (!number) return std::nullopt;
  const std::optional<double> value = PointNumber(*number);
  const std::optional<double> halfUnit = PointNumber(DisplayTolerance(*number));
  if (!value || !halfUnit) return std::nullopt;
  return TypedNumber{*value, *halfUnit};
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

using OwnedEntries = EnumArray<InputField, std::string>;

// The indicator's displayed number over the entries as `change` leaves them;
// none when the changed shift is not computed.
std::optional<TypedNumber> ChangedShift(const ShiftEntries& entries, char32_t separator, Indicator indicator,
                                        const std::function<void(OwnedEntries&)>& change) {
  OwnedEntries owned;
  for (InputField field : AllOf<InputField>()) owned[field] = std::string(entries[field]);
  change(owned);
  ShiftEntries views;
  for (InputField field : AllOf<InputField>()) views[field] = owned[field];
  const ShiftOutcome outcome = EvaluateEntries(views, separator);
  const auto* texts = std::get_if<IndicatorTexts>(&outcome);
  if (!texts) return std::nullopt;
  return DisplayedNumber((*texts)[indicator], separator);
}

std::optional<double> EntryValue(std::string_view entry, char32_t separator) {
  try {
    return NarrowToDouble(StrToFloat(entry, separator));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// The slips that change the shift's entries before it is computed.
void EntrySlips(const ShiftEntries& entries, char32_t separator, Indicator indicator,
                std::vector<LikelyMistake>& found) {
  const auto add = [&](std::string name, const std::function<void(OwnedEntries&)>& change) {
    if (const auto number = ChangedShift(entries, separator, indicator, change)) {
      found.push_back({std::move(name), number->value, number->halfUnit});
    }
  };
  add("hrubá výroba Qh místo čisté (zmetky Zchyb a Znab neodečtené)", [](OwnedEntries& owned) {
    owned[InputField::Zchyb] = "0";
    owned[InputField::Znab] = "0";
  });
  for (InputField field : {InputField::Torg, InputField::Tosob, InputField::Tpu, InputField::Tup, InputField::Tps,
                           InputField::Ttp}) {
    const std::optional<double> value = EntryValue(entries[field], separator);
    if (!value || *value == 0) continue;
    const std::string symbol(kInputs[field].symbol);
    add("vynechaná ztrátová doba " + symbol, [field](OwnedEntries& owned) { owned[field] = "0"; });
    add("ztrátová doba " + symbol + " odečtená dvakrát", [&](OwnedEntries& owned) {
      owned[field] = FloatToStr(Extended(2 * *value), separator);
    });
  }
}

// The slips made on the right value itself: units and per cent, and the
// factors averaged.
void ValueSlips(const CalculatorState& state, const IndicatorTexts& texts, char32_t separator, Indicator indicator,
                std::vector<LikelyMistake>& found) {
  const std::optional<TypedNumber> displayed = DisplayedNumber(texts[indicator], separator);
  if (!displayed) return;
  // The exact value, as the student's own calculation carries it on.
  const TypedNumber right{state.IndicatorValues[indicator], displayed->halfUnit};
  const std::string_view unit = kIndicators[indicator].unit;
  if (unit == "s") found.push_back({"hodiny místo sekund", right.value / 3600, right.halfUnit / 3600});
  if (unit == "kus/s") found.push_back({"kusy za hodinu místo za sekundu", right.value * 3600, right.halfUnit * 3600});
  if (unit.empty()) found.push_back({"poměr v procentech místo desetinného čísla", right.value * 100, right.halfUnit * 100});
  if (indicator == Indicator::OverallEffectiveness || indicator == Indicator::MaintenanceEffectiveness) {
    double sum = 0;
    for (Indicator factor : {Indicator::ProductiveTimeUse, Indicator::PerformanceUse, Indicator::QualityFactor}) {
      sum += state.IndicatorValues[factor];
    }
    found.push_back({"průměr tří činitelů místo jejich součinu", sum / 3, right.halfUnit});
  }
}

bool Near(double a, double b, double halfUnit) { return std::fabs(a - b) <= halfUnit; }

}  // namespace

std::optional<TypedNumber> ReadTypedNumber(std::string_view text) {
  std::string number(Trimmed(text));
  if (number.empty()) return std::nullopt;
  for (char& c : number) {
    if (c == ',') c = '.';
    if (c == 'e') c = 'E';
  }
  return DisplayedNumber(number, U'.');
}

Mark MarkOf(std::string_view typed, std::string_view displayed, char32_t separator) {
  if (Trimmed(typed).empty()) return Mark::Empty;
  const std::optional<TypedNumber> number = ReadTypedNumber(typed);
  if (!number) return Mark::Unreadable;
  const std::optional<TypedNumber> right = DisplayedNumber(displayed, separator);
  if (!right) return Mark::Wrong;
  // As Moodle compares: the answer's interval, bounds included.
  const bool within = right->value - right->halfUnit <= number->value && number->value <= right->value + right->halfUnit;
  return within ? Mark::Right : Mark::Wrong;
}

std::vector<LikelyMistake> LikelyMistakes(const ShiftEntries& entries, char32_t separator, Indicator indicator) {
  CalculatorState state;
  const ShiftOutcome outcome = EvaluateEntries(state, entries, separator);
  const auto* texts = std::get_if<IndicatorTexts>(&outcome);
  if (!texts) return {};
  const std::optional<TypedNumber> right = DisplayedNumber((*texts)[indicator], separator);
  std::vector<LikelyMistake> found;
  EntrySlips(entries, separator, indicator, found);
  ValueSlips(state, *texts, separator, indicator, found);
  std::erase_if(found, [&](const LikelyMistake& slip) {
    return right && Near(slip.value, right->value, std::max(slip.halfUnit, right->halfUnit));
  });
  return found;
}

AnswerCheck CheckAnswers(const ShiftEntries& entries, const EnumArray<Indicator, std::string_view>& typed,
                         char32_t separator) {
  CalculatorState state;
  AnswerCheck check;
  check.outcome = EvaluateEntries(state, entries, separator);
  const auto* texts = std::get_if<IndicatorTexts>(&check.outcome);
  if (!texts) return check;
  for (Indicator indicator : AllOf<Indicator>()) {
    check.marks[indicator] = MarkOf(typed[indicator], (*texts)[indicator], separator);
    const bool wrong = check.marks[indicator] == Mark::Wrong || check.marks[indicator] == Mark::Unreadable;
    if (wrong && !check.firstWrong) check.firstWrong = indicator;
  }
  if (!check.firstWrong) return check;
  const Formula& formula = kIndicators[*check.firstWrong].formula;
  check.formulaInSymbols = FormulaInSymbols(formula);
  check.formulaInNumbers = FormulaInNumbers(formula, state, separator);
  const std::optional<TypedNumber> number = ReadTypedNumber(typed[*check.firstWrong]);
  if (!number) return check;
  for (const LikelyMistake& slip : LikelyMistakes(entries, separator, *check.firstWrong)) {
    if (Near(number->value, slip.value, std::max(number->halfUnit, slip.halfUnit))) {
      check.mistake = slip.name;
      break;
    }
  }
  return check;
}

}  // namespace tpm::cli
