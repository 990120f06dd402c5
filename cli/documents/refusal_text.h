#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The question a refused shift asks first (the Moodle bank, the check
// page), and its choices: "Ano, všechny ukazatele lze spočítat." and a
// "Ne: " with each condition in the order of the tests; the condition that
// failed is the right one.
inline constexpr std::string_view kRefusalChoiceQuestion = "Lze pro tyto hodnoty ukazatele spočítat?";
struct RefusalChoice {
  std::string text;
  bool right = false;
};
inline std::vector<RefusalChoice> RefusalChoices(ValidityTest failed) {
  std::vector<RefusalChoice> choices{{"Ano, všechny ukazatele lze spočítat.", false}};
  for (int test = 0; test <= static_cast<int>(ValidityTest::QhNonZero); ++test) {
    const auto condition = static_cast<ValidityTest>(test);
    choices.push_back({"Ne: " + std::string(ConditionText(condition)), condition == failed});
  }
  return choices;
}

}  // namespace tpm::cli
