#include "records/shift_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "calc/shift_evaluation.h"
#include "records/shift_table.h"
#include "records/testing/split_record.h"
#include "records/variant_code.h"

namespace tpm::cli {
namespace {

using enum InputField;

std::vector<std::string> Fields(std::string record) {
  record.pop_back();  // the line feed
  return test::SplitOnSemicolons(record);
}

std::string Generated(const GeneratorRequest& request) {
  ShiftGenerator generator(request, ';', U',');
  std::string text = generator.Header();
  for (long i = 0; i < request.count; ++i) text += generator.Next();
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
            "Směna;Kód;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV\n"
            "Směna 1;1BS-TJD-MRA;28800;600;1920;840;0;1560;240;0,023;424;0;2;532\n"
            "Směna 2;12V-NVP-WR0;28800;1200;1980;1680;1980;2400;1200;0,508;8524;82;32;10,3\n");
}

// The kind a generated record was drawn for, found again from its code.
const MachineKind& KindOf(const Shift& shift) {
  const std::optional<Variant> variant = ParseCode(shift.code);
  EXPECT_TRUE(variant.has_value()) << shift.code;
  return *DrawShift(*variant, U',')->kind;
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
    ShiftGenerator generator({25, seed, refused}, ';', U',');
    ShiftTable table(HeaderMode::Auto);
    const std::vector<std::string> header = Fields(generator.Header());
    ASSERT_TRUE(std::holds_alternative<HeaderRecord>(table.Take(header, header.size())));
    CalculatorState state;
    std::set<ValidityTest> refusals;
    for (int i = 0; i < 25; ++i) {
      const std::vector<std::string> fields = Fields(generator.Next());
      const Shift shift = std::get<Shift>(table.Take(fields, fields.size()));
      EXPECT_EQ(shift.label, "Směna " + std::to_string(i + 1));
      const MachineKind& kind = KindOf(shift);
      kinds.insert(kind.name);
      const ShiftOutcome result = EvaluateEntries(state, EntriesOf(shift), U',');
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
  ShiftGenerator generator({2000, 7, 4}, ';', U',');
  std::set<std::string> codes;
  for (int i = 0; i < 2000; ++i) {
    const std::vector<std::string> fields = Fields(generator.Next());
    const std::optional<Variant> variant = ParseCode(fields[1]);
    ASSERT_TRUE(variant.has_value()) << fields[1];
    const std::optional<DrawnShift> rebuilt = DrawShift(*variant, U',');
    ASSERT_TRUE(rebuilt.has_value());
    EXPECT_TRUE(std::equal(rebuilt->entries.begin(), rebuilt->entries.end(), fields.begin() + 2));
    codes.insert(fields[1]);
  }
  EXPECT_EQ(codes.size(), 2000u);
  EXPECT_FALSE(DrawShift({CurrentGeneratorVersion() + 1, 5, 0}, U',').has_value());  // a version yet to come
  EXPECT_FALSE(DrawShift({1, 5, kMaxGeneratedRefusals + 1}, U',').has_value());
}

TEST(VariantCode, ReadsAsTypedAndCatchesSlips) {
  const Variant variant{1, 0x89ABCDEFu, 3};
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
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::string plain;
  for (char c : code) {
    if (c != '-') plain += c;
  }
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
