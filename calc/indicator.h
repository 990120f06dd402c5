#pragma once

#include <optional>
#include <string_view>

#include "enum_array.h"
#include "float_format.h"
#include "formula.h"
#include "input_field.h"
#include "window_layout.h"

namespace tpm {

// The eleven results of one shift, in display order (result labels Label31 to
// Label41) and in the order they are computed.
enum class Indicator : int {
  ProductiveTime,
  OperativeTime,
  ActualPerformance,
  NetProduction,
  NetProductionValue,
  OperatingTimeUse,
  ProductiveTimeUse,
  PerformanceUse,
  QualityFactor,
  OverallEffectiveness,
  MaintenanceEffectiveness,
  IndicatorCount  // the number of indicators, not an indicator
};

template <>
inline constexpr std::size_t EnumCount<Indicator> = static_cast<std::size_t>(Indicator::IndicatorCount);

// A value that TPM literature often quotes for world-class equipment, for
// one of the factors of effectiveness.
struct WorldClass {
  double ratio;            // 0.90
  std::string_view factor; // "dostupnost"
};

// Everything the computation and the front-ends need of an indicator. The
// caption is the calculator window's, read from its layout while compiling.
struct IndicatorDescription {
  std::string_view name;          // "ProductiveTime", the name in code, for traces
  std::string_view captionLabel;  // "Label20"
  std::string_view resultLabel;   // "Label31"
  std::string_view caption;       // as the window shows it, often with a colon
  std::string_view unit;          // "s"; ratios have none (the window shows no units)
  DisplayForm form;
  Formula formula;                // how it is computed from stored values
  std::optional<WorldClass> worldClass;

  constexpr std::string_view Name() const { return SplitCaption(caption).name; }  // without the colon
};

namespace detail {
consteval IndicatorDescription Result(std::string_view name, std::string_view captionLabel,
                                      std::string_view resultLabel, std::string_view unit,
                                      DisplayForm form, Formula formula,
                                      std::optional<WorldClass> worldClass = std::nullopt) {
  return {name, captionLabel, resultLabel, LayoutText(captionLabel), unit, form, formula, worldClass};
}
}  // namespace detail

namespace detail::formulas {
using enum InputField;
using enum Indicator;
// The parentheses are the order of the operations, each rounded on its own.
// Both four-factor products of OverallEffectiveness run numerator first, then
// one division; ProductiveTime is not cancelled.
inline constexpr auto kIndicators = MakeEnumTable<Indicator, IndicatorDescription>({
    {ProductiveTime, Result("ProductiveTime", "Label20", "Label31", "s", GeneralForm{},
                            (Value(Tpcs) - Value(Torg)) - Value(Tosob))},
    {OperativeTime, Result("OperativeTime", "Label21", "Label32", "s", GeneralForm{},
                           (((Value(ProductiveTime) - Value(Tpu)) - Value(Tup)) - Value(Tps)) - Value(Ttp))},
    {ActualPerformance, Result("ActualPerformance", "Label22", "Label33", "kus/s", kFixed4_4,
                               Value(Qh) / Value(OperativeTime))},
    {NetProduction, Result("NetProduction", "Label23", "Label34", "kus", kFixed4_0,
                           Value(Qh) - (Value(Zchyb) + Value(Znab)))},
    {NetProductionValue, Result("NetProductionValue", "Label24", "Label35", "Kč", kFixed7_0,
                                Value(CV) * Value(NetProduction))},
    {OperatingTimeUse, Result("OperatingTimeUse", "Label25", "Label36", "", kFixed4_4,
                              Value(ProductiveTime) / Value(Tpcs))},
    {ProductiveTimeUse, Result("ProductiveTimeUse", "Label26", "Label37", "", kFixed4_4,
                               Value(OperativeTime) / Value(ProductiveTime), WorldClass{0.90, "dostupnost"})},
    {PerformanceUse, Result("PerformanceUse", "Label27", "Label38", "", kFixed4_4,
                            Value(ActualPerformance) / Value(Wjm), WorldClass{0.95, "výkonnost"})},
    {QualityFactor, Result("QualityFactor", "Label28", "Label39", "", kFixed4_4,
                           Value(NetProduction) / Value(Qh), WorldClass{0.999, "kvalita"})},
    {OverallEffectiveness,
     Result("OverallEffectiveness", "Label29", "Label40", "", kFixed4_4,
            (((Value(ProductiveTime) * Value(OperativeTime)) * Value(ActualPerformance)) * Value(NetProduction)) /
                (((Value(Tpcs) * Value(ProductiveTime)) * Value(Wjm)) * Value(Qh)))},
    {MaintenanceEffectiveness,
     Result("MaintenanceEffectiveness", "Label30", "Label41", "", kFixed4_4,
            (Value(ProductiveTimeUse) * Value(PerformanceUse)) * Value(QualityFactor), WorldClass{0.85, "celkem"})},
});
}  // namespace detail::formulas

// The eleven indicators' descriptions, indexed by Indicator.
using detail::formulas::kIndicators;

// The indicator's name as written in code, for traces and reports.
constexpr std::string_view NameOf(Indicator indicator) { return kIndicators[indicator].name; }

}  // namespace tpm
