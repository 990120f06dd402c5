#pragma once

namespace tpm::cli {

// The language of tpm-calc's messages on standard error.
enum class Language { English, Czech };

// The language as gettext-style programs choose it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty names the locale, and a
// name starting "cs" (cs, cs_CZ, cs_CZ.UTF-8) gives Czech; any other name
// (C, C.UTF-8, en_US.UTF-8), or none, gives English. Whether the C library
// can load that locale does not matter, and LANGUAGE is not read. Only the
// messages follow it: standard output and the files written are the same
// bytes in either language, and the decimal separator is read apart
// (calc/decimal_separator.h).
//   LanguageOf(nullptr, "cs_CZ.UTF-8", "C.UTF-8") -> Czech
//   LanguageOf("C.UTF-8", "cs", nullptr) -> English
Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang);

// The language of this process's environment, read once, on the first call.
Language MessageLanguage();

}  // namespace tpm::cli
