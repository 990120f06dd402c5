#include "documents/answer_key.h"

#include <string>
#include <string_view>

#include "documents/html_page.h"
#include "documents/refusal_text.h"
#include "documents/shift_title.h"

namespace tpm::cli {

namespace {

constexpr std::string_view kTitle = "TPM – klíč správných odpovědí";

constexpr std::string_view kStyle = R"(body { font-family: $sans; font-size: 9.5pt; color: $ink; margin: 0; }
h1 { font-size: 12pt; margin: 0 0 2mm; color: $accent; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; }
th:first-child { width: 16%; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th { background: $head; font-size: 8pt; font-weight: bold; text-align: left; vertical-align: bottom; padding: 0.6mm 1mm; line-height: 1.1; }
td { padding: 0.35mm 1mm; border-bottom: 0.2mm solid $rule; line-height: 1.2; }
td.result { font-family: $mono; white-space: pre-wrap; overflow-wrap: anywhere; text-align: right; }
td.label { font-weight: bold; overflow-wrap: anywhere; }
td.message { font-style: italic; overflow-wrap: anywhere; }
td.message span.reason { font-style: normal; }
td.error { color: $error; }
tbody tr:nth-child(even) td { background: #f4f8f8; }
@page { size: A4 landscape; margin: 9mm 10mm; }
)";

// What follows the head: the page's heading and the start of its table.
constexpr std::string_view kTop = R"(<h1>Klíč správných odpovědí</h1>
<table>
)";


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
  bool TakesErrors() const override { return false; }
  void Begin(std::string& out) override {
    AppendPageHead(out, kTitle, kStyle);
    out += kTop;
    AppendColumnHeads(out);
  }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& /*state*/,
           const ShiftTable& /*table*/) override {
    out += "<tr><td class=\"label\">";
    AppendLongHtmlText(out, ShiftTitle(shift));
    out += "</td>";
    constexpr std::string_view kAcross = " colspan=\"11\"";
    if (const auto* texts = std::get_if<IndicatorTexts>(&outcome)) {
      for (const std::string& text : *texts) out += "<td class=\"result\">" + HtmlText(text) + "</td>";
    } else if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
      // The window's message, then the answer to the worksheet's question.
      out += "<td class=\"message\"" + std::string(kAcross) + ">" + HtmlText(WindowRefusal()) +
             "<br/><span class=\"reason\">" + HtmlText(RefusalAnswer(refusal->failedTest)) + "</span></td>";
    } else {
      out += "<td class=\"message error\"" + std::string(kAcross) + ">Chyba: " +
             HtmlText(std::get<EvaluationError>(outcome).text) + "</td>";
    }
    out += "</tr>\n";
  }

  void End(std::string& out, const ShiftTable& /*table*/, long shifts) override {
    if (shifts == 0) out += "<tr><td colspan=\"12\">" + std::string(kNoShifts) + "</td></tr>\n";
    out += "</tbody>\n</table>\n";
    out += kPageTail;
  }
};

}  // namespace

std::unique_ptr<ShiftDocument> NewAnswerKey() { return std::make_unique<AnswerKey>(); }

}  // namespace tpm::cli
