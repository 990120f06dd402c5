/*
 * Compares the converted inputs with each other and collects a Czech sentence for each thing that
 * looks unreal. The checks are independent, so one shift can get several notes, in a fixed order,
 * and an empty result means that none applied.
 */
#include "documents/plausibility.h"

#include "calc/float_format.h"
#include "calc/indicator.h"

namespace tpm::cli {

namespace {

using enum InputField;

}  // namespace

std::vector<std::string> PlausibilityNotes(const CalculatorState& state, bool computed, char32_t separator) {
  const auto& input = state.InputValues;
  const auto number = [separator](Extended value) { return FloatToStr(value, separator); };
  std::vector<std::string> notes;
  std::string negative;
  for (InputField field : AllOf<InputField>()) {
    // Zero is not negative and gives no note. The fields found are joined into one sentence, so
    // several negative inputs still make a single note.
    if (input[field] < 0) {
      negative += (negative.empty() ? "" : ", ") + std::string(kInputs[field].symbol) + " = " + number(input[field]);
    }
  }
  if (!negative.empty()) notes.push_back("Záporné zadané hodnoty: " + negative + ".");
  // The cast makes the whole sum run in Extended. With Tpcs = 28800, downtimes of 28800 in total
  // pass and 30000 give the note.
  const Extended downtimes = static_cast<Extended>(input[Torg]) + input[Tosob] + input[Tpu] + input[Tup] +
                             input[Tps] + input[Ttp];
  if (downtimes > input[Tpcs]) {
    notes.push_back("Prostoje a přestávky Torg + Tosob + Tpu + Tup + Tps + Ttp = " + number(downtimes) +
                    " s trvají déle než celá směna, Tpcs = " + number(input[Tpcs]) + " s.");
  }
  const Extended rejects = static_cast<Extended>(input[Zchyb]) + input[Znab];
  if (rejects > input[Qh]) {
    notes.push_back("Neshodných výrobků je více, než kolik se jich vyrobilo: Zchyb + Znab = " + number(rejects) +
                    " kusů, hrubá produkce Qh = " + number(input[Qh]) + " kusů.");
  }
  const double performance = state.IndicatorValues[Indicator::PerformanceUse];
  // Without `computed` the indicator values do not belong to a result for these inputs and must
  // not be judged.
  if (computed && performance > 1) {
    notes.push_back("Výkonnost je využita na více než 100 % (" +
                    Format(FixedForm{0, 1}, Extended(performance) * 100, separator) +
                    " %): za operativní čas vzniklo více kusů, než dovoluje jmenovitá výkonnost Wjm.");
  }
  return notes;
}

}  // namespace tpm::cli
