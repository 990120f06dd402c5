#include "records/shift_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calc/float_format.h"
#include "calc/shift_evaluation.h"
#include "calc/str_to_float.h"
#include "records/shift_table.h"
#include "records/testing/split_record.h"

namespace tpm::cli {
namespace {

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
  // The first records of seed 1, fixed here so that any change in the
  // generator or its mappings shows.
  const std::string text = Generated({2, 1, 0});
  EXPECT_EQ(text,
            "Směna;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV\n"
            "Směna 1;28800;1140;2700;960;0;2400;600;2,4;44553;605;236;84\n"
            "Směna 2;28800;1260;2340;360;2820;300;360;1,3;25435;33;254;294\n");
}

// Every generated shift of many seeds is realistic and computes, except the
// refused ones, each refused by another test.
TEST(ShiftGenerator, ShiftsComputeAsPromised) {
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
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
      const ShiftOutcome result = EvaluateEntries(state, EntriesOf(shift), U',');
      ASSERT_FALSE(std::holds_alternative<EvaluationError>(result));
      if (const auto* refusal = std::get_if<Refusal>(&result)) {
        refusals.insert(refusal->failedTest);
        continue;
      }
      const auto& values = state.InputValues;
      EXPECT_TRUE(values[InputField::Tpcs] == 28800 || values[InputField::Tpcs] == 43200);
      for (InputField time : {InputField::Torg, InputField::Tosob, InputField::Tpu, InputField::Tup,
                              InputField::Tps, InputField::Ttp}) {
        EXPECT_EQ(static_cast<long>(values[time]) % 60, 0);
      }
      const double performance = state.IndicatorValues[Indicator::PerformanceUse];
      EXPECT_GE(performance, 0.70);
      EXPECT_LE(performance, 1.00);
      EXPECT_GE(state.IndicatorValues[Indicator::QualityFactor], 0.96);
      EXPECT_EQ(static_cast<long>(values[InputField::CV] * 2), values[InputField::CV] * 2);
    }
    EXPECT_EQ(static_cast<int>(refusals.size()), refused);
  }
}

}  // namespace
}  // namespace tpm::cli
