#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calculator_state.h"
#include "indicator.h"

namespace tpm {

// The eleven display texts of a successful computation, in Indicator order.
using IndicatorTexts = EnumArray<Indicator, std::string>;

inline constexpr std::string_view RefusalMessage =
    "Pro zadané honoty nelze spočítat produktivitu údržby!";

// The validity tests, in the order they run; a refusal names the first that
// failed.
enum class ValidityTest {
  ProductiveTimePositive,  // ProductiveTime > 0
  OperativeTimePositive,   // OperativeTime > 0
  TpcsNonZero,             // Tpcs ≠ 0
  WjmNonZero,              // Wjm ≠ 0
  QhNonZero,               // Qh ≠ 0
};

// Why a refusal came, in Czech words for the handout and the page:
//   ConditionText(ValidityTest::WjmNonZero) -> "Jmenovitá výkonnost Wjm je nulová."
std::string ConditionText(ValidityTest test);

// Entered values for which the indicators cannot be computed. An ordinary
// outcome, shown to the user as RefusalMessage.
struct Refusal {
  ValidityTest failedTest;
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

using ComputationOutcome = std::variant<IndicatorTexts, Refusal>;

// Converts the twelve recorded texts in field order (StrToFloat with
// `separator`, each value narrowed and stored before the next text is read),
// computes ProductiveTime and OperativeTime, runs the validity tests, computes
// indicators 3 to 11 and writes the eleven display texts, each in its
// indicator's display form. Each formula (kIndicators) runs in extended
// arithmetic on stored doubles and is narrowed once, when stored.
//
// Throws EConvertError for the first text that is not a number and EOverflow
// for a store beyond the double range; what was stored before stays stored,
// nothing after it is. A failure while an input's text is converted (a text
// that is no number, a value beyond the double range) names that input
// (Exception::Field); one in a formula names none. With "," as separator, the inputs "28800", "1800",
// "1800", "1200", "900", "600", "300", "0,5", "10000", "150", "50", "12,5"
// give "25200", "22200", "0,4505", "9800", " 122500", "0,8750", "0,8810",
// "0,9009", "0,9800", "0,6806", "0,7778".
ComputationOutcome ComputeIndicators(CalculatorState& state, char32_t separator);

}  // namespace tpm
