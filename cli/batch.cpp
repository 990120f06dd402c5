#include "batch.h"

#include <variant>

#include "calc/exceptions.h"
#include "calc/indicator_computation.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "output_buffer.h"

namespace tpm::cli {

std::vector<std::string> RecordOutcome(CalculatorState& state,
                                       const std::vector<std::string>& fields) {
  constexpr std::size_t kFields = EnumCount<InputField>;
  if (fields.size() != kFields) {
    return {"error", "The record has " + std::to_string(fields.size()) +
                         (fields.size() == 1 ? " field" : " fields") + " instead of " +
                         std::to_string(kFields) + "."};
  }
  for (InputField field : AllOf<InputField>()) {
    RecordInputText(state, field, fields[static_cast<std::size_t>(field)]);
  }
  try {
    const ComputationOutcome outcome = ComputeIndicators(state);
    if (const auto* texts = std::get_if<IndicatorTexts>(&outcome)) {
      std::vector<std::string> result{"ok"};
      result.insert(result.end(), texts->begin(), texts->end());
      return result;
    }
    return {"refused", std::string(RefusalMessage)};
  } catch (const Exception& failure) {
    return {"error", ErrorReportText(failure.Message())};
  }
}

BatchEnd RunBatch(std::FILE* in, std::FILE* out, char delimiter) {
  OutputBuffer output(out);
  CalculatorState state;
  const bool read = ReadCsvRecords(in, delimiter, [&](const std::vector<std::string>& fields) {
    const std::vector<std::string> outcome = RecordOutcome(state, fields);
    const std::vector<std::string_view> views(outcome.begin(), outcome.end());
    AppendCsvRecord(output.Text(), views, delimiter);
    output.Drain();
  });
  const bool written = output.Flush();
  if (!read) return BatchEnd::ReadFailed;
  return written ? BatchEnd::InputRead : BatchEnd::WriteFailed;
}

}  // namespace tpm::cli
