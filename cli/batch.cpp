#include "batch.h"

#include <variant>

#include "calc/exceptions.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "output_buffer.h"

namespace tpm::cli {

RecordResult EvaluateRecord(CalculatorState& state, const std::vector<std::string>& fields,
                            char32_t separator) {
  constexpr std::size_t kFields = EnumCount<InputField>;
  if (fields.size() != kFields) {
    return RecordError{"The record has " + std::to_string(fields.size()) +
                       (fields.size() == 1 ? " field" : " fields") + " instead of " +
                       std::to_string(kFields) + "."};
  }
  for (InputField field : AllOf<InputField>()) {
    RecordInputText(state, field, fields[static_cast<std::size_t>(field)]);
  }
  try {
    ComputationOutcome outcome = ComputeIndicators(state, separator);
    if (auto* texts = std::get_if<IndicatorTexts>(&outcome)) return std::move(*texts);
    return std::get<Refusal>(outcome);
  } catch (const Exception& failure) {
    return RecordError{ErrorReportText(failure.Message())};
  }
}

std::vector<std::string> RecordOutcome(CalculatorState& state,
                                       const std::vector<std::string>& fields, char32_t separator) {
  const RecordResult result = EvaluateRecord(state, fields, separator);
  if (const auto* texts = std::get_if<IndicatorTexts>(&result)) {
    std::vector<std::string> outcome{"ok"};
    outcome.insert(outcome.end(), texts->begin(), texts->end());
    return outcome;
  }
  if (std::holds_alternative<Refusal>(result)) return {"refused", std::string(RefusalMessage)};
  return {"error", std::get<RecordError>(result).text};
}

BatchEnd RunBatch(std::FILE* in, std::FILE* out, char delimiter, char32_t separator) {
  OutputBuffer output(out);
  CalculatorState state;
  const bool read = ReadCsvRecords(in, delimiter, [&](const std::vector<std::string>& fields) {
    const std::vector<std::string> outcome = RecordOutcome(state, fields, separator);
    const std::vector<std::string_view> views(outcome.begin(), outcome.end());
    AppendCsvRecord(output.Text(), views, delimiter);
    output.Drain();
  });
  const bool written = output.Flush();
  if (!read) return BatchEnd::ReadFailed;
  return written ? BatchEnd::InputRead : BatchEnd::WriteFailed;
}

}  // namespace tpm::cli
