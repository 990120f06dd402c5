#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "calc/enum_array.h"
#include "calc/indicator_computation.h"
#include "calc/input_field.h"
#include "variants/machine_kinds.h"
#include "variants/variant_code.h"

namespace tpm::cli {

// The refusals a generated shift can have, in the order they are handed out.
// The fifth test (Tpcs ≠ 0) is the first to fail only when Torg + Tosob is
// negative, which no real shift has.
inline constexpr ValidityTest kGeneratedRefusals[] = {
    ValidityTest::ProductiveTimePositive, ValidityTest::OperativeTimePositive, ValidityTest::WjmNonZero,
    ValidityTest::QhNonZero};
inline constexpr int kMaxGeneratedRefusals = kMaxCodeRefusal;
static_assert(std::size(kGeneratedRefusals) == kMaxGeneratedRefusals);

// The version that new codes carry: the last row of the version table.
int CurrentGeneratorVersion();

// One generated shift: the kind of machine it ran on and its twelve entry
// texts, numbers written with the separator asked for.
struct DrawnShift {
  const MachineKind* kind = nullptr;
  EnumArray<InputField, std::string> entries;
};

// The shift a variant stands for, drawn by the generator of its version, or
// none when this build knows no such version or refusal. Every version ever
// handed out keeps its row in the version table, so a code printed once
// rebuilds the same entry texts in every later build and on every machine:
// the drawing is integer arithmetic (SplitMix64, spans scaled without
// division), the texts are written from whole numbers.
//
// Version 1: a kind of machine (kMachineKinds, each with equal chance); an
// 8-hour (3 in 4) or 12-hour shift; times in whole minutes: Torg 0 to 25
// (40) min, Tosob 25 to 45 (40 to 70) min, Tpu none (1 in 3) or 5 to 30 min,
// Tup 5 to 90 (120) min (1 in 3) or none, Tps and Ttp in the kind's ranges;
// Wjm, the price and the losses in the kind's ranges, Zchyb and Znab each
// none 1 in 4; Qh is the kind's share of Wjm × operative time, rounded
// down. A refused shift keeps every other value as drawn: no orders
// (Torg takes the rest of the shift and a little more), a breakdown that takes
// the operative time and a little more, Wjm 0, or nothing made (Qh, Zchyb,
// Znab 0).
// Version 2 draws as version 1; its codes carry the check that catches every
// swap of two neighbours (variant_code.h).
std::optional<DrawnShift> DrawShift(const Variant& variant, char32_t separator);

struct GeneratorRequest {
  long count = 0;          // how many shifts
  std::uint64_t seed = 1;
  int refused = 0;         // how many of them are refused, each by another test
};

// The variants of a run of generated shifts: the seed gives each shift
// number its variant, the same whatever the count, and no two shifts of one
// run the same variant; `refused` of them, placed by the seed, are refused
// by kGeneratedRefusals in turn.
class VariantSequence {
 public:
  // `request.refused` must lie in [0, min(count, kMaxGeneratedRefusals)].
  explicit VariantSequence(const GeneratorRequest& request);
  // The variant of shift `number`, 1 to the count.
  Variant At(long number) const;
  // The variant of the shift after the last one asked, from shift 1 on.
  Variant Next() { return At(++number_); }

 private:
  std::uint64_t key_;
  long number_ = 0;
  std::vector<long> refusedShifts_;  // the numbers of the refused shifts, in order of their refusal
};

}  // namespace tpm::cli
