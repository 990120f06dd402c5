/*
 * Takes shifts one at a time from a source, evaluates each as it comes and hands the same outcome
 * to every document, so several outputs share one reading of the input. Each document is driven in
 * a fixed order: Begin, TakeForm, one Add per shift, an optional second pass in code order, End
 * and, if all went well, Finish. Documents append to their own buffer's text, which is handed on
 * after each shift. One calculator state is carried from shift to shift within a pass.
 */
#include "pipeline/shift_pipeline.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "records/output_buffer.h"
#include "records/repeated_text.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

void Tell(const std::optional<std::string>& text) {
  if (text) std::fprintf(stderr, "tpm-calc: %s\n", text->c_str());
}

// The form the output takes: the input's, with the mark as asked.
TextForm OutputForm(TextForm form, std::optional<bool> byteOrderMark) {
  form.byteOrderMark = byteOrderMark.value_or(form.byteOrderMark);
  return form;
}

// Why a shift that gives an error stops a worksheet or key: its line (or its
// label, for a made shift), the input that failed (its symbol and caption) as
// the computation names it, and the error as the output would show it.
std::string RefusedError(const Shift& shift, const EvaluationError& error) {
  // Stays empty when the error names no input, so {2} in the messages below leaves no gap; when
  // filled, it brings its own leading comma, and in Czech a closing one too.
  std::string field;
  if (error.field) {
    field = Say({", field {1} ({2})", ", pole {1} ({2}),"}, {kInputs[*error.field].symbol, kInputs[*error.field].caption});
  }
  if (shift.line == 0) {
    return Say({"the shift \"{1}\"{2} gives an error, and no worksheet or key takes one: {3}",
                "směna \"{1}\"{2} končí chybou a pracovní list ani klíč chybné záznamy nepřijímají: {3}"},
               {ValidUtf8Text(shift.label), field, ValidUtf8Text(error.text)});
  }
  return Say({"the record on line {1}{2} gives an error, and no worksheet or key takes one: {3}",
              "záznam na řádku {1}{2} končí chybou a pracovní list ani klíč chybné záznamy nepřijímají: {3}"},
             {std::to_string(shift.line), field, ValidUtf8Text(error.text)});
}

// One document on its way out.
struct Written {
  ShiftDocument* document;
  // Held by pointer, so the address given to WriteThrough stays the same even if this struct is
  // moved.
  std::unique_ptr<OutputBuffer> output;
  bool terminal;
};

// Hands the text appended so far on: at once to a terminal, else a block at a time.
void HandOn(Written& written) {
  if (written.terminal) {
    written.output->Flush();
  } else {
    written.output->Drain();
  }
}

// The list by code of the documents that have one.
void WriteByCode(ShiftSource& source, std::vector<Written>& documents, char32_t separator) {
  std::vector<Written*> listing;
  for (Written& written : documents) {
    if (written.document->ListsByCode()) listing.push_back(&written);
  }
  if (listing.empty()) return;
  const std::unique_ptr<ShiftSource> again = source.InCodeOrder();
  // A source without a code order gives null; the list is then left out and the run goes on
  // without an error.
  if (!again) return;
  for (Written* written : listing) {
    written->document->WriteThrough(written->output.get());
    written->document->BeginByCode(written->output->Text());
  }
  // The second pass evaluates again from a fresh state, as the first did, so it does not depend on
  // where the first pass ended.
  CalculatorState state;
  for (Shift shift; again->Next(shift);) {
    const ShiftOutcome outcome = EvaluateShift(state, shift, separator);
    for (Written* written : listing) {
      written->document->AddByCode(written->output->Text(), shift, outcome);
      HandOn(*written);
    }
  }
  for (Written* written : listing) written->document->WriteThrough(nullptr);
}

}  // namespace

ShiftOutcome EvaluateShift(CalculatorState& state, const Shift& shift, char32_t separator) {
  // Returned before the calculator is called, so a misshapen record leaves the state as the
  // previous shift left it.
  if (shift.shapeError) return EvaluationError{*shift.shapeError, std::nullopt};
  ShiftOutcome outcome = EvaluateEntries(state, EntriesOf(shift), separator);
  if (auto* error = std::get_if<EvaluationError>(&outcome)) error->text = RepeatableMessage(error->text);
  return outcome;
}

PipelineEnd WriteDocuments(ShiftSource& source, std::span<const DocumentOutput> outputs, char32_t separator,
                           std::optional<bool> byteOrderMark) {
  std::vector<Written> documents;
  bool computed = false;
  // One document that refuses errors is enough to stop the run for all of them, while one that
  // reads outcomes is enough to have them computed.
  bool takesErrors = true;
  for (const DocumentOutput& output : outputs) {
    documents.push_back({output.document, std::make_unique<OutputBuffer>(output.out), ::isatty(::fileno(output.out)) == 1});
    computed = computed || output.document->ReadsOutcomes();
    takesErrors = takesErrors && output.document->TakesErrors();
  }
  for (Written& written : documents) {
    written.document->WriteThrough(written.output.get());
    written.document->Begin(written.output->Text());
  }
  const auto tellForm = [&] {
    for (Written& written : documents) written.document->TakeForm(OutputForm(source.Form(), byteOrderMark));
  };
  CalculatorState state;
  const ShiftOutcome notComputed;
  long shifts = 0;
  std::optional<std::string> problem;
  for (Shift shift; source.Next(shift);) {
    // The form is asked for only once Next has returned, since a byte order mark or line end is
    // known only after reading; it must still reach the documents before their first Add.
    if (shifts++ == 0) tellForm();
    const ShiftOutcome outcome = computed ? EvaluateShift(state, shift, separator) : notComputed;
    if (const auto* error = std::get_if<EvaluationError>(&outcome); error && !takesErrors) {
      problem = RefusedError(shift, *error);
      // The failing shift reaches no document, though earlier shifts may already have been written
      // out.
      break;
    }
    for (Written& written : documents) {
      written.document->Add(written.output->Text(), shift, outcome, state, source.Columns());
      HandOn(written);
    }
  }
  for (Written& written : documents) written.document->WriteThrough(nullptr);
  if (!problem) problem = source.Problem();
  // Called on both paths, and told whether the run stopped on a problem; after one, neither End
  // nor Finish of the documents is called.
  source.Finish(problem.has_value());
  if (problem) {
    Tell(problem);
    return {BatchEnd::TableUnreadable};
  }
  // With no shifts the loop never told the form, and End still needs it.
  if (shifts == 0) tellForm();
  if (shifts > 0) WriteByCode(source, documents, separator);
  for (Written& written : documents) written.document->End(written.output->Text(), source.Columns(), shifts);
  PipelineEnd end;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    // Every buffer is flushed even after one fails, but the first failure is kept: if the second
    // and third of three documents fail, the index reported is 1.
    if (!documents[i].output->Flush() && end.end == BatchEnd::InputRead) end = {BatchEnd::WriteFailed, i, documents[i].output->Error()};
  }
  // Checked after the flush, so what was read is still written; a read failure outranks a write
  // failure.
  if (source.ReadFailed()) return {BatchEnd::ReadFailed};
  if (end.end != BatchEnd::InputRead) return end;
  for (Written& written : documents) written.document->Finish(shifts, written.output->Written());
  return end;
}

BatchEnd WriteShiftDocument(std::FILE* in, std::FILE* out, const ReadOptions& options, ShiftDocument& document,
                            std::optional<bool> byteOrderMark) {
  const std::unique_ptr<ShiftSource> source = ReadShifts(in, options);
  const DocumentOutput output{&document, out};
  const PipelineEnd end = WriteDocuments(*source, {&output, 1}, options.separator, byteOrderMark);
  // The returned value cannot carry the cause of a failed write, so the caller finds it in errno.
  if (end.end == BatchEnd::WriteFailed) errno = end.error;
  return end.end;
}

BatchEnd WriteDocument(DocumentKind kind, std::FILE* in, std::FILE* out, const ReadOptions& options,
                       std::optional<bool> byteOrderMark, const PageSettings& settings) {
  const std::unique_ptr<ShiftDocument> document = NewDocument(kind, options, settings);
  return WriteShiftDocument(in, out, options, *document, byteOrderMark);
}

}  // namespace tpm::cli
