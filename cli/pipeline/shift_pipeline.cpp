#include "pipeline/shift_pipeline.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <variant>

#include "records/delimiter_hint.h"
#include "records/entry_hint.h"
#include "records/error_field.h"
#include "records/output_buffer.h"
#include "records/repeated_text.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

void Tell(const std::optional<std::string>& text) {
  if (text) std::fprintf(stderr, "tpm-calc: %s\n", text->c_str());
}

// "The record on line 4 has a quote inside an unquoted field on line 5."
std::string QuotingErrorText(long recordLine, const MalformedQuoting& malformed) {
  const std::string where = malformed.line == recordLine ? "" : " on line " + std::to_string(malformed.line);
  std::string what;
  switch (malformed.fault) {
    case QuoteFault::QuoteInUnquotedField: what = "a quote inside an unquoted field" + where; break;
    case QuoteFault::TextAfterClosingQuote: what = "a quote inside a quoted field that is not doubled" + where; break;
    case QuoteFault::UnclosedQuote:
      what = "a quoted field" + (where.empty() ? "" : " opened" + where) +
             " that is never closed (reading goes on with line " + std::to_string(malformed.line + 1) + ")";
      break;
  }
  return "The record on line " + std::to_string(recordLine) + " has " + what + ".";
}

// The form the output takes: the input's, with the mark as asked.
TextForm OutputForm(TextForm form, std::optional<bool> byteOrderMark) {
  form.byteOrderMark = byteOrderMark.value_or(form.byteOrderMark);
  return form;
}

// Why a shift that gives an error stops a worksheet or key: its line, the
// field whose text the error quotes (its symbol and caption), and the error
// as the output would show it.
std::string RefusedError(const Shift& shift, const EvaluationError& error) {
  std::string field;
  if (const std::optional<InputField> quoted = FieldQuotedBy(shift, error.text)) {
    field = Say({", field {1} ({2})", ", pole {1} ({2}),"}, {kInputs[*quoted].symbol, kInputs[*quoted].caption});
  }
  return Say({"the record on line {1}{2} gives an error, and no worksheet or key takes one: {3}",
              "záznam na řádku {1}{2} končí chybou a pracovní list ani klíč chybné záznamy nepřijímají: {3}"},
             {std::to_string(shift.line), field, ValidUtf8Text(error.text)});
}

TableRecord Taken(ShiftTable& table, const CsvRecord& record) {
  if (record.malformed) return table.Unreadable(record.line, QuotingErrorText(record.line, *record.malformed));
  return table.Take(record.fields, record.fieldCount, record.line, record.droppedText);
}

}  // namespace

ShiftOutcome EvaluateShift(CalculatorState& state, const Shift& shift, char32_t separator) {
  if (shift.shapeError) return EvaluationError{*shift.shapeError};
  ShiftOutcome outcome = EvaluateEntries(state, EntriesOf(shift), separator);
  if (auto* error = std::get_if<EvaluationError>(&outcome)) error->text = RepeatableMessage(error->text);
  return outcome;
}

BatchEnd WriteShiftDocument(std::FILE* in, std::FILE* out, const ReadOptions& options, ShiftDocument& document,
                            std::optional<bool> byteOrderMark) {
  OutputBuffer output(out);
  document.WriteThrough(&output);
  const bool terminal = ::isatty(::fileno(out)) == 1;
  document.Begin(output.Text());
  CsvReader reader(in, options.delimiter, kKeptFields);
  ShiftTable table(options.header);
  DelimiterHint hint(options.delimiter);
  EntryHint entryHint(options.separator);
  CalculatorState state;
  long shifts = 0;
  bool formTold = false;
  std::optional<std::string> problem;
  for (CsvRecord record; !problem && reader.Next(record);) {
    if (!std::exchange(formTold, true)) document.TakeForm(OutputForm(reader.Form(), byteOrderMark));
    Tell(hint.See(record));
    TableRecord taken = Taken(table, record);
    if (auto* failure = std::get_if<TableProblem>(&taken)) problem = failure->text;
    if (const auto* header = std::get_if<HeaderRecord>(&taken); header && !header->note.empty()) Tell(header->note);
    if (const auto* shift = std::get_if<Shift>(&taken)) {
      ++shifts;
      for (const std::string& text : entryHint.See(*shift)) Tell(text);
      const ShiftOutcome outcome = EvaluateShift(state, *shift, options.separator);
      if (const auto* error = std::get_if<EvaluationError>(&outcome); error && !document.TakesErrors()) {
        problem = RefusedError(*shift, *error);
        break;
      }
      document.Add(output.Text(), *shift, outcome, state, table);
      if (terminal) {
        output.Flush();
      } else {
        output.Drain();
      }
    }
  }
  document.WriteThrough(nullptr);
  if (problem) {
    Tell(hint.Finish());
    Tell(problem);
    return BatchEnd::TableUnreadable;
  }
  Tell(hint.Finish());
  for (const std::string& text : entryHint.Finish()) Tell(text);
  if (!formTold) document.TakeForm(OutputForm(reader.Form(), byteOrderMark));
  document.End(output.Text(), table, shifts);
  if (const long empty = table.EmptyRecords() + reader.BlankLines(); empty > 0) {
    Tell(Count(empty, {"empty row skipped", "empty rows skipped", "prázdný řádek přeskočen",
                       "prázdné řádky přeskočeny", "prázdných řádků přeskočeno"}));
  }
  const bool written = output.Flush();
  if (reader.ReadFailed()) return BatchEnd::ReadFailed;
  if (!written) {
    errno = output.Error();
    return BatchEnd::WriteFailed;
  }
  document.Finish(shifts, output.Written());
  return BatchEnd::InputRead;
}

BatchEnd WriteDocument(DocumentKind kind, std::FILE* in, std::FILE* out, const ReadOptions& options,
                       std::optional<bool> byteOrderMark, const PageSettings& settings) {
  const std::unique_ptr<ShiftDocument> document = NewDocument(kind, options, settings);
  return WriteShiftDocument(in, out, options, *document, byteOrderMark);
}

}  // namespace tpm::cli
