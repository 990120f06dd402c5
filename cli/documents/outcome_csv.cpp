#include "documents/outcome_csv.h"

#include <utility>
#include <variant>

#include "records/csv_writer.h"
#include "records/repeated_text.h"

namespace tpm::cli {

std::vector<std::string> OutcomeFields(const ShiftOutcome& outcome) {
  std::vector<std::string> fields{std::string(NameOf(KindOf(outcome)))};
  for (std::string& text : OutcomeTexts(outcome)) fields.push_back(std::move(text));
  return fields;
}

std::vector<std::string_view> IndicatorColumnNames() {
  std::vector<std::string_view> names;
  for (Indicator indicator : AllOf<Indicator>()) names.push_back(kIndicators[indicator].name);
  return names;
}

namespace {

class OutcomeCsv : public ShiftDocument {
 public:
  explicit OutcomeCsv(char delimiter) : delimiter_(delimiter) {}

  void TakeForm(const TextForm& form) override { form_ = form; }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& /*state*/,
           const ShiftTable& table) override {
    WriteHeaderOnce(out, table);
    std::vector<std::string> fields = OutcomeFields(outcome);
    if (table.HasLabels()) fields.insert(fields.begin(), ValidUtf8Text(shift.label));
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    AppendCsvRecord(out, views, delimiter_, LineEnd());
  }

  void End(std::string& out, const ShiftTable& table, long /*shifts*/) override { WriteHeaderOnce(out, table); }

 private:
  std::string_view LineEnd() const { return form_.crlf ? "\r\n" : "\n"; }

  void WriteHeaderOnce(std::string& out, const ShiftTable& table) {
    if (!std::exchange(started_, true) && form_.byteOrderMark) out += "\xEF\xBB\xBF";
    if (!table.HasHeader() || std::exchange(headerWritten_, true)) return;
    std::vector<std::string_view> names = IndicatorColumnNames();
    names.insert(names.begin(), kOutcomeColumn);
    const std::string labelName = ValidUtf8Text(table.LabelColumnName());
    if (table.HasLabels()) names.insert(names.begin(), labelName);
    AppendCsvRecord(out, names, delimiter_, LineEnd());
  }

  char delimiter_;
  TextForm form_;
  bool started_ = false;
  bool headerWritten_ = false;
};

}  // namespace

std::unique_ptr<ShiftDocument> NewOutcomeCsv(char delimiter) { return std::make_unique<OutcomeCsv>(delimiter); }

}  // namespace tpm::cli
