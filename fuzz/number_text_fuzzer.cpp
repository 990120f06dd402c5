// Fuzzes the parsing rule and both display forms. The first input byte picks
// the decimal separator ("," or "." as themselves, any other byte one of a few
// more); the rest is the entry text. A first byte of 0xF0 or more also
// stretches the text by a million copies of its last byte, so that very long
// texts (a million digits, a million spaces) are tried as well.
//
// Invariants checked:
//  - a text is accepted exactly when it has the grammar's shape (an
//    independent regular expression);
//  - the 18 digits of every accepted value agree with the C library's exact
//    conversion;
//  - FloatToStr and each fixed form of a finite value parse back under the
//    same separator, to within the rounding that the form allows.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <string_view>

#include "calc/decimal_digits.h"
#include "calc/exceptions.h"
#include "calc/float_format.h"
#include "calc/str_to_float.h"
#include "calc/testing/x87_reference.h"
#include "calc/utf8.h"

namespace {

using tpm::Extended;

constexpr char32_t kSeparators[] = {U',', U'.', U'\u066B', U'\u00B7', U'/'};

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The grammar as a regular expression over the separator's UTF-8 bytes.
std::regex GrammarFor(char32_t separatorCode) {
  std::string separator;
  tpm::AppendUtf8(separator, separatorCode);
  std::string quoted;
  for (char c : separator) {
    if (std::string_view(".\\/^$|?*+()[]{}").find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  return std::regex(" *[+-]?([0-9]+(" + quoted + "[0-9]*)?|" + quoted + "[0-9]*)([Ee][+-]?[0-9]*)? *");
}

bool HasGrammarShape(const std::string& text, char32_t separator) {
  static std::map<char32_t, std::regex> grammars;
  auto found = grammars.find(separator);
  if (found == grammars.end()) found = grammars.emplace(separator, GrammarFor(separator)).first;
  return std::regex_match(text, found->second);
}

// Exponent digits stop at a magnitude of 500, so a longer exponent is
// rejected even with the grammar's shape.
bool ExponentFitsTheReading(const std::string& text) {
  const std::size_t e = text.find_first_of("Ee");
  if (e == std::string::npos) return true;
  std::size_t i = e + 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (magnitude >= 500) return false;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  return true;
}

Extended ParseBack(const std::string& text, char32_t separator) {
  try {
    return tpm::StrToFloat(text, separator);
  } catch (const tpm::EConvertError&) {
    Check(false, "a display text does not parse back");
  }
  return 0;
}

void CheckDisplayForms(Extended value, char32_t separator) {
  const Extended magnitude = std::fabs(value);
  if (magnitude != 0) {
    Check(tpm::EighteenSignificantDigits(magnitude) == tpm::x87::DigitsByPrintf(magnitude),
          "18 digits differ from the exact conversion");
  }
  const Extended general = ParseBack(tpm::FloatToStr(value, separator), separator);
  Check(std::fabs(general - value) <= magnitude * 1e-14L, "FloatToStr strays beyond 15 digits");
  for (const tpm::FixedForm form : {tpm::kFixed4_4, tpm::kFixed4_0, tpm::kFixed7_0}) {
    const Extended fixed = ParseBack(tpm::Format(form, value, separator), separator);
    const Extended allowed = (form.decimals == 4 ? 0.00005L : 0.5L) * (1 + 1e-15L) + magnitude * 1e-17L;
    Check(std::fabs(fixed - value) <= allowed, "a fixed form strays beyond its rounding");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char32_t separator = data[0] == ',' || data[0] == '.'
                                 ? static_cast<char32_t>(data[0])
                                 : kSeparators[data[0] % std::size(kSeparators)];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] >= 0xF0 && !text.empty()) text.append(1'000'000, text.back());
  const tpm::NumberScan scan = tpm::ScanNumberText(text, separator);
  if (text.size() < 2048) {  // std::regex recurses per character
    Check(scan.syntax.has_value() == (HasGrammarShape(text, separator) && ExponentFitsTheReading(text)),
          "acceptance differs from the grammar");
  }
  Check(scan.stop <= text.size(), "reading stopped beyond the text");

  Extended value = 0;
  try {
    value = tpm::StrToFloat(text, separator);
  } catch (const tpm::EConvertError& e) {
    Check(e.Message() == "'" + text + "' is not a valid floating point value", "wrong message");
    return 0;
  }
  Check(scan.syntax.has_value() && std::isfinite(value), "accepted a text the grammar refuses");
  CheckDisplayForms(value, separator);
  return 0;
}
