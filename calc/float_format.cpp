/*
 * Turns extended values into decimal text, in a general form or with a fixed number of decimals.
 * Both paths first have DecimalDigits round the value to a digit string and a decimal exponent,
 * and then only place those digits, the separator and filling zeros. The layout is therefore
 * chosen from the rounded number, not from the value passed in. Display picks the path from the
 * form it is given.
 */
#include "float_format.h"

#include <algorithm>

#include "decimal_digits.h"
#include "decimal_separator.h"
#include "utf8.h"

namespace tpm {

namespace {

constexpr int kGeneralPrecision = 15;
constexpr int kFixedPrecision = 18;
// More decimals than any exponent has, so that the precision alone cuts.
constexpr int kAllDecimals = 9999;

// Callers pass differences that may be negative, which the cast would turn into a huge length, so
// these append nothing.
void AppendZeros(std::string& text, int count) {
  if (count > 0) text.append(static_cast<std::size_t>(count), '0');
}

// The general form of digits made with precision P.
std::string WriteGeneralForm(const DecimalDigits& number, int precision, char32_t separator) {
  const std::string_view digits = number.Digits();
  if (digits.empty()) return "0";  // never "-0"

  const int e = number.Exponent();
  const int count = static_cast<int>(digits.size());
  std::string text;
  if (number.Negative()) text += '-';
  // The value reads as 0.ddd times 10^e: 3300.25 has digits 330025 and e = 4, while 0.00009 has e
  // = -4 and becomes 9E-5.
  if (e > precision || e < -3) {  // scientific: d[,ddd]E[-]x with x = E - 1
    text += digits.front();
    if (count > 1) {
      AppendUtf8(text, separator);
      text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(e - 1);
  } else if (e <= 0) {  // 0,000ddd
    text += '0';
    AppendUtf8(text, separator);
    AppendZeros(text, -e);
    text += digits;
  } else {  // ddd[,ddd] with the integer part completed by zeros
    text += digits.substr(0, static_cast<std::size_t>(std::min(e, count)));
    AppendZeros(text, e - count);
    if (count > e) {
      AppendUtf8(text, separator);
      text += digits.substr(static_cast<std::size_t>(e));
    }
  }
  return text;
}

}  // namespace

std::string FloatToStr(Extended value, char32_t separator) {
  // Rounding comes first: 999999999999999.5 becomes digit 1 with exponent 16, which exceeds 15 and
  // so gives 1E15.
  return WriteGeneralForm(DecimalDigits::Make(value, kGeneralPrecision, kAllDecimals),
                     kGeneralPrecision, separator);
}

std::string Format(FixedForm form, Extended value, char32_t separator) {
  const auto [width, decimals] = form;
  const DecimalDigits number = DecimalDigits::Make(value, kFixedPrecision, decimals);  // 1.

  std::string text;
  if (number.Exponent() > kFixedPrecision) {  // 2. 1E18 and more
    text = WriteGeneralForm(number, kFixedPrecision, separator);
  } else {  // 3. [-]integer[,decimals]
    const std::string_view digits = number.Digits();
    const int e = number.Exponent();
    const int count = static_cast<int>(digits.size());
    const int integerDigits = std::max(e, 0);
    if (number.Negative()) text += '-';
    if (integerDigits == 0) {
      text += '0';
    } else {
      text += digits.substr(0, static_cast<std::size_t>(std::min(integerDigits, count)));
      AppendZeros(text, integerDigits - count);
    }
    if (decimals > 0) {
      AppendUtf8(text, separator);
      // Zeros between the separator and the first digit, at most as many as there are decimals.
      // With 4 decimals, 0.005 has digit 5 and e = -2: two zeros, the 5, then one zero to complete
      // 0,0050.
      const int leadingZeros = e < 0 ? std::min(-e, decimals) : 0;
      AppendZeros(text, leadingZeros);
      const std::string_view rest =
          integerDigits < count ? digits.substr(static_cast<std::size_t>(integerDigits)) : "";
      const int shown = std::min(static_cast<int>(rest.size()), decimals - leadingZeros);
      text += rest.substr(0, static_cast<std::size_t>(shown));
      AppendZeros(text, decimals - leadingZeros - shown);
    }
  }
  // 4. Fill on the left to the width, counting characters, not bytes.
  std::size_t characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte separator
  // counts once.
  for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
  if (characters < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - characters, ' ');
  }
  return text;
}

std::string Display(DisplayForm form, Extended value, char32_t separator) {
  if (const FixedForm* fixed = std::get_if<FixedForm>(&form)) return Format(*fixed, value, separator);
  return FloatToStr(value, separator);
}

}  // namespace tpm
