/*
 * Checks generated shifts and the codes they are rebuilt from. Shifts are drawn from a
 * VariantSequence through DrawShift, then compared as text, evaluated and held against the ranges
 * of their machine kind, or turned into a code and back. The tests cover reproducibility,
 * plausibility, the round trip and the refusal of mistyped codes. Seeds are constants, so a
 * failure repeats on the next run.
 */
#include "records/shift_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "calc/shift_evaluation.h"
#include "records/csv_writer.h"
#include "records/variant_code.h"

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
    // The views point into `code` and `shift`, which must live until the record is appended.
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
  // The first records of seed 1, fixed here: codes printed with version 1
  // must rebuild these bytes in every later build and on every machine.
  EXPECT_EQ(Generated({2, 1, 0}),
            "1BS-TJD-MRA;soustruh;28800;600;1920;840;0;1560;240;0,023;424;0;2;532\n"
            "12V-NVP-WR0;lis;28800;1200;1980;1680;1980;2400;1200;0,508;8524;82;32;10,3\n");
  // A variant is its shift number's, asked in any order.
  const VariantSequence variants({30, 1, 2});
  // Next advances its sequence, while At is asked of a const one and takes the shift number,
  // counted from 1.
  VariantSequence inTurn({30, 1, 2});
  for (long number = 1; number <= 30; ++number) EXPECT_EQ(inTurn.Next(), variants.At(number)) << number;
}

// Whether a value lies in a range given in whole steps of `unit`: with 0.001, a low of 23 means
// 0.023. The 1e-9 keeps a value on the edge from failing through floating point rounding.
bool Within(double value, WholeRange range, double unit) {
  return value >= static_cast<double>(range.low) * unit - 1e-9 && value <= static_cast<double>(range.high) * unit + 1e-9;
}

// Counts the inputs that are exactly 0, the measure of how much a shift stands out.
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
  // Only the lower bound has slack, so production rounded down to whole pieces passes while a
  // result above the range fails.
  EXPECT_GE(out[Indicator::PerformanceUse], static_cast<double>(kind.grossPerMille.low) / 1000 - 0.01) << kind.name;
  EXPECT_LE(out[Indicator::PerformanceUse], static_cast<double>(kind.grossPerMille.high) / 1000) << kind.name;
  // Both kinds of rejects lower the quality and are given per ten thousand: highs of 300 and 100
  // would allow no less than 0.96.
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
    // Runs through 0 to 4 refusals, each for 40 of the 200 seeds.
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
        // A shift refused for a zero Wjm has no performance to hold against the range; the other
        // refusals must leave it plausible.
        if (refusal->failedTest != ValidityTest::WjmNonZero) {
          EXPECT_TRUE(Within(state.InputValues[Wjm], kind.performance, 0.001));
        }
        continue;
      }
      mostZerosComputed = std::max(mostZerosComputed, Zeros(state));
      ExpectPlausible(state, kind);
    }
    // The set holds distinct tests, so two refusals by the same one would leave it short.
    EXPECT_EQ(static_cast<int>(refusals.size()), refused);
  }
  // No refused shift has more zeros than computed ones can have.
  EXPECT_LE(mostZerosRefused, mostZerosComputed);
  // 200 seeds of 25 shifts make 5000 draws, among which each kind must turn up.
  EXPECT_EQ(kinds.size(), std::size(kMachineKinds));
}

TEST(ShiftGenerator, EveryRecordIsRebuiltFromItsCodeAndNoTwoMeet) {
  // Asks for four refused shifts among the 2000, so that these make the round trip too.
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
  // One above the highest refusal must draw nothing, rather than pass as an ordinary shift.
  EXPECT_FALSE(DrawShift({1, 5, kMaxGeneratedRefusals + 1}, U',').has_value());
}

TEST(VariantCode, ReadsAsTypedAndCatchesSlips) {
  const Variant variant{1, 0x89ABCDEFu, 3};
  const std::string code = CodeText(variant);
  ASSERT_EQ(code.size(), 11u);
  EXPECT_EQ(ParseCode(code), variant);
  std::string typed;
  // Typed in lower case with spaces for hyphens. The cast is needed because tolower is undefined
  // for negative char values other than EOF.
  for (char c : code) typed += c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(ParseCode(typed), variant);
  EXPECT_EQ(CodeText({1, 0, 0}), "100-000-00Z");
  // The letter O is read as the digit zero.
  EXPECT_EQ(ParseCode("1OO-OOO-OOZ"), (Variant{1, 0, 0}));
  for (std::string_view wrong : {"", "100-000-00", "100-000-00Z-0", "100-000-0U?", "000-000-000"}) {
    EXPECT_FALSE(ParseCode(wrong).has_value()) << wrong;
  }
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::string plain;
  for (char c : code) {
    if (c != '-') plain += c;
  }
  // Tries the 31 wrong symbols at each of the nine places, then each swap of unequal neighbours;
  // swapping equal ones would give the valid code again.
  for (std::size_t i = 0; i < plain.size(); ++i) {
    for (char other : kAlphabet) {
      if (other == plain[i]) continue;
      std::string slip = plain;
      slip[i] = other;
      EXPECT_FALSE(ParseCode(slip).has_value()) << slip;
    }
    if (i + 1 < plain.size() && plain[i] != plain[i + 1]) {
      std::string swapped = plain;
      std::swap(swapped[i], swapped[i + 1]);
      EXPECT_FALSE(ParseCode(swapped).has_value()) << swapped;
    }
  }
}

}  // namespace
}  // namespace tpm::cli
