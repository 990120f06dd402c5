#pragma once

#include <string>
#include <string_view>

#include "calc/indicator_computation.h"

namespace tpm::cli {

// How the printed pages word a refusal. The window's message is quoted as
// the window shows it, its wording (typo and all) being the program's own,
// so that a student recognises it; beside it the pages say in plain Czech
// why the values cannot be computed.

// The worksheet's question, which the key and the handout answer.
inline constexpr std::string_view kRefusalQuestion = "Pro zadané hodnoty nelze ukazatele spočítat, protože:";

// The window's message, quoted and said to be the window's:
//   WindowRefusal() -> "Okno hlásí: „Pro zadané honoty nelze spočítat produktivitu údržby!“"
inline std::string WindowRefusal() { return "Okno hlásí: „" + std::string(RefusalMessage) + "“"; }

// The question answered with the condition that failed:
//   RefusalAnswer(ValidityTest::WjmNonZero)
//     -> "Pro zadané hodnoty nelze ukazatele spočítat, protože: Jmenovitá výkonnost Wjm je nulová."
inline std::string RefusalAnswer(ValidityTest failed) {
  return std::string(kRefusalQuestion) + " " + ConditionText(failed);
}

}  // namespace tpm::cli
