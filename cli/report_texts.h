/*
 * Constant tables and one function that turn the calculator's enumerators into Czech text for the
 * handout. Each table is filled at compile time by a lambda called on the spot, so no order of
 * initialisation matters at run time. The views point at string literals, which live as long as
 * the program, so callers may keep them. Tables are indexed by the enumerator itself, so a new
 * enumerator needs its own line in them.
 */
#pragma once

#include <string_view>

#include "calc/enum_array.h"
#include "calc/indicator.h"
#include "calc/indicator_computation.h"
#include "calc/input_field.h"

namespace tpm::cli {

// The calculator window's captions, as the handout repeats them. A window
// test holds the window's layout to these texts.
inline constexpr EnumArray<InputField, std::string_view> kInputCaptions = [] {
  // Every input caption ends with its unit in square brackets, so only the indicators need a
  // separate table of units.
  EnumArray<InputField, std::string_view> captions;
  captions[InputField::Tpcs] = "Provozní čas směny [s]";
  captions[InputField::Torg] = "Organizační (výrobní) prostoje [s]";
  captions[InputField::Tosob] = "Čas na odpočinek a osobní potřebu [s]";
  captions[InputField::Tpu] = "Prostoj v důsledku preventivní údržby [s]";
  captions[InputField::Tup] = "Prostoj v důsledku údržby po poruše [s]";
  captions[InputField::Tps] = "Prostoj v důsledku přestavování a seřizování [s]";
  captions[InputField::Ttp] = "prostoj v důsledku odstraňování technologických poruch [s]";
  captions[InputField::Wjm] = "Jmenovitá (teoretická) výkonnost výrobního zařízení [kus/s]";
  captions[InputField::Qh] = "Hrubá produkce za operativní čas směny [kus]";
  captions[InputField::Zchyb] = "Počet neshodných výrobků v důsledku chybného výrobního procesu [kus]";
  captions[InputField::Znab] = "Počet neshodných výrobků v důsledku náběhu výroby [kus]";
  captions[InputField::CV] = "Výrobní cena jednoho výrobku [Kč/kus]";
  return captions;
}();

inline constexpr EnumArray<Indicator, std::string_view> kIndicatorCaptions = [] {
  EnumArray<Indicator, std::string_view> captions;
  // Nine of the eleven captions end with a colon, but the two on the use of operating and
  // productive time do not, so printing code can neither count on a colon nor blindly add one.
  captions[Indicator::ProductiveTime] = "Produktivní čas směny:";
  captions[Indicator::OperativeTime] = "Operativní čas směny:";
  captions[Indicator::ActualPerformance] = "Skutečná výkonnost výrobního zařízení:";
  captions[Indicator::NetProduction] = "Čistá produkce za operativní čas směny:";
  captions[Indicator::NetProductionValue] = "Čistá produkce za směnu v Kč:";
  captions[Indicator::OperatingTimeUse] = "Využití provozního času směny";
  captions[Indicator::ProductiveTimeUse] = "Využití produktivního času směny";
  captions[Indicator::PerformanceUse] = "Možné využití výkonnosti:";
  captions[Indicator::QualityFactor] = "Součinitel jakosti produkce:";
  captions[Indicator::OverallEffectiveness] = "Celková efektivita výrobního zařízení:";
  captions[Indicator::MaintenanceEffectiveness] = "Efektivita výrobního zařízení ovlivněná údržbou:";
  return captions;
}();

// Units of the indicators; the window shows none, the handout does.
inline constexpr EnumArray<Indicator, std::string_view> kIndicatorUnits = [] {
  EnumArray<Indicator, std::string_view> units;
  units[Indicator::ProductiveTime] = "s";
  units[Indicator::OperativeTime] = "s";
  units[Indicator::ActualPerformance] = "kus/s";
  units[Indicator::NetProduction] = "kus";
  units[Indicator::NetProductionValue] = "Kč";
  return units;  // the six ratios have none
}();

// Why a refusal came, in the handout's words.
constexpr std::string_view FailedConditionText(ValidityTest test) {
  // With no default case, a compiler that checks switches over enumerations can point out a test
  // added without a text. The first two texts cover zero and negative times alike, the other three
  // zero alone.
  switch (test) {
    case ValidityTest::ProductiveTimePositive: return "Produktivní čas směny není kladný.";
    case ValidityTest::OperativeTimePositive: return "Operativní čas směny není kladný.";
    case ValidityTest::TpcsNonZero: return "Provozní čas směny Tpcs je nulový.";
    case ValidityTest::WjmNonZero: return "Jmenovitá výkonnost Wjm je nulová.";
    case ValidityTest::QhNonZero: return "Hrubá produkce Qh je nulová.";
  }
  // Reached only with a value outside the cases above, which then gives an empty text.
  return "";
}

}  // namespace tpm::cli
