#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>

namespace tpm {

char32_t DecimalSeparator = U'.';

namespace {

// Decodes `bytes` in the character set of `locale` and returns the code point
// when they hold exactly one character, else 0.
char32_t SingleCharacter(const char* bytes, locale_t locale) {
  const std::size_t length = std::strlen(bytes);
  if (length == 0) return 0;
  // glibc's wchar_t is UCS-4, so a decoded wide character is a code point.
  const locale_t previous = uselocale(locale);
  std::mbstate_t state{};
  wchar_t wide = 0;
  const std::size_t used = std::mbrtowc(&wide, bytes, length, &state);
  uselocale(previous);
  const bool one = used == length && wide != 0;
  return one ? static_cast<char32_t>(wide) : 0;
}

}  // namespace

// As setlocale(LC_NUMERIC, "") picks it.
const char* NumericLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

std::optional<char32_t> LocaleDecimalSeparator() {
  // The whole locale is loaded under that one name, so that the separator is
  // decoded in the character set of the locale that defines it.
  const locale_t numeric = newlocale(LC_ALL_MASK, NumericLocaleName(), static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return std::nullopt;
  const char32_t separator = SingleCharacter(nl_langinfo_l(RADIXCHAR, numeric), numeric);
  freelocale(numeric);
  return separator != 0 ? separator : U'.';
}

char32_t ReadDecimalSeparator() { return LocaleDecimalSeparator().value_or(U'.'); }

void RefreshDecimalSeparator() { DecimalSeparator = ReadDecimalSeparator(); }

bool IsUsableSeparator(char32_t c) {
  const bool grammar = (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'E' || c == U'e' || c == U' ';
  const bool control = c < 0x20 || c == 0x7F;
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  return !grammar && !control && !surrogate && c <= 0x10FFFF;
}

}  // namespace tpm
