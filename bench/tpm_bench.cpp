// Each figure beside its reference, measured in the same run. The core's
// figures carry the arithmetic it was built with in their names: make bench
// runs them once more from the SoftExtended build.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "calc/float_format.h"
#include "calc/indicator_computation.h"
#include "calc/str_to_float.h"
#include "calc/testing/worked_examples.h"
#include "pipeline/shift_pipeline.h"

namespace {

// "x87" where the core computes in the unit's long double, else "SoftExtended".
constexpr const char* kArithmetic = std::is_same_v<tpm::Extended, long double> ? "x87" : "SoftExtended";

// A benchmark of the core, named with its arithmetic.
benchmark::internal::Benchmark* CoreBenchmark(const char* name, void (*function)(benchmark::State&)) {
  return benchmark::RegisterBenchmark((std::string(name) + "/" + kArithmetic).c_str(), function);
}

// Entry texts as students type them, with "," and with "." for strtold.
constexpr std::array<const char*, 8> kCommaTexts = {"28800", "1800", "299,75", "0,5",
                                                    "10000", "12,5", "0,25",   "1E-2"};
constexpr std::array<const char*, 8> kPointTexts = {"28800", "1800", "299.75", "0.5",
                                                    "10000", "12.5", "0.25",   "1E-2"};
// Display values as the computation produces them.
constexpr std::array<double, 8> kValues = {25200, 3300.25, 10000.0 / 22200, 0.875, 9800, -0.4, 2.0 / 3,
                                           22200.0 / 7};

void ComputeIndicatorsExampleA(benchmark::State& state) {
  const tpm::test::EntryTexts& texts = tpm::test::kExampleA.entries;
  tpm::CalculatorState calculator;
  for (auto _ : state) {
    for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
      tpm::RecordInputText(calculator, field, texts[static_cast<std::size_t>(field)]);
    }
    benchmark::DoNotOptimize(tpm::ComputeIndicators(calculator, U','));
  }
}
const auto* const kComputeIndicatorsExampleARegistered = CoreBenchmark("ComputeIndicatorsExampleA", ComputeIndicatorsExampleA);

void StrToFloat(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kCommaTexts) benchmark::DoNotOptimize(tpm::StrToFloat(text, U','));
  }
  state.SetItemsProcessed(state.iterations() * kCommaTexts.size());
}
const auto* const kStrToFloatRegistered = CoreBenchmark("StrToFloat", StrToFloat);

void Reference_strtold(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kPointTexts) benchmark::DoNotOptimize(std::strtold(text, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * kPointTexts.size());
}
BENCHMARK(Reference_strtold);

// Each display value through `display`, the text kept as a std::string.
template <class Display>
void DisplayEach(benchmark::State& state, Display display) {
  for (auto _ : state) {
    for (double value : kValues) benchmark::DoNotOptimize(display(value));
  }
  state.SetItemsProcessed(state.iterations() * kValues.size());
}

// snprintf with the nearest format, into a std::string as our forms return.
std::string Snprintf(const char* format, double value) {
  char buffer[40];
  const int length = std::snprintf(buffer, sizeof buffer, format, static_cast<long double>(value));
  return std::string(buffer, static_cast<std::size_t>(length));
}

void FloatToStr(benchmark::State& state) {
  DisplayEach(state, [](double value) { return tpm::FloatToStr(value, U','); });
}
const auto* const kFloatToStrRegistered = CoreBenchmark("FloatToStr", FloatToStr);

void Reference_snprintf_15g(benchmark::State& state) {
  DisplayEach(state, [](double value) { return Snprintf("%.15Lg", value); });
}
BENCHMARK(Reference_snprintf_15g);

void Format_4_4f(benchmark::State& state) {
  DisplayEach(state, [](double value) { return tpm::Format(tpm::kFixed4_4, value, U','); });
}
const auto* const kFormat44fRegistered = CoreBenchmark("Format_4_4f", Format_4_4f);

void Reference_snprintf_4_4f(benchmark::State& state) {
  DisplayEach(state, [](double value) { return Snprintf("%4.4Lf", value); });
}
BENCHMARK(Reference_snprintf_4_4f);

// tpm-calc's whole batch over a generated CSV of a million records (examples
// A to D in turn, the numbers varied), written to /dev/null.
void TpmCalcMillionRecords(benchmark::State& state) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tpm-bench-million.csv";
  constexpr long kRecords = 1'000'000;
  if (!std::filesystem::exists(path)) {
    std::FILE* csv = std::fopen(path.c_str(), "w");
    for (long i = 0; i < kRecords; ++i) {
      std::fprintf(csv, "%ld;1800;1800;1200;900;600;300;0,5;%ld;150;50;12,5\n", 28000 + i % 1000,
                   9000 + i % 2000);
    }
    std::fclose(csv);
  }
  for (auto _ : state) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen("/dev/null", "wb");
    const tpm::cli::ReadOptions options{';', U',', tpm::cli::HeaderMode::Auto};
    benchmark::DoNotOptimize(tpm::cli::WriteDocument(tpm::cli::DocumentKind::OutcomeCsv, in, out, options));
    std::fclose(in);
    std::fclose(out);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(TpmCalcMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
