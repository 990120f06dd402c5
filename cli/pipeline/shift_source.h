#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "records/column_names.h"
#include "records/csv_reader.h"
#include "records/read_options.h"
#include "records/shift.h"
#include "variants/variant_code.h"

namespace tpm::cli {

// Where the shifts of a run come from: the records of a CSV file, or shifts
// made by the generator. A source hands the pipeline one Shift value at a
// time; what it tells of itself on the way (notes on standard error) it
// tells itself.
class ShiftSource {
 public:
  virtual ~ShiftSource() = default;

  // The next shift into `shift`; false at the end, or when the source cannot
  // go on (Problem says why).
  virtual bool Next(Shift& shift) = 0;

  // The table the shifts came in, as the documents that mirror it see it.
  virtual const ShiftColumns& Columns() const = 0;

  // The form of the source's text (a byte order mark, CR LF line ends), which
  // the CSV output mirrors; known once the first shift has come or the source
  // has ended.
  virtual TextForm Form() const = 0;

  // Why the source stopped before its end (a header that cannot be read),
  // once Next has returned false; none when it ended.
  virtual std::optional<std::string> Problem() const { return std::nullopt; }

  // Tells what the source keeps for its end (hints, skipped rows); when the
  // run `stopped` early, only what explains the stop.
  virtual void Finish(bool /*stopped*/) {}

  // Whether reading the input failed.
  virtual bool ReadFailed() const { return false; }

  // The same shifts once more, sorted by their variant codes, for a
  // document that lists them so too (a class's key); nullptr when the source
  // cannot give its shifts again.
  virtual std::unique_ptr<ShiftSource> InCodeOrder() const { return nullptr; }
};

// The records of CSV text in UTF-8 from `in`, read with `options` as shifts
// (ShiftTable): a record with broken quoting is a shift with a shape error
// that names its line. Tells on standard error which delimiter the records
// seem to use when it is not the one given (DelimiterHint), what spoils the
// entries' numbers (EntryHint), which columns a header left out or where it
// was repeated, how many empty rows it skipped. A shift whose code rebuilds
// a generated shift carries that shift's kind of machine, and whether its
// entries are that shift's (Shift::entriesMatchCode).
std::unique_ptr<ShiftSource> ReadShifts(std::FILE* in, const ReadOptions& options);

// What made shifts are: their label column's name, how many there are, and
// each one's label and variant by its number (1 to count), in any order.
struct ShiftMaking {
  std::string labelColumn;                   // kMadeLabelColumn; "Jméno" for a class
  long count = 0;
  std::function<std::string(long)> label;    // "Směna 3"; a student's name
  std::function<Variant(long)> variant;      // whose version this build knows (DrawShift)
  TextForm form;                             // the form the results take: a class list's line ends
};

// The names of the code column and the generated shifts' label column, as
// the results CSV and --generate head them: the first of the names that a
// file read back is matched by.
inline constexpr std::string_view kMadeCodeColumn = kCodeColumnNames[0];
inline constexpr std::string_view kMadeLabelColumn = kLabelColumnNames[0];

// Shifts made by the generator, in order of their numbers: each with its
// label, its variant's code, kind of machine and entry texts written with
// `separator`. Their table has a header with a label and a code column. They
// can be given again in the order of their codes.
std::unique_ptr<ShiftSource> MakeShifts(std::shared_ptr<const ShiftMaking> making, char32_t separator);

}  // namespace tpm::cli
