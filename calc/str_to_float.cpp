#include "str_to_float.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "decimal_separator.h"
#include "exceptions.h"

namespace tpm {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::size_t Position() const { return position_; }
  bool AtEnd() const { return position_ == text_.size(); }

  bool Take(char c) {
    if (AtEnd() || text_[position_] != c) return false;
    ++position_;
    return true;
  }

  bool Take(std::string_view word) {
    if (word.empty() || text_.substr(position_, word.size()) != word) return false;
    position_ += word.size();
    return true;
  }

  void SkipSpaces() {
    while (Take(' ')) {
    }
  }

  std::string_view TakeDigits() {
    const std::size_t start = position_;
    while (!AtEnd() && IsDigit(text_[position_])) ++position_;
    return text_.substr(start, position_ - start);
  }

  // Exponent digits, one at a time, stopping as soon as the magnitude is 500
  // or more. That bounds it below 5000 ("499" then one more digit), which
  // still spans the whole extended range (1E4932 down to 1E-4951) and keeps
  // the int far from overflow on a text of any length; a digit left over is
  // rejected by the end-of-text test, so "1E5000" fails while "1E1000" passes.
  int TakeExponentDigits() {
    int magnitude = 0;
    while (magnitude < 500 && !AtEnd() && IsDigit(text_[position_])) {
      magnitude = magnitude * 10 + (text_[position_] - '0');
      ++position_;
    }
    return magnitude;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// Powers of ten rounded to the extended format. The compiler converts each
// decimal literal correctly rounded; up to 1E27 they are exact, since 5^27 <
// 2^64.
constexpr std::array<Extended, 32> kPowersUnit = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr std::array<Extended, 16> kPowers32 = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
// 10^(512 k) for k = 0 to 9; from k = 10 on (1E5120) the power itself lies
// beyond the extended range (about 1.19E4932).
constexpr std::array<Extended, 10> kPowers512 = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                                 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

}  // namespace

NumberScan ScanNumberText(std::string_view text, char32_t separator) {
  // The separator's UTF-8 bytes; ASCII, by far the usual case, needs no encoding.
  std::string encoded;
  const char ascii = static_cast<char>(separator);
  std::string_view separatorText(&ascii, 1);
  if (separator >= 0x80) {
    AppendUtf8(encoded, separator);
    separatorText = encoded;
  }

  Reader reader(text);
  NumberSyntax number;
  auto rejected = [&reader] { return NumberScan{std::nullopt, reader.Position()}; };

  reader.SkipSpaces();                                    // 1. leading spaces
  if (!reader.Take('+')) number.negative = reader.Take('-');  // 2. one sign
  const std::size_t mantissaStart = reader.Position();
  number.integerDigits = reader.TakeDigits();             // 3. integer digits
  if (reader.Take(separatorText)) {                       // 4. fraction
    number.fractionDigits = reader.TakeDigits();
  }
  if (reader.Position() == mantissaStart) return rejected();  // 5. "", "+", "E5"
  if (reader.Take('E') || reader.Take('e')) {             // 6. exponent
    bool negativeExponent = false;
    if (!reader.Take('+')) negativeExponent = reader.Take('-');
    const int magnitude = reader.TakeExponentDigits();
    number.exponent = negativeExponent ? -magnitude : magnitude;
  }
  reader.SkipSpaces();                                    // 7. trailing spaces
  if (!reader.AtEnd()) return rejected();                 // 8. nothing else
  return NumberScan{number, reader.Position()};
}

std::optional<Extended> ValueOf(const NumberSyntax& number) {
  // 1. The digits before and after the separator as one whole number, each
  //    step rounded to nearest. While the number stays below 2^64 every step
  //    is exact in the 64-bit significand, so an integer gives the same value
  //    faster; from the 20th significant digit on the extended steps round.
  //    Once the number overflows it stays infinite.
  constexpr std::uint64_t kExactLimit = (~std::uint64_t{0} - 9) / 10;  // n * 10 + 9 still fits
  std::uint64_t exact = 0;
  Extended whole = 0;
  bool inExtended = false;
  for (std::string_view digits : {number.integerDigits, number.fractionDigits}) {
    for (char digit : digits) {
      const int value = digit - '0';
      if (!inExtended && exact <= kExactLimit) {
        exact = exact * 10 + static_cast<std::uint64_t>(value);
        continue;
      }
      if (!inExtended) {
        whole = static_cast<Extended>(exact);
        inExtended = true;
      }
      whole = whole * 10;
      whole = whole + value;
    }
  }
  if (!inExtended) whole = static_cast<Extended>(exact);
  if (std::isinf(whole)) return std::nullopt;

  // 2. Scale by 10^N, N = exponent - number of fraction digits, as three
  //    rounded powers applied in turn: 10^(|N| mod 32), 10^(32 ((|N| div 32)
  //    mod 16)), 10^(512 (|N| div 512)). For "1234,5e-3", N = -4 and the
  //    value is 12345 / 1E4 rounded once.
  const long long n = static_cast<long long>(number.exponent) -
                      static_cast<long long>(number.fractionDigits.size());
  const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                             : static_cast<unsigned long long>(n);
  const unsigned long long k512 = magnitude / 512;
  if (k512 >= kPowers512.size()) {
    // The third power overflows; forming it is the scaling's overflow.
    return std::nullopt;
  }
  // A factor of 1 changes nothing and is skipped.
  Extended value = whole;
  auto scale = [&value, n](Extended power) { value = n > 0 ? value * power : value / power; };
  if (const unsigned long long unit = magnitude % 32; unit != 0) scale(kPowersUnit[unit]);
  if (const unsigned long long k32 = (magnitude / 32) % 16; k32 != 0) scale(kPowers32[k32]);
  if (k512 != 0) scale(kPowers512[k512]);
  if (std::isinf(value)) return std::nullopt;

  // 3. The sign, a zero included: "-0" and "-," are negative zero.
  return number.negative ? -value : value;
}

Extended StrToFloat(std::string_view text) {
  const NumberScan scan = ScanNumberText(text, DecimalSeparator);
  std::optional<Extended> value;
  if (scan.syntax) value = ValueOf(*scan.syntax);
  if (!value) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
  return *value;
}

}  // namespace tpm
