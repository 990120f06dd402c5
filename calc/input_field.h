#pragma once

#include <string_view>

#include "enum_array.h"

namespace tpm {

// The twelve inputs of one shift, in field order: the order of the entry
// fields Edit1 to Edit12, of the readiness test, of clearing and of conversion.
// Each enumerator's name is the symbol the calculator window shows for it.
enum class InputField {
  Tpcs,   // operating time of the shift [s]
  Torg,   // organisational (production) downtime [s]
  Tosob,  // time for rest and personal needs [s]
  Tpu,    // downtime caused by preventive maintenance [s]
  Tup,    // downtime caused by maintenance after a breakdown [s]
  Tps,    // downtime caused by changeover and setting [s]
  Ttp,    // downtime caused by removing technological faults [s]
  Wjm,    // nominal performance of the equipment [pieces/s]
  Qh,     // gross production in the operative time [pieces]
  Zchyb,  // rejects caused by a faulty production process [pieces]
  Znab,   // rejects caused by the start-up of production [pieces]
  CV,     // production price of one piece [Kč/piece]
};

template <>
inline constexpr std::size_t EnumCount<InputField> = 12;

// The symbol of an input, "Tpcs" to "CV".
constexpr std::string_view SymbolOf(InputField field) {
  constexpr std::string_view symbols[] = {"Tpcs", "Torg", "Tosob", "Tpu",   "Tup",  "Tps",
                                          "Ttp",  "Wjm",  "Qh",    "Zchyb", "Znab", "CV"};
  return symbols[static_cast<std::size_t>(field)];
}

}  // namespace tpm
