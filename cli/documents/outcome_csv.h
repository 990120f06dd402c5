#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/shift_evaluation.h"
#include "documents/shift_document.h"

namespace tpm::cli {

// The language of the results' header and outcome names: English, the
// names in code, for scripts (the default); or Czech, for a teacher's
// spreadsheet.
enum class ResultsLanguage { English, Czech };

// The name of the outcome column in the output's header.
inline constexpr std::string_view kOutcomeColumn = "outcome";
inline constexpr std::string_view kCzechOutcomeColumn = "Výsledek";
// The outcomes' names in Czech, beside kOutcomeNames.
inline constexpr auto kCzechOutcomeNames = MakeEnumTable<OutcomeKind, std::string_view>({
    {OutcomeKind::Ok, "spočteno"},
    {OutcomeKind::Refused, "odmítnuto"},
    {OutcomeKind::Error, "chyba"},
});

// The output fields for the outcome of one record:
//   "ok" and the eleven indicator texts, as the calculator window shows them;
//   "refused" and the refusal message;
//   "error" and the text of the error box (a text that is no number, an
//   overflow) or what is wrong with the record.
// In Czech the outcome is named from kCzechOutcomeNames.
std::vector<std::string> OutcomeFields(const ShiftOutcome& outcome,
                                       ResultsLanguage language = ResultsLanguage::English);

// A text field as a spreadsheet opening the CSV takes it for text, not for a
// formula to run: one that starts with "=", "+", "-", "@", a tab or a carriage
// return gets a leading apostrophe.
//   "=HYPERLINK(\"x\")" -> "'=HYPERLINK(\"x\")";  "Směna 1" -> "Směna 1"
std::string SpreadsheetSafeText(std::string_view text);

// The eleven output column names after kOutcomeColumn: the indicators' names
// in code, or in Czech their captions as the window shows them.
std::vector<std::string_view> IndicatorColumnNames(ResultsLanguage language = ResultsLanguage::English);

// One outcome record per shift, fields separated by `delimiter`, in order.
// Labels and messages are written as SpreadsheetSafeText; indicator texts as
// they are.
// Records before the one that settles whether there are labels
// (ShiftTable::HasLabels) are held back until it comes, then written with an
// empty label when there are labels.
// The output mirrors the input: each record starts with the shift's label
// when the input had labels, then its variant code when the header had a
// code column (ShiftTable::HasCodes); a header leads when the input had one:
// the label column's and the code column's names as the input gave them,
// kOutcomeColumn and the eleven IndicatorColumnNames; a byte order mark and
// CR LF line ends when the input had them, for spreadsheets that look for them.
// With ResultsLanguage::Czech the header says kCzechOutcomeColumn and the
// indicators' captions, and the outcomes are named in Czech.
std::unique_ptr<ShiftDocument> NewOutcomeCsv(char delimiter, ResultsLanguage language = ResultsLanguage::English);

// The shifts themselves as CSV, fields separated by `delimiter`, as
// --generate writes them and tpm-calc reads them back: a header of the label
// column's and the code column's names (when the shifts have codes) and the
// twelve input symbols, then a record of each shift's label, code and entry
// texts; a byte order mark and CR LF line ends as for the results. Reads no
// outcomes.
std::unique_ptr<ShiftDocument> NewShiftsCsv(char delimiter);

}  // namespace tpm::cli
