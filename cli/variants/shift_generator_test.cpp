#include "variants/shift_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "calc/shift_evaluation.h"
#include "records/csv_writer.h"
#include "variants/variant_code.h"

namespace tpm::cli {
namespace {

using enum InputField;

// The codes and entry texts of a request's shifts, a line each.
std::string Generated(const GeneratorRequest& request) {
  VariantSequence variants(request);
  std::string text;
  for (long i = 0; i < request.count; ++i) {
    const Variant variant = variants.Next();
    const DrawnShift shift = *DrawShift(variant, U',');
    const std::string code = CodeText(variant);
    std::vector<std::string_view> fields{code, shift.kind->name};
    fields.insert(fields.end(), shift.entries.begin(), shift.entries.end());
    AppendCsvRecord(text, fields, ';');
  }
  return text;
}

TEST(ShiftGenerator, SameRequestSameBytesAndTheSeedMatters) {
  const GeneratorRequest request{30, 1, 2};
  EXPECT_EQ(Generated(request), Generated(request));
  EXPECT_NE(Generated(request), Generated({30, 2, 2}));
  // A shift's variant does not hang on how many are asked for.
  EXPECT_EQ(Generated({30, 1, 0}).substr(0, Generated({3, 1, 0}).size()), Generated({3, 1, 0}));
  // The first records of seed 1, fixed here: printed codes must rebuild
  // these bytes in every later build and on every machine, the first
  // version's codes of the same shifts too.
  EXPECT_EQ(Generated({2, 1, 0}),
            "23F-7A9-PKK;soustruh;28800;600;1920;840;0;1560;240;0,023;424;0;2;532\n"
            "22B-EQE-VKD;lis;28800;1200;1980;1680;1980;2400;1200;0,508;8524;82;32;10,3\n");
  for (const auto& [first, later] : {std::pair{"1BS-TJD-MRA", "23F-7A9-PKK"}, std::pair{"12V-NVP-WR0", "22B-EQE-VKD"}}) {
    const std::optional<Variant> old = ParseCode(first);
    const std::optional<Variant> now = ParseCode(later);
    ASSERT_TRUE(old && now);
    EXPECT_EQ(old->seed, now->seed);
    EXPECT_EQ(DrawShift(*old, U',')->entries, DrawShift(*now, U',')->entries);
  }
  // A variant is its shift number's, asked in any order.
  const VariantSequence variants({30, 1, 2});
  VariantSequence inTurn({30, 1, 2});
  for (long number = 1; number <= 30; ++number) EXPECT_EQ(inTurn.Next(), variants.At(number)) << number;
}

bool Within(double value, WholeRange range, double unit) {
  return value >= static_cast<double>(range.low) * unit - 1e-9 && value <= static_cast<double>(range.high) * unit + 1e-9;
}

int Zeros(const CalculatorState& state) {
  return static_cast<int>(std::count(state.InputValues.begin(), state.InputValues.end(), 0.0));
}


// A computed shift is plausible for its kind of machine.
void ExpectPlausible(const CalculatorState& state, const MachineKind& kind) {
  const auto& in = state.InputValues;
  const auto& out = state.IndicatorValues;
  EXPECT_TRUE(in[Tpcs] == 28800 || in[Tpcs] == 43200);
  for (InputField time : {Torg, Tosob, Tpu, Tup, Tps, Ttp}) EXPECT_EQ(static_cast<long>(in[time]) % 60, 0);
  EXPECT_TRUE(Within(in[Tps], kind.changeoverMinutes, 60));
  EXPECT_TRUE(Within(in[Ttp], kind.technologicalMinutes, 60));
  EXPECT_TRUE(Within(in[Wjm], kind.performance, 0.001)) << kind.name << " " << in[Wjm];
  EXPECT_TRUE(Within(in[CV], kind.price, 0.01)) << kind.name << " " << in[CV];
  EXPECT_GE(out[Indicator::PerformanceUse], static_cast<double>(kind.grossPerMille.low) / 1000 - 0.01) << kind.name;
  EXPECT_LE(out[Indicator::PerformanceUse], static_cast<double>(kind.grossPerMille.high) / 1000) << kind.name;
  EXPECT_GE(out[Indicator::QualityFactor],
            1 - static_cast<double>(kind.processRejects.high + kind.startUpRejects.high) / 10000);
  EXPECT_GE(out[Indicator::NetProduction], 1);
  EXPECT_LT(out[Indicator::NetProductionValue], 5e6);  // a few million Kč at most, written in full
}

// Every generated shift of many seeds is plausible for its kind and
// computes, except the refused ones, each refused by another test and no
// more conspicuous than the rest.
TEST(ShiftGenerator, ShiftsArePlausibleForTheirKindOfMachine) {
  std::set<std::string_view> kinds;
  int mostZerosComputed = 0;
  int mostZerosRefused = 0;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE(seed);
    const int refused = static_cast<int>(seed % (kMaxGeneratedRefusals + 1));
    VariantSequence variants({25, seed, refused});
    CalculatorState state;
    std::set<ValidityTest> refusals;
    for (int i = 0; i < 25; ++i) {
      const DrawnShift shift = *DrawShift(variants.Next(), U',');
      const MachineKind& kind = *shift.kind;
      kinds.insert(kind.name);
      ShiftEntries entries;
      for (InputField field : AllOf<InputField>()) entries[field] = shift.entries[field];
      const ShiftOutcome result = EvaluateEntries(state, entries, U',');
      ASSERT_FALSE(std::holds_alternative<EvaluationError>(result));
      if (const auto* refusal = std::get_if<Refusal>(&result)) {
        refusals.insert(refusal->failedTest);
        mostZerosRefused = std::max(mostZerosRefused, Zeros(state));
        if (refusal->failedTest != ValidityTest::WjmNonZero) {
          EXPECT_TRUE(Within(state.InputValues[Wjm], kind.performance, 0.001));
        }
        continue;
      }
      mostZerosComputed = std::max(mostZerosComputed, Zeros(state));
      ExpectPlausible(state, kind);
    }
    EXPECT_EQ(static_cast<int>(refusals.size()), refused);
  }
  // No refused shift has more zeros than computed ones can have.
  EXPECT_LE(mostZerosRefused, mostZerosComputed);
  EXPECT_EQ(kinds.size(), std::size(kMachineKinds));
}

TEST(ShiftGenerator, EveryRecordIsRebuiltFromItsCodeAndNoTwoMeet) {
  VariantSequence variants({2000, 7, 4});
  std::set<std::string> codes;
  for (int i = 0; i < 2000; ++i) {
    const Variant made = variants.Next();
    const std::optional<DrawnShift> drawn = DrawShift(made, U',');
    ASSERT_TRUE(drawn.has_value());
    const std::string code = CodeText(made);
    const std::optional<Variant> variant = ParseCode(code);
    ASSERT_TRUE(variant.has_value()) << code;
    const std::optional<DrawnShift> rebuilt = DrawShift(*variant, U',');
    ASSERT_TRUE(rebuilt.has_value());
    EXPECT_EQ(rebuilt->entries, drawn->entries);
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 2000u);
  EXPECT_FALSE(DrawShift({CurrentGeneratorVersion() + 1, 5, 0}, U',').has_value());  // a version yet to come
  EXPECT_FALSE(DrawShift({1, 5, kMaxGeneratedRefusals + 1}, U',').has_value());
}

TEST(VariantCode, ReadsAsTypedAndCatchesSlips) {
  const Variant variant{CurrentGeneratorVersion(), 0x89ABCDEFu, 3};
  const std::string code = CodeText(variant);
  ASSERT_EQ(code.size(), 11u);
  EXPECT_EQ(ParseCode(code), variant);
  std::string typed;
  for (char c : code) typed += c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(ParseCode(typed), variant);
  EXPECT_EQ(CodeText({1, 0, 0}), "100-000-00Z");
  EXPECT_EQ(ParseCode("1OO-OOO-OOZ"), (Variant{1, 0, 0}));
  for (std::string_view wrong : {"", "100-000-00", "100-000-00Z-0", "100-000-0U?", "000-000-000"}) {
    EXPECT_FALSE(ParseCode(wrong).has_value()) << wrong;
  }
}

// Every character of a code of the current version mistyped, and every two
// neighbours swapped, over many codes: none is taken for another code.
TEST(VariantCode, CatchesEverySlipAndSwap) {
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  VariantSequence variants({10000, 3, 4});
  long swapsTried = 0;
  for (int n = 0; n < 10000; ++n) {
    std::string plain;
    for (char c : CodeText(variants.Next())) {
      if (c != '-') plain += c;
    }
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (n < 50) {
        for (char other : kAlphabet) {
          // A first character slipped to 1 makes a code of the first version,
          // whose check passes one such slip in 32.
          if (other == plain[i] || (i == 0 && other == '1')) continue;
          std::string slip = plain;
          slip[i] = other;
          EXPECT_FALSE(ParseCode(slip).has_value()) << slip;
        }
      }
      if (i + 1 < plain.size() && plain[i] != plain[i + 1]) {
        std::string swapped = plain;
        std::swap(swapped[i], swapped[i + 1]);
        ++swapsTried;
        ASSERT_FALSE(ParseCode(swapped).has_value()) << plain << " -> " << swapped;
      }
    }
  }
  EXPECT_GT(swapsTried, 70000);
  // The 0-Z swap that the first version's check misses, in a code of the current version.
  const std::string zero = CodeText({CurrentGeneratorVersion(), 0, 0});
  std::string swapped = zero;
  std::swap(swapped[5], swapped[6]);
  swapped[5] = 'Z';
  swapped[6] = '0';
  EXPECT_FALSE(ParseCode(swapped).has_value()) << swapped;
}

// Codes of the first version read as they were printed, a miss of its check
// included; a refusal field that means nothing is refused.
TEST(VariantCode, FirstVersionCodesKeepWorkingAndEmptyRefusalsAreRefused) {
  struct Case {
    std::string_view code;
    bool read;
  } const kCases[] = {
      {"1PD-P0Z-J07", true},  // printed by the first version
      {"1PD-PZ0-J07", true},  // the same swapped: the first version's check passes it
      {"100-000-00Z", true},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseCode(c.code).has_value(), c.read) << c.code;
  // Where the refusal stands: in the first version the low three bits of
  // the eighth character, later the second character (2 + 4 × refusal + two
  // bits of the seed). Each value there that means no refusal is read with
  // no check character at all.
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  struct Layout {
    int version;
    std::size_t at;
    bool (*meaningful)(int value);
  } const kLayouts[] = {
      {1, 7, [](int value) { return (value & 7) <= kMaxCodeRefusal; }},
      {CurrentGeneratorVersion(), 1, [](int value) { return value >= 2 && (value - 2) / 4 <= kMaxCodeRefusal; }},
  };
  for (const Layout& layout : kLayouts) {
    std::string plain;
    for (char c : CodeText({layout.version, 12345, 0})) {
      if (c != '-') plain += c;
    }
    for (std::size_t value = 0; value < kAlphabet.size(); ++value) {
      plain[layout.at] = kAlphabet[value];
      int read = 0;
      for (char check : kAlphabet) {
        plain[8] = check;
        const std::optional<Variant> variant = ParseCode(plain);
        if (!variant) continue;
        ++read;
        EXPECT_TRUE(DrawShift(*variant, U',').has_value()) << plain;
      }
      EXPECT_EQ(read, layout.meaningful(static_cast<int>(value)) ? 1 : 0) << plain;
    }
  }
}

}  // namespace
}  // namespace tpm::cli
