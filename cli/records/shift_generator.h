#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/indicator_computation.h"

namespace tpm::cli {

// The refusals a generated shift can have, in the order they are handed out.
// The fifth test (Tpcs ≠ 0) is the first to fail only when Torg + Tosob is
// negative, which no real shift has.
inline constexpr ValidityTest kGeneratedRefusals[] = {
    ValidityTest::ProductiveTimePositive, ValidityTest::OperativeTimePositive, ValidityTest::WjmNonZero,
    ValidityTest::QhNonZero};
inline constexpr int kMaxGeneratedRefusals = 4;

struct GeneratorRequest {
  long count = 0;          // how many shifts
  std::uint64_t seed = 1;
  int refused = 0;         // how many of them are refused, each by another test
};

// Realistic machine shifts as CSV records: a header ("Směna", then the twelve
// input symbols), then "Směna 1" to "Směna N", each with its twelve entry
// texts written with `separator`. 8- or 12-hour shifts, times in whole
// minutes, downtimes of usual lengths, a nominal performance with one or two
// decimals, gross production at 70 % to 100 % of it, up to a few per cent
// rejects, a price in whole crowns or halves. Every shift computes, except
// `refused` ones placed by the seed and refused by kGeneratedRefusals in turn.
// The same request gives the same bytes on every machine and build: the
// generator (SplitMix64) and every mapping are integer arithmetic.
class ShiftGenerator {
 public:
  // `request.refused` must lie in [0, min(count, kMaxGeneratedRefusals)].
  ShiftGenerator(const GeneratorRequest& request, char delimiter, char32_t separator);

  std::string Header() const;
  // The next shift's record, ended by a line feed.
  std::string Next();

 private:
  std::uint64_t Random();
  long Between(long low, long high);        // uniform in [low, high]
  std::string Decimal(long long hundredths) const;  // 1250 -> "12,5", 25 -> "0,25", 30000 -> "300"

  char delimiter_;
  char32_t separator_;
  std::uint64_t state_;
  long number_ = 0;
  std::vector<long> refusedShifts_;  // the numbers of the refused shifts, in order of their refusal
};

// Writes the header and `request.count` shifts to `out`, after a UTF-8 byte
// order mark when `byteOrderMark`; false when writing failed.
bool WriteGeneratedShifts(std::FILE* out, const GeneratorRequest& request, char delimiter, char32_t separator,
                          bool byteOrderMark = false);

}  // namespace tpm::cli
