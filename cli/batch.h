#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calculator_state.h"
#include "calc/indicator_computation.h"
#include "calc/shift_evaluation.h"

namespace tpm::cli {

// A record's outcome; a record that cannot be a shift is an error whose
// text says what is wrong with it.
using RecordResult = ShiftOutcome;

// Evaluates the twelve entry texts of one record in `state`, as the
// calculator window does with `separator`; an error text quotes at most
// kRepeatedCharacters of the entry. A record with other than twelve fields
// is an error that says how many it had.
RecordResult EvaluateRecord(CalculatorState& state, const std::vector<std::string>& fields,
                            char32_t separator);

// The output fields for the outcome of one record:
//   "ok" and the eleven indicator texts, as the calculator window shows them;
//   "refused" and the refusal message;
//   "error" and the text of the error box (a text that is no number, an
//   overflow, or a record with other than twelve fields).
std::vector<std::string> OutcomeFields(const RecordResult& result);

// How a batch run ended. TableUnreadable: the header names no columns that
// can be read (the reason is told on standard error).
enum class BatchEnd { InputRead, ReadFailed, WriteFailed, TableUnreadable };

// The eleven output column names after "outcome": the indicators' names in code.
std::vector<std::string_view> IndicatorColumnNames();

struct ReadOptions;

// Reads a CSV table of shifts from `in` (see ShiftTable) and writes one
// outcome record per shift to `out`, in order, holding one record at a time.
// The output mirrors the input: each record starts with the shift's label
// when the input had labels, and a header leads when the input had one: the
// label column's name as the input gave it, "outcome", and the eleven
// IndicatorColumnNames.
BatchEnd RunBatch(std::FILE* in, std::FILE* out, const ReadOptions& options);

}  // namespace tpm::cli
