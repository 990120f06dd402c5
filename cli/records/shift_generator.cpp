/*
 * Makes machine shifts from a seed and writes them as CSV records. The constructor first draws
 * which shifts are to be refused, then each call of Next draws one shift's values as integers and
 * turns them into text. Every draw advances the same state_, so adding, removing or reordering a
 * draw changes what follows for a given seed. Header draws nothing and leaves the sequence alone.
 */
#include "records/shift_generator.h"

#include <algorithm>

#include "calc/utf8.h"
#include "records/output_buffer.h"

namespace tpm::cli {

namespace {

using enum InputField;

constexpr long long kMinute = 60;

}  // namespace

ShiftGenerator::ShiftGenerator(const GeneratorRequest& request, char delimiter, char32_t separator)
    : delimiter_(delimiter), separator_(separator), state_(request.seed) {
  // Redraws duplicates until enough different numbers are found, which could never end if
  // `refused` were above `count`.
  while (static_cast<int>(refusedShifts_.size()) < request.refused) {
    const long shift = Between(1, request.count);
    if (std::find(refusedShifts_.begin(), refusedShifts_.end(), shift) == refusedShifts_.end()) {
      refusedShifts_.push_back(shift);
    }
  }
}

std::uint64_t ShiftGenerator::Random() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

long ShiftGenerator::Between(long low, long high) {
  // The top 32 bits scaled to the span (below 2^32): no division, no
  // library distribution, so every build maps alike.
  const auto span = static_cast<std::uint64_t>(high - low + 1);
  // Between(0, 3) has a span of 4; top bits of 0x80000000 then give 2.
  return low + static_cast<long>(((Random() >> 32) * span) >> 32);
}

std::string ShiftGenerator::Decimal(long long hundredths) const {
  std::string text = std::to_string(hundredths / 100);
  // 1205 gives "12", the separator, then the digits 0 and 5; a trailing zero is dropped, so 1250
  // ends after the 5.
  const long long fraction = hundredths % 100;
  if (fraction == 0) return text;
  AppendUtf8(text, separator_);
  text += static_cast<char>('0' + fraction / 10);
  if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  return text;
}

std::string ShiftGenerator::Header() const {
  std::string header = "Směna";
  for (InputField field : AllOf<InputField>()) {
    header += delimiter_;
    header += kInputs[field].symbol;
  }
  return header + "\n";
}

std::string ShiftGenerator::Next() {
  ++number_;
  EnumArray<InputField, long long> value{};  // times in seconds, the rest in hundredths
  const bool longShift = Between(0, 3) == 0;
  value[Tpcs] = (longShift ? 12 : 8) * 60 * kMinute;
  value[Torg] = Between(0, longShift ? 40 : 25) * kMinute;
  value[Tosob] = Between(longShift ? 40 : 25, longShift ? 70 : 45) * kMinute;
  value[Tpu] = (Between(0, 2) == 0 ? 0 : Between(5, 30)) * kMinute;
  value[Tup] = (Between(0, 2) == 0 ? Between(5, longShift ? 120 : 90) : 0) * kMinute;
  value[Tps] = Between(0, 45) * kMinute;
  value[Ttp] = Between(0, 20) * kMinute;
  const long long productive = value[Tpcs] - value[Torg] - value[Tosob];
  // Stays positive even with the longest losses: of the 480 minutes of a short shift, 480 - 25 -
  // 45 - 30 - 90 - 45 - 20 leaves 225.
  const long long operative = productive - value[Tpu] - value[Tup] - value[Tps] - value[Ttp];
  // Nominal performance 0,05 to 2,5 pieces a second, in tenths or hundredths.
  value[Wjm] = Between(0, 1) == 0 ? Between(1, 25) * 10 : Between(5, 250);
  if (value[Wjm] % 100 == 0) value[Wjm] += Between(1, 9) * 10;  // never a whole number
  // Gross production at 70,5 % to 100 % of the nominal, rounded down.
  const long perMille = Between(705, 1000);
  // Hundredths times per mille make the divisor 100000: 50 (0,5 a second) over 20000 s at 800
  // gives 8000 pieces.
  const long long pieces = value[Wjm] * operative * perMille / 100000;
  const long long processRejects = pieces * Between(0, 300) / 10000;   // up to 3 %
  const long long startUpRejects = pieces * Between(0, 100) / 10000;   // up to 1 %
  // Whole pieces are held in hundredths so that Decimal writes them without a fraction.
  value[Qh] = pieces * 100;
  value[Zchyb] = processRejects * 100;
  value[Znab] = startUpRejects * 100;
  value[CV] = (Between(0, 1) == 0 ? Between(1, 500) * 2 : Between(2, 1000)) * 50;  // 1 to 500 Kč

  // Comes after the shift's last draw, so refusing it leaves the draws of later shifts as they
  // were. The position in refusedShifts_ picks the refusal: the first number drawn gets
  // ProductiveTimePositive.
  const auto refusal = std::find(refusedShifts_.begin(), refusedShifts_.end(), number_);
  if (refusal != refusedShifts_.end()) {
    switch (kGeneratedRefusals[refusal - refusedShifts_.begin()]) {
      case ValidityTest::ProductiveTimePositive:  // no orders: the whole shift is organisational downtime
        value[Torg] = value[Tpcs] - value[Tosob];
        value[Tpu] = value[Tup] = value[Tps] = value[Ttp] = 0;
        value[Qh] = value[Zchyb] = value[Znab] = 0;
        break;
      case ValidityTest::OperativeTimePositive:  // a breakdown that takes all the productive time
        // Takes exactly what the other losses leave, so operative time becomes 0 while productive
        // time stays positive.
        value[Tup] = productive - value[Tpu] - value[Tps] - value[Ttp];
        value[Qh] = value[Zchyb] = value[Znab] = 0;
        break;
      case ValidityTest::WjmNonZero: value[Wjm] = 0; break;  // the nominal performance left out
      case ValidityTest::QhNonZero:  // nothing made or nothing counted
        value[Qh] = value[Zchyb] = value[Znab] = 0;
        break;
      case ValidityTest::TpcsNonZero: break;
    }
  }

  std::string record = "Směna " + std::to_string(number_);
  for (InputField field : AllOf<InputField>()) {
    record += delimiter_;
    // Relies on InputField listing the times first, up to Ttp; they are whole seconds, the rest
    // are hundredths.
    const bool time = field <= Ttp;
    record += time ? std::to_string(value[field]) : Decimal(value[field]);
  }
  return record + "\n";
}

bool WriteGeneratedShifts(std::FILE* out, const GeneratorRequest& request, char delimiter, char32_t separator,
                          bool byteOrderMark) {
  OutputBuffer output(out);
  ShiftGenerator generator(request, delimiter, separator);
  if (byteOrderMark) output.Text() += "\xEF\xBB\xBF";
  output.Text() += generator.Header();
  for (long i = 0; i < request.count; ++i) {
    output.Text() += generator.Next();
    output.Drain();
  }
  return output.Flush();
}

}  // namespace tpm::cli
