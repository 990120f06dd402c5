/*
 * Renders a table of shifts as one HTML page by handing WriteShiftDocument an object with three
 * hooks: one opens the page and its table, one appends a row per shift, one closes what was
 * opened. The hooks keep no state and share only the output string, so the page is well formed
 * only if they run in that order. Titles, results and messages pass through HtmlText; the fixed
 * markup is appended as it stands.
 */
#include "answer_key.h"

#include <string>
#include <string_view>

#include "html_text.h"
#include "shift_title.h"

namespace tpm::cli {

namespace {

// Stops inside the open table, which End closes. The rule white-space: pre keeps the leading
// blanks of results such as " 122500", and break-inside: avoid keeps a row from being split
// between two printed pages.
constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" lang="cs" xml:lang="cs">
<head>
<meta charset="UTF-8"/>
<title>TPM – klíč správných odpovědí</title>
<style>
body { font-family: "FreeSans", "Liberation Sans", "DejaVu Sans", sans-serif; font-size: 9.5pt; color: #111; margin: 0; }
h1 { font-size: 12pt; margin: 0 0 2mm; color: #00605f; }
table { border-collapse: collapse; width: 100%; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th { background: #e3eeee; font-size: 8pt; font-weight: bold; text-align: left; vertical-align: bottom; padding: 0.6mm 1mm; line-height: 1.1; }
td { padding: 0.35mm 1mm; border-bottom: 0.2mm solid #c9d6d6; line-height: 1.2; }
td.result { font-family: "FreeMono", "DejaVu Sans Mono", monospace; white-space: pre; text-align: right; }
td.label { font-weight: bold; white-space: nowrap; }
td.message { font-style: italic; }
td.error { color: #b00020; }
tbody tr:nth-child(even) td { background: #f4f8f8; }
@page { size: A4 landscape; margin: 9mm 10mm; }
</style>
</head>
<body>
<h1>Klíč správných odpovědí</h1>
<table>
)";

// Leaves tbody open for the rows. An indicator without a unit gets no brackets.
void AppendColumnHeads(std::string& out) {
  out += "<thead><tr><th>Směna</th>";
  for (Indicator indicator : AllOf<Indicator>()) {
    const std::string_view unit = kIndicators[indicator].unit;
    out += "<th>" + HtmlText(kIndicators[indicator].Name()) + (unit.empty() ? "" : " [" + HtmlText(unit) + "]") +
           "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
}

class AnswerKey : public ShiftDocument {
 public:
  void Begin(std::string& out) override {
    out += kHead;
    AppendColumnHeads(out);
  }

  void Add(std::string& out, const Shift& shift, const RecordResult& result, const CalculatorState& /*state*/,
           const ShiftTable& /*table*/) override {
    out += "<tr><td class=\"label\">" + HtmlText(ShiftTitle(shift)) + "</td>";
    // A message takes the place of the eleven indicator cells, so its row still fills twelve
    // columns.
    constexpr std::string_view kAcross = " colspan=\"11\"";
    if (const auto* texts = std::get_if<IndicatorTexts>(&result)) {
      for (const std::string& text : *texts) out += "<td class=\"result\">" + HtmlText(text) + "</td>";
    } else if (std::holds_alternative<Refusal>(result)) {
      out += "<td class=\"message\"" + std::string(kAcross) + ">" + HtmlText(RefusalMessage) + "</td>";
    } else {
      out += "<td class=\"message error\"" + std::string(kAcross) + ">Chyba: " +
             HtmlText(std::get<EvaluationError>(result).text) + "</td>";
    }
    out += "</tr>\n";
  }

  void End(std::string& out, const ShiftTable& /*table*/, long shifts) override {
    // The single cell spans the label and the indicators: 1 + 11 = 12 columns.
    if (shifts == 0) out += "<tr><td colspan=\"12\">Vstup neobsahuje žádný záznam.</td></tr>\n";
    out += "</tbody>\n</table>\n</body>\n</html>\n";
  }
};

}  // namespace

BatchEnd RunAnswerKey(std::FILE* in, std::FILE* out, const ReadOptions& options) {
  AnswerKey key;
  return WriteShiftDocument(in, out, options, key);
}

}  // namespace tpm::cli
