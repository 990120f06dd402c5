#pragma once

#include <string_view>

#include "enum_array.h"

namespace tpm {

// The eleven results of one shift, in display order (result labels Label31 to
// Label41).
enum class Indicator {
  ProductiveTime,            // [s]
  OperativeTime,             // [s]
  ActualPerformance,         // [pieces/s]
  NetProduction,             // [pieces]
  NetProductionValue,        // [Kč]
  OperatingTimeUse,          // ratio
  ProductiveTimeUse,         // ratio
  PerformanceUse,            // ratio
  QualityFactor,             // ratio
  OverallEffectiveness,      // ratio
  MaintenanceEffectiveness,  // ratio
};

template <>
inline constexpr std::size_t EnumCount<Indicator> = 11;

// The indicator's name as written in code, for traces and reports.
constexpr std::string_view NameOf(Indicator indicator) {
  constexpr std::string_view names[] = {
      "ProductiveTime",   "OperativeTime",     "ActualPerformance", "NetProduction",
      "NetProductionValue", "OperatingTimeUse", "ProductiveTimeUse", "PerformanceUse",
      "QualityFactor",    "OverallEffectiveness", "MaintenanceEffectiveness"};
  return names[static_cast<std::size_t>(indicator)];
}

}  // namespace tpm
