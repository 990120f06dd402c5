#include "documents/answer_key.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
th { background: $head; font-size: 8pt; font-weight: bold; text-align: left; vertical-align: bottom; padding: 0.6mm 1mm; line-height: 1.1; overflow-wrap: anywhere; hyphens: auto; }
td { padding: 0.35mm 1mm; border-bottom: 0.2mm solid $rule; line-height: 1.2; }
td.result { font-family: $mono; white-space: pre-wrap; overflow-wrap: anywhere; text-align: right; }
td.label { font-weight: bold; overflow-wrap: anywhere; }
td.message { font-style: italic; overflow-wrap: anywhere; }
td.message span.reason { font-style: normal; }
td.error { color: $error; }
th.code { width: 9%; }
td.code { font-family: $mono; white-space: nowrap; }
h2 { font-size: 11pt; margin: 4mm 0 2mm; color: $accent; break-before: page; page-break-before: always; }
tbody tr:nth-child(even) td { background: $stripe; }
@page { size: A4 landscape; margin: 9mm 10mm; }
)";

// What follows the head: the page's heading and the start of its table.
constexpr std::string_view kTop = R"(<h1>Klíč správných odpovědí</h1>
<table>
)";


// The label column's head: its name as the input gives it ("Jméno" for a
// class), or "Směna".
std::string LabelHead(const ShiftColumns& table) {
  const std::string& name = table.LabelColumnName();
  return table.HasLabels() && !name.empty() && name != "Label" ? name : std::string("Směna");
}

// The heads of the columns: the label's, the code's, then each indicator with
// its unit in brackets unless its name ends with the unit already ("… v Kč").
void AppendColumnHeads(std::string& out, bool codes, std::string_view label) {
  out += "<thead><tr><th>" + HtmlText(label) + "</th>";
  if (codes) out += "<th class=\"code\">Kód varianty</th>";
  for (Indicator indicator : AllOf<Indicator>()) {
    const std::string_view name = kIndicators[indicator].Name();
    const std::string_view unit = kIndicators[indicator].unit;
    const bool unitShown = unit.empty() || name.ends_with(" " + std::string(unit));
    out += "<th>" + HtmlText(name) + (unitShown ? "" : " [" + HtmlText(unit) + "]") + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
}

// The key's row of one shift, its code in a column of its own when `codes`.
// Without codes, the row starts after its label, which the caller writes.
std::string Row(const Shift& shift, const ShiftOutcome& outcome, bool codes) {
  std::string out = codes ? "<tr><td class=\"label\">" + HtmlText(ShiftTitle(shift)) + "</td>" : std::string("</td>");
  // An edited shift's code would rebuild another shift: it is not printed.
  const bool edited = shift.entriesMatchCode == false;
  if (codes) out += "<td class=\"code\">" + HtmlText(edited ? std::string(kEditedCode) : shift.code) + "</td>";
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
  return out + "</tr>\n";
}

// Shifts with variant codes have a code column; a class's are listed in
// their order, by name, and again by code, so that a code looked up finds
// its row. Neither list is held: each row is written as its shift comes.
class AnswerKey : public ShiftDocument {
 public:
  explicit AnswerKey(bool byCode) : byCodeToo_(byCode) {}
  bool TakesErrors() const override { return false; }
  bool ListsByCode() const override { return byCodeToo_ && codes_; }
  void Begin(std::string& out) override { AppendPageHead(out, kTitle, kStyle); }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& /*state*/,
           const ShiftColumns& table) override {
    if (!std::exchange(started_, true)) Start(out, table);
    if (codes_) {
      out += Row(shift, outcome, true);
      return;
    }
    out += "<tr><td class=\"label\">";
    AppendLongHtmlText(out, ShiftTitle(shift));  // a label may be long: written out a piece at a time
    out += Row(shift, outcome, false);
  }

  void BeginByCode(std::string& out) override {
    out += "</tbody>\n</table>\n<h2>Podle kódu varianty</h2>\n<table>\n";
    AppendColumnHeads(out, true, label_);
  }

  void AddByCode(std::string& out, const Shift& shift, const ShiftOutcome& outcome) override {
    out += Row(shift, outcome, true);
  }

  void End(std::string& out, const ShiftColumns& table, long shifts) override {
    if (!std::exchange(started_, true)) Start(out, table);
    const std::string across = codes_ ? "13" : "12";
    if (shifts == 0) out += "<tr><td colspan=\"" + across + "\">" + std::string(kNoShifts) + "</td></tr>\n";
    out += "</tbody>\n</table>\n";
    out += kPageTail;
  }

 private:
  void Start(std::string& out, const ShiftColumns& table) {
    codes_ = table.HasCodes();
    label_ = LabelHead(table);
    out += kTop;
    AppendColumnHeads(out, codes_, label_);
  }

  bool byCodeToo_;
  bool started_ = false;
  bool codes_ = false;
  std::string label_;
};

}  // namespace

std::unique_ptr<ShiftDocument> NewAnswerKey(bool byCodeToo) { return std::make_unique<AnswerKey>(byCodeToo); }

}  // namespace tpm::cli
