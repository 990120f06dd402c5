/*
 * Builds a printable HTML exercise sheet by appending markup to an output string, one section per
 * shift. RunWorksheet hands a Worksheet to WriteShiftDocument, and the markup balances only if
 * Begin comes first, then Add for each shift, then End. The count of shifts on the open page is
 * the one state kept between these calls; it decides when a page's div opens and closes.
 */
#include "worksheet.h"

#include <string>
#include <string_view>

#include "html_text.h"
#include "shift_title.h"

namespace tpm::cli {

namespace {

// Leaves body open for End to close. The last-child rule cancels the page break after the final
// page, and td.entry keeps the spaces of an entry text as they stand.
constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" lang="cs" xml:lang="cs">
<head>
<meta charset="UTF-8"/>
<title>TPM – pracovní list</title>
<style>
body { font-family: "FreeSans", "Liberation Sans", "DejaVu Sans", sans-serif; font-size: 10pt; color: #111; margin: 0; }
div.page { break-after: page; page-break-after: always; }
div.page:last-child { break-after: auto; page-break-after: auto; }
p.student { margin: 0 0 3mm; font-size: 10pt; }
p.student span { display: inline-block; border-bottom: 0.3mm solid #111; width: 70mm; margin-right: 8mm; }
p.student span.date { width: 35mm; }
section.shift { break-inside: avoid; page-break-inside: avoid; margin-bottom: 5mm; }
h1 { font-size: 13pt; margin: 0 0 1.5mm; color: #00605f; }
.columns { display: flex; gap: 4mm; align-items: flex-start; }
.columns > table:first-child { flex: 1.15; }
.columns > table:last-child { flex: 1; }
table { border-collapse: collapse; }
td, th { padding: 0.5mm 1.2mm; border-bottom: 0.2mm solid #c9d6d6; text-align: left; vertical-align: middle; line-height: 1.15; }
th { background: #e3eeee; font-weight: bold; }
td.entry { font-family: "FreeMono", "DejaVu Sans Mono", monospace; white-space: pre; text-align: right; }
td.symbol, td.unit { white-space: nowrap; }
td.box { width: 26mm; height: 6.2mm; border: 0.3mm solid #555; }
p.refusal { margin: 1.5mm 0 0; }
p.error { border: 0.4mm solid #b00020; padding: 2mm 3mm; }
@page { size: A4; margin: 10mm; }
</style>
</head>
<body>
)";

constexpr std::string_view kStudentLine =
    "<p class=\"student\">Jméno a příjmení: <span></span> Datum: <span class=\"date\"></span></p>";

// Entries are indexed by the field's enum value, so shift.entries must follow the order of
// InputField. The entry text itself is shown, not a number parsed from it.
void AppendInputs(std::string& out, const Shift& shift) {
  out += "<table><tr><th>Zadaná veličina</th><th>Symbol</th><th>Hodnota</th><th>Jednotka</th></tr>";
  for (InputField field : AllOf<InputField>()) {
    out += "<tr><td>" + HtmlText(kInputs[field].Name()) + "</td><td class=\"symbol\">" +
           HtmlText(kInputs[field].symbol) + "</td><td class=\"entry\">" +
           HtmlText(shift.entries[static_cast<std::size_t>(field)]) + "</td><td class=\"unit\">" +
           HtmlText(kInputs[field].Unit()) + "</td></tr>";
  }
  out += "</table>";
}

void AppendAnswerBoxes(std::string& out) {
  out += "<table><tr><th>Ukazatel</th><th>Výsledek</th><th>Jednotka</th></tr>";
  for (Indicator indicator : AllOf<Indicator>()) {
    out += "<tr><td>" + HtmlText(kIndicators[indicator].Name()) + "</td><td class=\"box\"></td><td class=\"unit\">" +
           HtmlText(kIndicators[indicator].unit) + "</td></tr>";
  }
  out += "</table>";
}

class Worksheet : public ShiftDocument {
 public:
  void Begin(std::string& out) override { out += kHead; }

  void Add(std::string& out, const Shift& shift, const RecordResult& result, const CalculatorState& /*state*/,
           const ShiftTable& /*table*/) override {
    // The page opens only once a shift needs it, so an even number of shifts leaves no empty page
    // behind.
    if (onPage_ == 0) out += "<div class=\"page\">" + std::string(kStudentLine);
    out += "<section class=\"shift\"><h1>" + HtmlText(ShiftTitle(shift)) + "</h1>";
    // A shapeError must come with a result that holds an EvaluationError, or std::get throws. Such
    // a record still takes one of the page's places.
    if (shift.shapeError) {
      out += "<p class=\"error\">Záznam nelze použít: " + HtmlText(std::get<EvaluationError>(result).text) + "</p>";
    } else {
      out += "<div class=\"columns\">";
      AppendInputs(out, shift);
      AppendAnswerBoxes(out);
      // Printed for every usable shift, whatever its result, so the sheet does not give away which
      // shifts are refused.
      out += "</div><p class=\"refusal\">☐ Pro zadané hodnoty nelze ukazatele spočítat, protože: "
             "……………………………………………………</p>";
    }
    out += "</section>\n";
    // With three shifts, the second brings the count to 2 and closes the page; the third opens
    // another, which End closes.
    if (++onPage_ == kShiftsPerPage) ClosePage(out);
  }

  void End(std::string& out, const ShiftTable& /*table*/, long shifts) override {
    // A full page is already closed and its count is back at 0; closing again would write a stray
    // end tag.
    if (onPage_ > 0) ClosePage(out);
    if (shifts == 0) out += "<p>Vstup neobsahuje žádný záznam.</p>\n";
    out += "</body>\n</html>\n";
  }

 private:
  static constexpr int kShiftsPerPage = 2;

  void ClosePage(std::string& out) {
    out += "</div>\n";
    onPage_ = 0;
  }

  int onPage_ = 0;
};

}  // namespace

BatchEnd RunWorksheet(std::FILE* in, std::FILE* out, const ReadOptions& options) {
  // A new object for each run starts the page count at 0.
  Worksheet worksheet;
  return WriteShiftDocument(in, out, options, worksheet);
}

}  // namespace tpm::cli
