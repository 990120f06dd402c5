#include "float_format.h"

#include <charconv>
#include <stdexcept>

#include "decimal_digits.h"
#include "decimal_separator.h"

namespace tpm {

namespace {

constexpr int kGeneralPrecision = 15;
constexpr int kFixedPrecision = 18;
// More decimals than any exponent has, so that the precision alone cuts.
constexpr int kAllDecimals = 9999;

void AppendZeros(std::string& text, int count) {
  if (count > 0) text.append(static_cast<std::size_t>(count), '0');
}

// The general form of digits made with precision P.
std::string GeneralForm(const DecimalDigits& number, int precision) {
  const std::string_view digits = number.Digits();
  if (digits.empty()) return "0";  // never "-0"

  const int e = number.Exponent();
  const int count = static_cast<int>(digits.size());
  std::string text;
  if (number.Negative()) text += '-';
  if (e > precision || e < -3) {  // scientific: d[,ddd]E[-]x with x = E - 1
    text += digits.front();
    if (count > 1) {
      AppendUtf8(text, DecimalSeparator);
      text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(e - 1);
  } else if (e <= 0) {  // 0,000ddd
    text += '0';
    AppendUtf8(text, DecimalSeparator);
    AppendZeros(text, -e);
    text += digits;
  } else {  // ddd[,ddd] with the integer part completed by zeros
    text += digits.substr(0, static_cast<std::size_t>(std::min(e, count)));
    AppendZeros(text, e - count);
    if (count > e) {
      AppendUtf8(text, DecimalSeparator);
      text += digits.substr(static_cast<std::size_t>(e));
    }
  }
  return text;
}

struct FixedTemplate {
  int width = 0;
  int decimals = 0;
};

// "%w.pf", w optional, each number 0 to 99.
FixedTemplate ParseFixedTemplate(std::string_view text) {
  auto fail = [text] {
    throw std::invalid_argument("unsupported format template: " + std::string(text));
  };
  if (text.size() < 4 || text.front() != '%' || text.back() != 'f') fail();
  std::string_view body = text.substr(1, text.size() - 2);
  auto readNumber = [&](int& number) {
    const char* begin = body.data();
    const auto [end, error] = std::from_chars(begin, begin + body.size(), number);
    if (end == begin) return false;
    if (error != std::errc{} || number < 0 || number > 99) fail();
    body.remove_prefix(static_cast<std::size_t>(end - begin));
    return true;
  };
  FixedTemplate result;
  readNumber(result.width);
  if (body.empty() || body.front() != '.') fail();
  body.remove_prefix(1);
  if (!readNumber(result.decimals) || !body.empty()) fail();
  return result;
}

}  // namespace

std::string FloatToStr(Extended value) {
  return GeneralForm(DecimalDigits::Make(value, kGeneralPrecision, kAllDecimals),
                     kGeneralPrecision);
}

std::string Format(std::string_view fixedTemplate, Extended value) {
  const auto [width, decimals] = ParseFixedTemplate(fixedTemplate);
  const DecimalDigits number = DecimalDigits::Make(value, kFixedPrecision, decimals);  // 1.

  std::string text;
  if (number.Exponent() > kFixedPrecision) {  // 2. 1E18 and more
    text = GeneralForm(number, kFixedPrecision);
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
      AppendUtf8(text, DecimalSeparator);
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
  for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
  if (characters < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - characters, ' ');
  }
  return text;
}

}  // namespace tpm
