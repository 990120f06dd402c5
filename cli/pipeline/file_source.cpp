// The records of a CSV file as a source of shifts.

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "calc/exceptions.h"
#include "calc/extended.h"
#include "calc/str_to_float.h"
#include "pipeline/shift_source.h"
#include "records/delimiter_hint.h"
#include "records/entry_hint.h"
#include "variants/shift_generator.h"
#include "records/shift_table.h"
#include "variants/variant_code.h"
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

// The value an entry text stores, as the calculator converts it; none for a
// text that is no number or lies beyond the double range.
std::optional<double> StoredValue(std::string_view text, char32_t separator) {
  try {
    return NarrowToDouble(StrToFloat(text, separator));
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// Whether each entry stores the same value as the drawn shift's.
bool SameEntries(const Shift& shift, const DrawnShift& drawn, char32_t separator) {
  for (InputField field : AllOf<InputField>()) {
    const std::optional<double> value = StoredValue(shift.entries[static_cast<std::size_t>(field)], separator);
    if (!value || *value != StoredValue(drawn.entries[field], separator)) return false;
  }
  return true;
}

class FileSource : public ShiftSource {
 public:
  FileSource(std::FILE* in, const ReadOptions& options)
      : options_(options),
        reader_(in, options.delimiter, kKeptFields),
        table_(options.header),
        hint_(options.delimiter),
        entryHint_(options.separator) {}

  bool Next(Shift& shift) override {
    for (CsvRecord record; !problem_ && reader_.Next(record);) {
      Tell(hint_.See(record));
      TableRecord taken = Taken(record);
      if (auto* failure = std::get_if<TableProblem>(&taken)) {
        problem_ = std::move(failure->text);
        return false;
      }
      if (const auto* header = std::get_if<HeaderRecord>(&taken); header && !header->note.empty()) Tell(header->note);
      if (auto* read = std::get_if<Shift>(&taken)) {
        for (const std::string& text : entryHint_.See(*read)) Tell(text);
        shift = std::move(*read);
        KnowCode(shift);
        return true;
      }
    }
    return false;
  }

  const ShiftColumns& Columns() const override { return table_; }
  TextForm Form() const override { return reader_.Form(); }
  std::optional<std::string> Problem() const override { return problem_; }
  bool ReadFailed() const override { return reader_.ReadFailed(); }

  void Finish(bool stopped) override {
    Tell(hint_.Finish());
    if (stopped) return;
    for (const std::string& text : entryHint_.Finish()) Tell(text);
    if (const long empty = table_.EmptyRecords() + reader_.BlankLines(); empty > 0) {
      Tell(Count(empty, {"empty row skipped", "empty rows skipped", "prázdný řádek přeskočen",
                         "prázdné řádky přeskočeny", "prázdných řádků přeskočeno"}));
    }
  }

 private:
  TableRecord Taken(const CsvRecord& record) {
    if (record.malformed) return table_.Unreadable(record.line, QuotingErrorText(record.line, *record.malformed));
    return table_.Take(record.fields, record.fieldCount, record.line, record.droppedText);
  }

  // A code that rebuilds a shift gives its kind of machine, and tells
  // whether the record's entries are still that shift's.
  void KnowCode(Shift& shift) const {
    if (shift.code.empty() || shift.shapeError) return;
    const std::optional<Variant> variant = ParseCode(shift.code);
    const std::optional<DrawnShift> drawn = variant ? DrawShift(*variant, options_.separator) : std::nullopt;
    if (!drawn) return;
    shift.kind = drawn->kind;
    shift.entriesMatchCode = SameEntries(shift, *drawn, options_.separator);
    // Its code would lead the check page to another shift: the pages say
    // "upraveno" in its place (kEditedCode).
    if (!*shift.entriesMatchCode) {
      Tell(Say({"the record on line {1} has the variant code {2}, but its entries differ from that code's shift; "
                "worksheets and keys say \"upraveno\" in place of the code",
                "záznam na řádku {1} má kód varianty {2}, ale jeho hodnoty se od směny toho kódu liší; pracovní listy "
                "a klíče místo kódu uvádějí \"upraveno\""},
               {std::to_string(shift.line), CodeText(*variant)}));
    }
  }

  ReadOptions options_;
  CsvReader reader_;
  ShiftTable table_;
  DelimiterHint hint_;
  EntryHint entryHint_;
  std::optional<std::string> problem_;
};

}  // namespace

std::unique_ptr<ShiftSource> ReadShifts(std::FILE* in, const ReadOptions& options) {
  return std::make_unique<FileSource>(in, options);
}

}  // namespace tpm::cli
