#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/calculator_state.h"

namespace tpm::cli {

// The loss chart's title, its heading on the page as well.
inline constexpr std::string_view kLossChartTitle = "Šest velkých ztrát v časovém vyjádření";

// The six big losses of TPM in their order, as the chart and the notes name
// them ("ztráta 3: krátkodobé prostoje a chod naprázdno").
inline constexpr std::string_view kBigLosses[] = {
    "poruchy", "přestavování a seřizování", "krátkodobé prostoje a chod naprázdno",
    "snížená rychlost", "vady v procesu", "náběh výroby",
};

// The shift's time from the operating time Tpcs down to the value-adding
// time, each loss a row drawn to scale at its place along one axis (in
// seconds, numbers written with `separator`), in the order they are taken
// off: organisational and planned downtimes (Torg, Tosob, Tpu), the six big
// losses (breakdowns Tup, set-up Tps, small stops Ttp, speed loss, process
// defects Zchyb/Wjm, start-up rejects Znab/Wjm) and the times they leave:
// productive, operative, net operating and value-adding time. A negative
// part runs to the left; the axis takes in every end, so nothing is clipped.
// The indicators must have been computed.
void AppendLossChart(std::string& out, const CalculatorState& state, char32_t separator);

// One factor of a product, drawn as a bar on a percentage axis.
struct FactorBar {
  std::string_view name;              // caption
  std::string text;                   // the value as the calculator window shows it
  double value = 0;                   // the stored value, a ratio
  std::optional<double> reference;    // the world-class reference, if any
  std::string referenceLabel;         // what the reference is called, with its value
  bool isProduct = false;             // the product row, drawn apart
};

// An SVG drawing of factors and their product, each a bar from 0 on an axis
// that shows 0 % and 100 % and stretches to take in values below 0 or above
// 100 %; a reference is marked on its bar and named.
void AppendFactorChart(std::string& out, std::span<const FactorBar> bars);

}  // namespace tpm::cli
