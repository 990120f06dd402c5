#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calculator_state.h"
#include "calc/indicator_computation.h"

namespace tpm::cli {

// A record that gave no computation: the text of the error box, or how many
// fields a record with other than twelve had.
struct RecordError {
  std::string text;
};

using RecordResult = std::variant<IndicatorTexts, Refusal, RecordError>;

// Records the twelve entry texts of one record in `state` and computes, as
// the calculator window does with `separator`; failures become a RecordError.
RecordResult EvaluateRecord(CalculatorState& state, const std::vector<std::string>& fields,
                            char32_t separator);

// The output fields for one input record of entry texts:
//   "ok" and the eleven indicator texts, as the calculator window shows them;
//   "refused" and the refusal message;
//   "error" and the text of the error box (a text that is no number, an
//   overflow, or a record with other than twelve fields).
// `state` is scratch space reused between records; no outcome depends on it.
std::vector<std::string> RecordOutcome(CalculatorState& state,
                                       const std::vector<std::string>& fields, char32_t separator);

// How a batch run ended.
enum class BatchEnd { InputRead, ReadFailed, WriteFailed };

// Reads CSV records of entry texts from `in` and writes one outcome record per
// input record to `out`, in order, holding one record at a time.
BatchEnd RunBatch(std::FILE* in, std::FILE* out, char delimiter, char32_t separator);

}  // namespace tpm::cli
