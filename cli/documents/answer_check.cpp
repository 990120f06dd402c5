/*
 * Marks typed results against a computed shift and, for a wrong number, looks for a known slip
 * that gives it. CheckAnswers evaluates the entries, which fills the calculator state and the
 * displayed texts, lets MarkResults mark the typed texts, and then has SlipsOver build the
 * candidate slips. These come from recomputing the shift with changed entries, from arithmetic on
 * the right values, and from rounding or cutting them. SlipsOver drops candidates that collide
 * with a right value or an earlier slip, and SlipOf picks the match. An earlier candidate wins
 * over a later one, so the order in which slips are added decides which name is shown.
 */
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

namespace tpm::cli {

namespace {

using enum Indicator;
using OwnedEntries = EnumArray<InputField, std::string>;
using Slips = std::vector<LikelyMistake>;

// Strips blanks at both ends, giving an empty view for blank text. Once a first non-blank is
// found, a last one exists too, so the length cannot underflow: "  0,68 " has them at 2 and 5,
// hence 4 characters. The result points into the caller's text.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The indicator's displayed value and half unit over the entries as
// `change` leaves them; none when the changed shift is not computed.
std::optional<LikelyMistake> ChangedShift(const ShiftEntries& entries, char32_t separator, Indicator indicator,
                                          const std::function<void(OwnedEntries&)>& change) {
  // The changed entries need storage of their own, because ShiftEntries holds views. The views are
  // taken after the change, since assigning a string may move its characters, and `owned` has to
  // outlive the evaluation.
  OwnedEntries owned;
  for (InputField field : AllOf<InputField>()) owned[field] = std::string(entries[field]);
  change(owned);
  ShiftEntries views;
  for (InputField field : AllOf<InputField>()) views[field] = owned[field];
  // A state of its own keeps the right shift's values, which the caller still reads, from being
  // overwritten.
  CalculatorState state;
  const ShiftOutcome outcome = EvaluateEntries(state, views, separator);
  const auto* texts = std::get_if<IndicatorTexts>(&outcome);
  if (!texts) return std::nullopt;
  // The tolerance comes from the displayed text, while the value returned is the one in the state:
  // a display of "10000" gives a half unit of 0.5.
  const std::optional<double> halfUnit = HalfUnitOf((*texts)[indicator], separator);
  if (!halfUnit) return std::nullopt;
  // The name stays empty here; EntrySlips fills it in.
  return LikelyMistake{{}, state.IndicatorValues[indicator], *halfUnit};
}

// Turns the exception for an unreadable entry into an empty result, so that EntrySlips can pass
// over that downtime.
std::optional<double> EntryValue(std::string_view entry, char32_t separator) {
  try {
    return NarrowToDouble(StrToFloat(entry, separator));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// The slips that change the shift's entries before it is computed.
void EntrySlips(const ShiftEntries& entries, char32_t separator, Indicator indicator, Slips& found) {
  const auto add = [&](std::string name, const std::function<void(OwnedEntries&)>& change) {
    if (std::optional<LikelyMistake> slip = ChangedShift(entries, separator, indicator, change)) {
      slip->name = std::move(name);
      found.push_back(std::move(*slip));
    }
  };
  // Zeroing both reject counts recomputes the whole shift, so the slip also reaches results that
  // depend on net production. Where an indicator does not depend on them, the value equals the
  // right one and SlipsOver drops it.
  add("hrubá produkce Qh místo čisté (neshodné výrobky Zchyb a Znab neodečtené)", [](OwnedEntries& owned) {
    owned[InputField::Zchyb] = "0";
    owned[InputField::Znab] = "0";
  });
  for (InputField field : {InputField::Torg, InputField::Tosob, InputField::Tpu, InputField::Tup, InputField::Tps,
                           InputField::Ttp}) {
    const std::optional<double> value = EntryValue(entries[field], separator);
    // For a downtime of zero, leaving it out or doubling it changes nothing.
    if (!value || *value == 0) continue;
    const std::string symbol(kInputs[field].symbol);
    add("vynechaná ztrátová doba " + symbol, [field](OwnedEntries& owned) { owned[field] = "0"; });
    add("ztrátová doba " + symbol + " odečtená dvakrát", [&](OwnedEntries& owned) {
      // `add` runs the change before it returns, so capturing the loop's `value` and `field` by
      // reference holds. A Tpu of 1200 becomes 2400, and the operative time of 22200 becomes
      // 21000.
      owned[field] = FloatToStr(Extended(2 * *value), separator);
    });
  }
}

std::string Lower(std::string_view name) {
  // The captions start with a capital of one or two bytes; the slips read
  // them inside a sentence. Only the Czech capitals the captions use.
  std::string text(name);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  if (text.starts_with("Č")) text.replace(0, std::string_view("Č").size(), "č");
  return text;
}

// The slips made on values of the right computation: units, per cent,
// another base time, averages, swaps.
void ValueSlips(const CalculatorState& state, double halfUnit, Indicator indicator, Slips& found) {
  const auto& value = state.IndicatorValues;
  const auto& input = state.InputValues;
  const double right = value[indicator];
  const auto add = [&](std::string name, double slip, double slipHalfUnit) {
    found.push_back({std::move(name), slip, slipHalfUnit});
  };
  const std::string_view unit = kIndicators[indicator].unit;
  // The half unit is scaled with the value, so the match stays as tight as the converted display
  // would be: 25200 s with half unit 0.5 becomes 7 hours with about 0.00014.
  if (unit == "s") {
    add("hodiny místo sekund", right / 3600, halfUnit / 3600);
    add("minuty místo sekund", right / 60, halfUnit / 60);
  }
  if (unit == "kus/s") {
    add("kusy za hodinu místo za sekundu", right * 3600, halfUnit * 3600);
    add("kusy za minutu místo za sekundu", right * 60, halfUnit * 60);
  }
  if (unit.empty()) add("poměr v procentech místo desetinného čísla", right * 100, halfUnit * 100);
  // These slips put a wrong base or an average in place of the right formula and keep the right
  // result's half unit. A zero divisor may give a value that is not finite; SlipsOver discards it.
  switch (indicator) {
    case ActualPerformance:
      add("Qh děleno produktivním časem místo operativního", input[InputField::Qh] / value[ProductiveTime], halfUnit);
      add("Qh děleno provozním časem Tpcs místo operativního", input[InputField::Qh] / input[InputField::Tpcs], halfUnit);
      break;
    case OperatingTimeUse:
      add("operativní čas místo produktivního", value[OperativeTime] / input[InputField::Tpcs], halfUnit);
      break;
    case ProductiveTimeUse:
      add("vztaženo k provoznímu času Tpcs místo k produktivnímu", value[OperativeTime] / input[InputField::Tpcs],
          halfUnit);
      break;
    case OverallEffectiveness:
      // The first factor is operative time over Tpcs, which already joins both time ratios. With
      // 22200 / 28800 = 0.7708, 0.9009 and 0.98 the average is 0.8839.
      add("průměr tří činitelů místo jejich součinu",
          (value[OperativeTime] / input[InputField::Tpcs] + value[PerformanceUse] + value[QualityFactor]) / 3,
          halfUnit);
      break;
    case MaintenanceEffectiveness:
      add("průměr tří činitelů místo jejich součinu",
          (value[ProductiveTimeUse] + value[PerformanceUse] + value[QualityFactor]) / 3, halfUnit);
      break;
    default: break;
  }
  // Here the two time ratios count separately: 0.8750, 0.8810, 0.9009 and 0.98 average to 0.9092.
  if (indicator == OverallEffectiveness || indicator == MaintenanceEffectiveness) {
    add("průměr čtyř poměrů místo součinu činitelů",
        (value[OperatingTimeUse] + value[ProductiveTimeUse] + value[PerformanceUse] + value[QualityFactor]) / 4,
        halfUnit);
  }
  constexpr std::pair<Indicator, Indicator> kSwapped[] = {
      {ProductiveTime, OperativeTime}, {OperatingTimeUse, ProductiveTimeUse},
      {OverallEffectiveness, MaintenanceEffectiveness}};
  // A pair works in both directions: whichever of the two is asked for, the slip carries the
  // other's value and name.
  for (const auto& [a, b] : kSwapped) {
    if (indicator != a && indicator != b) continue;
    const Indicator other = indicator == a ? b : a;
    add("záměna s ukazatelem „" + Lower(kIndicators[other].Name()) + "“", value[other], halfUnit);
  }
}

// " desetinné místo" after 1, " desetinná místa" after 2 to 4, else " desetinných míst".
std::string_view Places(int count) {
  if (count == 1) return " desetinné místo";
  return count >= 2 && count <= 4 ? " desetinná místa" : " desetinných míst";
}

// The value rounded or cut to fewer decimals than its display form shows,
// or cut to as many.
void DigitSlips(const CalculatorState& state, Indicator indicator, Slips& found) {
  const FixedForm* fixed = std::get_if<FixedForm>(&kIndicators[indicator].form);
  if (!fixed || fixed->decimals == 0) return;
  const double value = state.IndicatorValues[indicator];
  // Goes at most two decimals below the display and stops at one: a form with 4 decimals tries 4,
  // 3 and 2.
  for (int decimals = fixed->decimals; decimals >= std::max(1, fixed->decimals - 2); --decimals) {
    const double scale = std::pow(10.0, decimals);
    const std::string places = std::to_string(decimals) + std::string(Places(decimals));
    // Rounding to the full number of decimals is the right result, so at that length just the cut
    // is a slip: 0.45045 is shown as 0,4505 but cut to 0,4504.
    if (decimals < fixed->decimals) {
      found.push_back({"zaokrouhleno jen na " + places, std::round(value * scale) / scale, 0});
    }
    found.push_back({"useknuto na " + places + " místo zaokrouhlení", std::trunc(value * scale) / scale, 0});
  }
}

// Adding the two half units tests whether the ranges around both values meet, not merely whether
// one value lies inside the other's range.
bool Overlaps(const LikelyMistake& slip, const RightValue& right) {
  return Within(slip.value, {right.value, right.halfUnit + slip.halfUnit});
}

// The first slip whose value `number` is: as the slip would show it, else
// rounded to the digits typed.
const LikelyMistake* SlipOf(const TypedNumber& number, const Slips& slips) {
  // The closer match has to be tried over the whole list first. For a right 0,8750, a typed "0,88"
  // is the value rounded to 2 decimals; the looser pass alone would reach the swap with 0.88095
  // earlier and name that instead.
  for (const LikelyMistake& slip : slips) {
    if (Within(number.value, {slip.value, slip.halfUnit})) return &slip;
  }
  for (const LikelyMistake& slip : slips) {
    // A typed "1622" misses 1621.62 by more than the slip's half unit of 0.18, but its own 0.5 is
    // within 100 times that, so it matches. Slips from DigitSlips have half unit 0 and so gain
    // nothing from this pass.
    const bool fewerDigits = number.halfUnit <= 100 * slip.halfUnit;  // two digits fewer at most
    if (fewerDigits && Within(number.value, {slip.value, number.halfUnit})) return &slip;
  }
  return nullptr;
}

// Depends on the typed sign alone, not on whether a slip was found. "68,06 %" is divided by 100
// and shown in the indicator's own form, trimmed to fit the sentence: 0,6806.
std::string PercentHint(const TypedNumber& number, Indicator indicator, char32_t separator) {
  if (!number.percent) return "";
  const std::string asRatio(Trimmed(Display(kIndicators[indicator].form, Extended(number.value / 100), separator)));
  return "Znak % sem nepatří: poměr se píše jako desetinné číslo (tedy " + asRatio + ").";
}

Slips SlipsOver(const ShiftEntries& entries, const CalculatorState& state, const IndicatorTexts& texts,
                char32_t separator, Indicator indicator) {
  const std::vector<RightValue> rights = RightValues(indicator, state, texts, separator);
  // The first right value supplies the half unit for ValueSlips, so an empty list has to end here.
  if (rights.empty()) return {};
  Slips found;
  EntrySlips(entries, separator, indicator, found);
  ValueSlips(state, rights.front().halfUnit, indicator, found);
  DigitSlips(state, indicator, found);
  Slips kept;
  for (LikelyMistake& slip : found) {
    if (!std::isfinite(slip.value)) continue;
    // A slip that lands on a right value would explain nothing, as that number is not marked
    // wrong.
    if (std::any_of(rights.begin(), rights.end(), [&](const RightValue& right) { return Overlaps(slip, right); })) continue;
    // Slips apart, so that a value typed names one slip, the same in Moodle.
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const LikelyMistake& other) {
      return Overlaps(slip, {other.value, other.halfUnit});
    });
    // The first of two coinciding slips stays. With Torg and Tosob both 1800, leaving out either
    // gives 27000, and the slip listed is the one for Torg.
    if (!seen) kept.push_back(std::move(slip));
  }
  return kept;
}

}  // namespace

std::vector<LikelyMistake> LikelyMistakes(const ShiftEntries& entries, char32_t separator, Indicator indicator) {
  CalculatorState state;
  const ShiftOutcome outcome = EvaluateEntries(state, entries, separator);
  const auto* texts = std::get_if<IndicatorTexts>(&outcome);
  if (!texts) return {};
  return SlipsOver(entries, state, *texts, separator, indicator);
}

AnswerCheck CheckAnswers(const ShiftEntries& entries, const EnumArray<Indicator, std::string_view>& typed,
                         char32_t separator, const CheckOptions& options) {
  CalculatorState state;
  AnswerCheck check;
  check.outcome = EvaluateEntries(state, entries, separator);
  // Points into `check.outcome`, which must not be reassigned while `texts` is in use.
  const auto* texts = std::get_if<IndicatorTexts>(&check.outcome);
  if (!texts) return check;
  TypedResults numbers;
  // Also stores the numbers it read in `numbers`; the slip search and the hint below need them.
  check.marks = MarkResults(state, *texts, separator, typed, options.carryForward, &numbers);
  for (Indicator indicator : AllOf<Indicator>()) {
    const Mark mark = check.marks[indicator];
    if (mark != Mark::Wrong && mark != Mark::Unreadable) continue;
    if (!check.firstWrong) check.firstWrong = indicator;
    // An unreadable result can be the first wrong one, yet it has no number to compare. The search
    // may recompute the shift up to 13 times per indicator, so it runs for wrong numbers alone.
    if (mark != Mark::Wrong || !numbers[indicator]) continue;
    const Slips slips = SlipsOver(entries, state, *texts, separator, indicator);
    if (const LikelyMistake* slip = SlipOf(*numbers[indicator], slips)) check.slips[indicator] = slip->name;
  }
  // Without a wrong result the formulas, the mistake and the hint stay empty.
  if (!check.firstWrong) return check;
  const Indicator first = *check.firstWrong;
  check.formulaInSymbols = FormulaInSymbols(kIndicators[first].formula);
  check.formulaInNumbers = WorkedLine(WorkFormula(first, state, *texts, separator));
  check.mistake = check.slips[first];
  if (numbers[first]) check.hint = PercentHint(*numbers[first], first, separator);
  return check;
}

}  // namespace tpm::cli
