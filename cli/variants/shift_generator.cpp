/*
 * Turns a variant into the entry texts of one shift, and gives the shifts of a run their variants.
 * VariantSequence derives a seed and perhaps a refusal from a shift number; DrawShift picks the
 * generator by version, which draws whole numbers from the seed, alters them for a refusal and
 * only then writes them as text. The draws share one advancing state, so their order is part of
 * what a printed code means.
 */
#include "variants/shift_generator.h"

#include <algorithm>

#include "calc/utf8.h"

namespace tpm::cli {

namespace {

using enum InputField;

constexpr long long kMinute = 60;

// SplitMix64: the same numbers from the same state on every machine.
class Draw {
 public:
  explicit Draw(std::uint64_t state) : state_(state) {}

  std::uint64_t Random() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // Uniform in [low, high]: the top 32 bits scaled to the span (below 2^32),
  // no division, no library distribution, so every build maps alike.
  long Between(long low, long high) {
    // 32 random bits times a span below 2^32 fit in 64 bits. For Between(0, 3) the span is 4, and
    // top bits of 0xC0000000 give 3.
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return low + static_cast<long>(((Random() >> 32) * span) >> 32);
  }
  long In(WholeRange range) { return Between(range.low, range.high); }
  bool OneIn(long n) { return Between(1, n) == 1; }

 private:
  std::uint64_t state_;
};

// A bijection of 32-bit numbers, so that consecutive shift numbers give
// variants that look unrelated and never meet.
std::uint32_t Scrambled(std::uint32_t x) {
  // Each step can be undone: an xor with the number's own right shift, or a multiplication by an
  // odd constant modulo 2^32. An even constant would make inputs collide.
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// `units` of 10^-`decimals` as a decimal text without trailing zeros:
// (1250, 2) -> "12,5";  (5, 3) -> "0,005";  (300, 2) -> "3".
std::string Decimal(long long units, int decimals, char32_t separator) {
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string text = std::to_string(units / scale);
  // Adding the scale keeps leading zeros: 5 with scale 1000 becomes 1005, and dropping the first
  // digit leaves "005".
  std::string fraction = std::to_string(units % scale + scale).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (fraction.empty()) return text;
  AppendUtf8(text, separator);
  return text + fraction;
}

// Version 1 of the generator (see DrawShift).
std::optional<DrawnShift> DrawVersion1(const Variant& variant, char32_t separator) {
  if (variant.refusal > kMaxGeneratedRefusals) return std::nullopt;
  Draw draw((std::uint64_t{1} << 40) ^ variant.seed);
  const MachineKind& kind = kMachineKinds[draw.Between(0, std::size(kMachineKinds) - 1)];
  EnumArray<InputField, long long> value{};  // times in seconds, Wjm in thousandths, the rest in hundredths
  const bool longShift = draw.OneIn(4);
  value[Tpcs] = (longShift ? 12 : 8) * 60 * kMinute;
  value[Torg] = draw.Between(0, longShift ? 40 : 25) * kMinute;
  value[Tosob] = draw.Between(longShift ? 40 : 25, longShift ? 70 : 45) * kMinute;
  value[Tpu] = (draw.OneIn(3) ? 0 : draw.Between(5, 30)) * kMinute;
  value[Tup] = (draw.OneIn(3) ? draw.Between(5, longShift ? 120 : 90) : 0) * kMinute;
  value[Tps] = draw.In(kind.changeoverMinutes) * kMinute;
  value[Ttp] = draw.In(kind.technologicalMinutes) * kMinute;
  value[Wjm] = draw.In(kind.performance);
  const long long productive = value[Tpcs] - value[Torg] - value[Tosob];
  const long long operative = productive - value[Tpu] - value[Tup] - value[Tps] - value[Ttp];
  // Thousandths times per mille make the divisor 1000000, and dividing last rounds down only once:
  // 23 × 23640 s × 780 / 1000000 gives 424 pieces.
  const long long pieces = value[Wjm] * operative * draw.In(kind.grossPerMille) / 1000000;
  const long processShare = draw.OneIn(4) ? 0 : draw.In(kind.processRejects);
  const long startUpShare = draw.OneIn(4) ? 0 : draw.In(kind.startUpRejects);
  value[Qh] = pieces * 100;
  // Dividing before the factor 100 leaves whole pieces: 424 pieces at a share of 50 lose 2, held
  // as 200 hundredths.
  value[Zchyb] = pieces * processShare / 10000 * 100;
  value[Znab] = pieces * startUpShare / 10000 * 100;
  value[CV] = draw.In(kind.price) / kind.priceStep * kind.priceStep;
  const long beyond = draw.Between(1, 15) * kMinute;  // how far a refused shift's downtime runs over

  // All draws are done by now, so a refusal disturbs no other value. The new Torg or Tup makes the
  // productive or operative time exactly minus `beyond`, while Qh keeps the pieces drawn.
  if (variant.refusal > 0) {
    switch (kGeneratedRefusals[variant.refusal - 1]) {
      case ValidityTest::ProductiveTimePositive: value[Torg] = value[Tpcs] - value[Tosob] + beyond; break;
      case ValidityTest::OperativeTimePositive:
        value[Tup] = productive - value[Tpu] - value[Tps] - value[Ttp] + beyond;
        break;
      case ValidityTest::WjmNonZero: value[Wjm] = 0; break;
      case ValidityTest::QhNonZero: value[Qh] = value[Zchyb] = value[Znab] = 0; break;
      case ValidityTest::TpcsNonZero: break;
    }
  }
  DrawnShift shift;
  shift.kind = &kind;
  for (InputField field : AllOf<InputField>()) {
    const bool time = field <= Ttp;
    shift.entries[field] = time ? std::to_string(value[field]) : Decimal(value[field], field == Wjm ? 3 : 2, separator);
  }
  return shift;
}

// Every generator version ever handed out in a code, the current one last.
using DrawFunction = std::optional<DrawnShift> (*)(const Variant&, char32_t);
// A row is found by version minus one, so moving or removing one would change what older codes
// rebuild.
constexpr DrawFunction kGeneratorVersions[] = {DrawVersion1, DrawVersion1};

}  // namespace

int CurrentGeneratorVersion() { return static_cast<int>(std::size(kGeneratorVersions)); }

std::optional<DrawnShift> DrawShift(const Variant& variant, char32_t separator) {
  if (variant.version < 1 || variant.version > CurrentGeneratorVersion()) return std::nullopt;
  return kGeneratorVersions[variant.version - 1](variant, separator);
}

VariantSequence::VariantSequence(const GeneratorRequest& request) : key_(Draw(request.seed).Random()) {
  Draw placing(request.seed ^ 0x5EEDu);
  // A number already taken is drawn again, so with more refusals than shifts the loop would never
  // end.
  while (static_cast<int>(refusedShifts_.size()) < request.refused) {
    const long shift = placing.Between(1, request.count);
    if (std::find(refusedShifts_.begin(), refusedShifts_.end(), shift) == refusedShifts_.end()) {
      refusedShifts_.push_back(shift);
    }
  }
}

Variant VariantSequence::At(long number) const {
  Variant variant;
  variant.version = CurrentGeneratorVersion();
  // Adding part of the key, scrambling and the final xor each keep different 32-bit numbers
  // different, so no two shifts of a run share a seed.
  variant.seed = Scrambled(static_cast<std::uint32_t>(key_) + static_cast<std::uint32_t>(number)) ^
                 static_cast<std::uint32_t>(key_ >> 32);
  const auto refusal = std::find(refusedShifts_.begin(), refusedShifts_.end(), number);
  // The place in the list plus one is the refusal: the first shift placed gets 1, which
  // DrawVersion1 looks up at index 0.
  if (refusal != refusedShifts_.end()) variant.refusal = static_cast<int>(refusal - refusedShifts_.begin()) + 1;
  return variant;
}

}  // namespace tpm::cli
