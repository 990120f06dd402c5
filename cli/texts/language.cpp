/*
 * Picks the message language from locale names and keeps the process's answer.
 */
#include "texts/language.h"

#include <cstdlib>
#include <string_view>

namespace tpm::cli {

Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* name : {lcAll, lcMessages, lang}) {
    if (name == nullptr || *name == '\0') continue;
    return std::string_view(name).starts_with("cs") ? Language::Czech : Language::English;
  }
  return Language::English;
}

Language MessageLanguage() {
  // A static local is initialised once even when threads race to the first call; later changes to
  // the environment go unseen.
  static const Language language =
      LanguageOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return language;
}

}  // namespace tpm::cli
