/*
 * Evaluates records of entry texts and writes the outcomes as CSV. RunBatch passes a CsvDocument
 * to WriteShiftDocument, which calls back for each shift; the document flattens the outcome into
 * fields and appends one record. The input's form has to be taken over before the first record or
 * the end, because the byte order mark and the header are written just once.
 */
#include "batch.h"

#include <utility>
#include <variant>

#include "csv_reader.h"
#include "csv_writer.h"
#include "output_buffer.h"
#include "repeated_text.h"
#include "shift_document.h"

namespace tpm::cli {

// The count is checked before `state` is used, so a record of the wrong length leaves it
// untouched: one field gives "The record has 1 field instead of 12."
RecordResult EvaluateRecord(CalculatorState& state, const std::vector<std::string>& fields,
                            char32_t separator) {
  constexpr std::size_t kFields = EnumCount<InputField>;
  if (fields.size() != kFields) {
    return EvaluationError{"The record has " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields") + " instead of " +
                           std::to_string(kFields) + "."};
  }
  ShiftEntries entries;
  // An input field's enum value is its position in the record.
  for (InputField field : AllOf<InputField>()) entries[field] = fields[static_cast<std::size_t>(field)];
  RecordResult result = EvaluateEntries(state, entries, separator);
  if (auto* error = std::get_if<EvaluationError>(&result)) error->text = RepeatableMessage(error->text);
  return result;
}

std::vector<std::string> OutcomeFields(const RecordResult& result) {
  std::vector<std::string> fields{std::string(NameOf(KindOf(result)))};
  for (std::string& text : OutcomeTexts(result)) fields.push_back(std::move(text));
  return fields;
}

std::vector<std::string_view> IndicatorColumnNames() {
  std::vector<std::string_view> names;
  for (Indicator indicator : AllOf<Indicator>()) names.push_back(kIndicators[indicator].name);
  return names;
}

namespace {

// The outcome records, mirroring the input's header and labels, and its
// form: a byte order mark and CR LF line ends when it had them, for
// spreadsheets that look for them.
class CsvDocument : public ShiftDocument {
 public:
  explicit CsvDocument(char delimiter) : delimiter_(delimiter) {}

  void TakeForm(const TextForm& form) override { form_ = form; }

  void Add(std::string& out, const Shift& shift, const RecordResult& result, const CalculatorState& /*state*/,
           const ShiftTable& table) override {
    WriteHeaderOnce(out, table);
    std::vector<std::string> fields = OutcomeFields(result);
    if (table.HasLabels()) fields.insert(fields.begin(), ValidUtf8Text(shift.label));
    // The views point into `fields`, so they are taken after the label is inserted: inserting
    // moves the strings and would leave earlier views dangling.
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    AppendCsvRecord(out, views, delimiter_, LineEnd());
  }

  // An input with a header but no shifts never reaches Add; its header is written here.
  void End(std::string& out, const ShiftTable& table, long /*shifts*/) override { WriteHeaderOnce(out, table); }

 private:
  std::string_view LineEnd() const { return form_.crlf ? "\r\n" : "\n"; }

  void WriteHeaderOnce(std::string& out, const ShiftTable& table) {
    // The mark has to precede all other output, so it is tied to the first call, whether or not a
    // header follows.
    if (!std::exchange(started_, true) && form_.byteOrderMark) out += "\xEF\xBB\xBF";
    if (!table.HasHeader() || std::exchange(headerWritten_, true)) return;
    std::vector<std::string_view> names = IndicatorColumnNames();
    names.insert(names.begin(), "outcome");
    // `names` holds only views, so this string must live until the record is appended. The label
    // goes in front of "outcome", matching the field order in Add.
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

BatchEnd RunBatch(std::FILE* in, std::FILE* out, const ReadOptions& options) {
  CsvDocument document(options.delimiter);
  return WriteShiftDocument(in, out, options, document);
}

}  // namespace tpm::cli
