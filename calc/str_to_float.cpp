#include "str_to_float.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "exceptions.h"
#include "powers_of_ten.h"
#include "utf8.h"

namespace tpm {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct EncodedCharacter {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};

EncodedCharacter EncodeBeyondAscii(char32_t character);

// ASCII, by far the usual separator, is its own encoding.
inline EncodedCharacter Encode(char32_t character) {
  if (character >= 0x80) return EncodeBeyondAscii(character);
  EncodedCharacter encoded;
  encoded.bytes[0] = static_cast<char>(character);
  encoded.length = 1;
  return encoded;
}

EncodedCharacter EncodeBeyondAscii(char32_t character) {
  EncodedCharacter encoded;
  std::string text;
  AppendUtf8(text, character);
  std::copy(text.begin(), text.end(), encoded.bytes.begin());
  encoded.length = text.size();
  return encoded;
}

// A cursor over the text. Plain pointers: this runs for every keystroke's
// computation and every record of a batch, and a cursor that checks bounds on
// each access costs more than the rest of the conversion.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : begin_(text.data()), at_(begin_), end_(at_ + text.size()) {}

  std::size_t Position() const { return static_cast<std::size_t>(at_ - begin_); }
  bool AtEnd() const { return at_ == end_; }

  bool Take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // A character of one to four UTF-8 bytes, compared byte by byte.
  bool Take(const EncodedCharacter& character) {
    if (static_cast<std::size_t>(end_ - at_) < character.length) return false;
    for (std::size_t i = 0; i < character.length; ++i) {
      if (at_[i] != character.bytes[i]) return false;
    }
    at_ += character.length;
    return true;
  }

  void SkipSpaces() {
    while (at_ != end_ && *at_ == ' ') ++at_;
  }

  // Digits, also accumulated into `whole` while they fit exactly: 19 digits
  // stay below 10^19 < 2^64.
  std::string_view TakeDigits(std::uint64_t& whole, std::size_t& count) {
    const char* const start = at_;
    std::uint64_t value = whole;  // locals stay in registers; a char may alias them
    std::size_t taken = count;
    for (; at_ != end_ && IsDigit(*at_); ++at_) {
      if (++taken <= kExactDigits) value = value * 10 + static_cast<std::uint64_t>(*at_ - '0');
    }
    whole = value;
    count = taken;
    return {start, static_cast<std::size_t>(at_ - start)};
  }

  static constexpr std::size_t kExactDigits = 19;

  // Exponent digits, one at a time, stopping as soon as the magnitude is 500
  // or more. That bounds it below 5000 ("499" then one more digit), which
  // still spans the whole extended range (1E4932 down to 1E-4951) and keeps
  // the int far from overflow on a text of any length; a digit left over is
  // rejected by the end-of-text test, so "1E5000" fails while "1E1000" passes.
  int TakeExponentDigits() {
    int magnitude = 0;
    for (; magnitude < 500 && at_ != end_ && IsDigit(*at_); ++at_) magnitude = magnitude * 10 + (*at_ - '0');
    return magnitude;
  }

 private:
  const char* begin_;
  const char* at_;
  const char* end_;
};

// Powers of ten rounded to the extended format, 10^0 to 10^31, then 10^(32 k)
// for k = 0 to 15, then 10^(512 k) for k = 0 to 9; from k = 10 on (1E5120)
// the last power itself lies beyond the extended range (about 1.19E4932).
// Up to 1E27 they are exact, since 5^27 < 2^64.
constexpr std::array<Extended, 32> kPowersUnit = PowersOfTen<32>(1);
constexpr std::array<Extended, 16> kPowers32 = PowersOfTen<16>(32);
constexpr std::array<Extended, 10> kPowers512 = PowersOfTen<10>(512);

// The two stages, defined here so that StrToFloat can have them inlined.
[[gnu::always_inline]] inline NumberScan Scan(std::string_view text, char32_t separator) {
  const EncodedCharacter separatorText = Encode(separator);

  Cursor reader(text);
  NumberSyntax number;
  auto rejected = [&reader] { return NumberScan{std::nullopt, reader.Position()}; };

  std::uint64_t whole = 0;
  std::size_t digitCount = 0;
  reader.SkipSpaces();                                    // 1. leading spaces
  if (!reader.Take('+')) number.negative = reader.Take('-');  // 2. one sign
  const std::size_t mantissaStart = reader.Position();
  number.integerDigits = reader.TakeDigits(whole, digitCount);  // 3. integer digits
  if (reader.Take(separatorText)) {                       // 4. fraction
    number.fractionDigits = reader.TakeDigits(whole, digitCount);
  }
  if (digitCount <= Cursor::kExactDigits) number.exactWhole = whole;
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

// The value, with `overflowed` set when forming it overflowed the extended
// range. A flag rather than a test of the result: comparing extended values
// costs loads of 80-bit constants, while most texts cannot overflow at all.
inline Extended Value(const NumberSyntax& number, bool& overflowed) {
  constexpr Extended kOverflowed = std::numeric_limits<Extended>::infinity();
  overflowed = true;
  // 1. The digits before and after the separator as one whole number, each
  //    step rounded to nearest. While the number stays below 2^64 every step
  //    is exact in the 64-bit significand, so an integer gives the same value
  //    faster (reading has already formed it for up to 19 digits); from the
  //    20th significant digit on the extended steps round. Once the number
  //    overflows it stays infinite.
  Extended whole = 0;
  if (number.exactWhole) {
    whole = static_cast<Extended>(*number.exactWhole);
  } else {
    constexpr std::uint64_t kExactLimit = (~std::uint64_t{0} - 9) / 10;  // n * 10 + 9 still fits
    std::uint64_t exact = 0;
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
    if (!IsFinite(whole)) return kOverflowed;
  }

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
    return kOverflowed;
  }
  // A factor of 1 changes nothing and is skipped.
  Extended value = whole;
  auto scale = [&value, n](Extended power) { value = n > 0 ? value * power : value / power; };
  // The indices are below 32, 16 and the table's size: size_t holds them
  // also where it is 32 bits wide (WebAssembly).
  if (const auto unit = static_cast<std::size_t>(magnitude % 32); unit != 0) scale(kPowersUnit[unit]);
  if (const auto k32 = static_cast<std::size_t>((magnitude / 32) % 16); k32 != 0) scale(kPowers32[k32]);
  if (k512 != 0) scale(kPowers512[static_cast<std::size_t>(k512)]);
  // Below 2^64 times at most 10^4000 the value stays far inside the range
  // (1.8E4019 < 1.2E4932); only other numbers need the test.
  const bool mayOverflow = !number.exactWhole || (n > 0 && magnitude > 4000);
  if (mayOverflow && !IsFinite(value)) return kOverflowed;
  overflowed = false;

  // 3. The sign, a zero included: "-0" and "-," are negative zero.
  return number.negative ? -value : value;
}

}  // namespace

NumberScan ScanNumberText(std::string_view text, char32_t separator) { return Scan(text, separator); }

Extended ValueOf(const NumberSyntax& number) {
  bool overflowed = false;
  const Extended value = Value(number, overflowed);
  if (!overflowed) return value;
  return number.negative ? -std::numeric_limits<Extended>::infinity() : std::numeric_limits<Extended>::infinity();
}

Extended StrToFloat(std::string_view text, char32_t separator) {
  const NumberScan scan = Scan(text, separator);
  if (scan.syntax) {
    bool overflowed = false;
    const Extended value = Value(*scan.syntax, overflowed);
    if (!overflowed) return value;
  }
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace tpm
