#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "calc/calculator_state.h"
#include "calc/shift_evaluation.h"
#include "records/csv_reader.h"
#include "records/read_options.h"
#include "records/shift.h"

namespace tpm::cli {

class OutputBuffer;

// A document written from the shifts of a source (shift_source.h), one shift
// at a time.
class ShiftDocument {
 public:
  virtual ~ShiftDocument() = default;
  virtual void Begin(std::string& /*out*/) {}
  // The input's form, told once it is known, before the first Add or End.
  virtual void TakeForm(const TextForm& /*form*/) {}
  // `state` holds the shift's values after its computation; a shift with a
  // shape error has an EvaluationError that tells it. `columns` is the table
  // the shifts came in.
  virtual void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& state,
                   const ShiftColumns& columns) = 0;
  // After the last shift (and the list by code, when there is one).
  virtual void End(std::string& /*out*/, const ShiftColumns& /*columns*/, long /*shifts*/) {}
  // Whether the document reads the outcomes; when none of a run's documents
  // does, the shifts are not computed.
  virtual bool ReadsOutcomes() const { return true; }
  // Whether the document lists the shifts once more, sorted by variant code,
  // after the first list (a class's key): BeginByCode, then AddByCode for
  // each shift in that order, then End. Only a source that can give its
  // shifts again (ShiftSource::InCodeOrder) has such a list.
  virtual bool ListsByCode() const { return false; }
  virtual void BeginByCode(std::string& /*out*/) {}
  virtual void AddByCode(std::string& /*out*/, const Shift& /*shift*/, const ShiftOutcome& /*outcome*/) {}
  // Whether a shift that gives an error may go into the document: not into
  // the sheets handed to students and their key.
  virtual bool TakesErrors() const { return true; }
  // Once the whole document is written: how many shifts and bytes it has.
  virtual void Finish(long /*shifts*/, std::size_t /*bytes*/) {}

  // The buffer the document's text goes out through while it is written;
  // nullptr when it is done.
  void WriteThrough(OutputBuffer* output) { output_ = output; }

  // Writes out the text appended so far once it fills a block, so that a
  // long text need not be held whole.
  void WritePending();

  // Appends `text` escaped as HtmlText does, a piece at a time with the text
  // so far written out in between, so that a long text costs little more
  // than itself.
  void AppendLongHtmlText(std::string& out, std::string_view text);

 private:
  OutputBuffer* output_ = nullptr;
};

// What the worksheet and the key print in place of the variant code of a
// shift whose entries were edited (Shift::entriesMatchCode false).
inline constexpr std::string_view kEditedCode = "upraveno";

// The documents tpm-calc writes from a table of shifts.
enum class DocumentKind {
  OutcomeCsv,  // one outcome record per shift (outcome_csv.h)
  Handout,     // the teacher's handout (handout.h)
  Worksheet,   // the exercise sheet (worksheet.h)
  AnswerKey,   // the compact answer key (answer_key.h)
  Moodle,      // a Moodle XML question bank (moodle_quiz.h)
  ShiftsCsv,   // the shifts themselves as CSV, as --generate writes them (outcome_csv.h)
};

// The language of the students' Moodle, which decides the decimal mark its
// numerical answers take: Czech a comma (a point too), English a point
// only (a comma it reads as a thousands separator).
enum class MoodleLanguage { Czech, English };

// What the pages of generated shifts show beyond the shifts.
struct PageSettings {
  std::string site;             // where the check page is published, for QR links; empty: a relative link
  std::string category;         // what the shifts are called together: "studenti, seed 7"
  bool studentPerPage = false;  // a worksheet page for each shift, its label the student's name
  MoodleLanguage moodleLanguage = MoodleLanguage::Czech;  // of a Moodle bank's students
  bool czechResults = false;    // the results CSV's header and outcomes in Czech (--language cs)
};

// A new document of that kind, for shifts read with `options`: the CSV
// takes its delimiter, the pages write numbers with its separator.
std::unique_ptr<ShiftDocument> NewDocument(DocumentKind kind, const ReadOptions& options,
                                           const PageSettings& settings = {});

}  // namespace tpm::cli
