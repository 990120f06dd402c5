/*
 * Writes shifts as CSV in two forms: the outcome of each shift, or the shift's own entry texts.
 * TakeForm has to come before the first Add or End, because the byte order mark goes out on the
 * first of these calls and is not repeated. Each Add tries the header first and then appends its
 * record; End tries the header too, so that an input without shifts can still get one. The outcome
 * writer also keeps finished records in memory while the table cannot yet say whether there is a
 * label column.
 */
#include "documents/outcome_csv.h"

#include <string>
#include <utility>
#include <variant>

#include "records/csv_writer.h"
#include "records/repeated_text.h"

namespace tpm::cli {

// The outcome's name comes first and its texts follow, so for a refusal or an error the message is
// the last field; OutcomeCsv::Add relies on this when it rewrites fields.back().
std::vector<std::string> OutcomeFields(const ShiftOutcome& outcome, ResultsLanguage language) {
  const OutcomeKind kind = KindOf(outcome);
  std::vector<std::string> fields{
      std::string(language == ResultsLanguage::Czech ? kCzechOutcomeNames[kind] : NameOf(kind))};
  for (std::string& text : OutcomeTexts(outcome)) fields.push_back(std::move(text));
  return fields;
}

// Only the first character decides: "-5" becomes "'-5", while "a=b" stays as it is. The empty text
// is tested first because front() needs at least one character.
std::string SpreadsheetSafeText(std::string_view text) {
  constexpr std::string_view kFormulaStarts = "=+-@\t\r";
  const bool formula = !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
  return (formula ? "'" : "") + std::string(text);
}

std::vector<std::string_view> IndicatorColumnNames(ResultsLanguage language) {
  std::vector<std::string_view> names;
  for (Indicator indicator : AllOf<Indicator>()) {
    names.push_back(language == ResultsLanguage::Czech ? kIndicators[indicator].Name() : kIndicators[indicator].name);
  }
  return names;
}

namespace {

class OutcomeCsv : public ShiftDocument {
 public:
  OutcomeCsv(char delimiter, ResultsLanguage language) : delimiter_(delimiter), language_(language) {}

  void TakeForm(const TextForm& form) override { form_ = form; }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& /*state*/,
           const ShiftColumns& table) override {
    WriteHeaderOnce(out, table);
    std::vector<std::string> fields = OutcomeFields(outcome, language_);
    // The indicator texts are numbers, which a spreadsheet reads as such.
    if (!std::holds_alternative<IndicatorTexts>(outcome)) fields.back() = SpreadsheetSafeText(fields.back());
    // Until a record settles whether there are labels, the records before it
    // (error records, with short texts and no label) wait.
    if (!table.LabelsSettled()) {
      held_.push_back(std::move(fields));
      return;
    }
    // The waiting records go out before this one, which keeps the order of the input; with none
    // waiting this does nothing.
    WriteHeld(out, table);
    // Both go in at the front, the code before the label, so the record reads label, code,
    // outcome, texts. WriteHeaderOnce inserts its names in the same order, and the two must change
    // together.
    if (table.HasCodes()) fields.insert(fields.begin(), SpreadsheetSafeText(ValidUtf8Text(shift.code)));
    if (table.HasLabels()) fields.insert(fields.begin(), SpreadsheetSafeText(ValidUtf8Text(shift.label)));
    WriteRecord(out, fields);
  }

  void End(std::string& out, const ShiftColumns& table, long /*shifts*/) override {
    // Error records may still be waiting if no later record settled the labels; without this flush
    // they would be lost.
    WriteHeaderOnce(out, table);
    WriteHeld(out, table);
  }

 private:
  std::string_view LineEnd() const { return form_.crlf ? "\r\n" : "\n"; }

  void WriteRecord(std::string& out, const std::vector<std::string>& fields) const {
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    AppendCsvRecord(out, views, delimiter_, LineEnd());
  }

  void WriteHeld(std::string& out, const ShiftColumns& table) {
    for (std::vector<std::string>& fields : held_) {
      // The empty label keeps the outcome in the same column as in the records that have a label.
      if (table.HasLabels()) fields.insert(fields.begin(), std::string());
      WriteRecord(out, fields);
    }
    held_.clear();
  }

  void WriteHeaderOnce(std::string& out, const ShiftColumns& table) {
    // The exchange stands first so that started_ is set by the first call even when no mark is
    // wanted; the mark can then only stand at the very start.
    if (!std::exchange(started_, true) && form_.byteOrderMark) out += "\xEF\xBB\xBF";
    // While the table has no header the exchange is not reached, so headerWritten_ stays false and
    // a later call can still write one.
    if (!table.HasHeader() || std::exchange(headerWritten_, true)) return;
    std::vector<std::string_view> names = IndicatorColumnNames(language_);
    names.insert(names.begin(), language_ == ResultsLanguage::Czech ? kCzechOutcomeColumn : kOutcomeColumn);
    // The names are passed as views, so the converted texts need locals that live until
    // AppendCsvRecord has run.
    const std::string labelName = ValidUtf8Text(table.LabelColumnName());
    const std::string codeName = ValidUtf8Text(table.CodeColumnName());
    if (table.HasCodes()) names.insert(names.begin(), codeName);
    if (table.HasLabels()) names.insert(names.begin(), labelName);
    AppendCsvRecord(out, names, delimiter_, LineEnd());
  }

  char delimiter_;
  ResultsLanguage language_;
  TextForm form_;
  bool started_ = false;
  bool headerWritten_ = false;
  // Fields of the waiting records in input order, still without a label.
  std::vector<std::vector<std::string>> held_;
};

class ShiftsCsv : public ShiftDocument {
 public:
  explicit ShiftsCsv(char delimiter) : delimiter_(delimiter) {}

  bool ReadsOutcomes() const override { return false; }
  void TakeForm(const TextForm& form) override { form_ = form; }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& /*outcome*/, const CalculatorState& /*state*/,
           const ShiftColumns& columns) override {
    WriteHeaderOnce(out, columns);
    std::vector<std::string_view> fields;
    // A local, because the fields are views and this text must last until the record is appended.
    const std::string label = SpreadsheetSafeText(ValidUtf8Text(shift.label));
    if (columns.HasLabels()) fields.push_back(label);
    if (columns.HasCodes()) fields.push_back(shift.code);
    // The entries are stored by InputField, so they have to keep the order in which the header
    // lists the symbols.
    fields.insert(fields.end(), shift.entries.begin(), shift.entries.end());
    AppendCsvRecord(out, fields, delimiter_, LineEnd());
  }

  void End(std::string& out, const ShiftColumns& columns, long /*shifts*/) override { WriteHeaderOnce(out, columns); }

 private:
  std::string_view LineEnd() const { return form_.crlf ? "\r\n" : "\n"; }

  // The first call fixes the header, while Add asks HasLabels and HasCodes again for each record;
  // their answers must not change in between, or records and header would no longer line up.
  void WriteHeaderOnce(std::string& out, const ShiftColumns& columns) {
    if (std::exchange(started_, true)) return;
    if (form_.byteOrderMark) out += "\xEF\xBB\xBF";
    std::vector<std::string_view> names;
    if (columns.HasLabels()) names.push_back(columns.LabelColumnName());
    if (columns.HasCodes()) names.push_back(columns.CodeColumnName());
    for (InputField field : AllOf<InputField>()) names.push_back(kInputs[field].symbol);
    AppendCsvRecord(out, names, delimiter_, LineEnd());
  }

  char delimiter_;
  TextForm form_;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<ShiftDocument> NewShiftsCsv(char delimiter) { return std::make_unique<ShiftsCsv>(delimiter); }

std::unique_ptr<ShiftDocument> NewOutcomeCsv(char delimiter, ResultsLanguage language) {
  return std::make_unique<OutcomeCsv>(delimiter, language);
}

}  // namespace tpm::cli
