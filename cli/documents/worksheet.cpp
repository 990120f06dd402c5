#include "documents/worksheet.h"

#include <string>
#include <string_view>

#if TPM_QR_CODES
#include <qrcodegen.hpp>
#endif

#include "documents/html_page.h"
#include "documents/refusal_text.h"
#include "documents/shift_title.h"
#include "records/variant_code.h"

namespace tpm::cli {

namespace {

constexpr std::string_view kTitle = "TPM – pracovní list";

constexpr std::string_view kStyle = R"(body { font-family: $sans; font-size: 10pt; color: $ink; margin: 0; }
div.page { break-after: page; page-break-after: always; }
div.page:last-child { break-after: auto; page-break-after: auto; }
p.student { margin: 0 0 3mm; font-size: 10pt; }
p.student span { display: inline-block; border-bottom: 0.3mm solid $ink; width: 70mm; margin-right: 8mm; }
p.student span.date { width: 35mm; }
p.student span.name { width: auto; min-width: 70mm; padding-right: 2mm; font-weight: bold; }
section.shift { break-inside: avoid; page-break-inside: avoid; margin-bottom: 4mm; }
h1 { font-size: 13pt; margin: 0 0 1.5mm; color: $accent; }
.columns { display: flex; gap: 4mm; align-items: flex-start; }
.columns > table:first-child { flex: 1.15; }
.columns > table:last-child { flex: 1; }
table { border-collapse: collapse; }
td, th { padding: 0.5mm 1.2mm; border-bottom: 0.2mm solid $rule; text-align: left; vertical-align: middle; line-height: 1.15; }
th { background: $head; font-weight: bold; }
td.entry { font-family: $mono; white-space: pre; text-align: right; }
td.symbol, td.unit { white-space: nowrap; }
td.box { width: 26mm; height: 6.2mm; border: 0.3mm solid $box; }
p.refusal { margin: 1.5mm 0 0; }
p.error { border: 0.4mm solid $error; padding: 2mm 3mm; }
div.head { display: flex; gap: 3mm; align-items: flex-start; justify-content: space-between; margin-bottom: 0.5mm; }
div.head h1 { margin: 0; }
div.head svg { width: 12mm; height: 12mm; flex: none; }
div.student div.head svg { width: 30mm; height: 30mm; }
p.variant { margin: 0.3mm 0 0; font-size: 7.5pt; }
h1 span.variant { font-size: 10pt; font-weight: normal; color: $ink; }
span.code { font-family: $mono; font-weight: bold; }
span.link { font-family: $mono; overflow-wrap: anywhere; }
@page { size: A4; margin: 10mm; }
)";


constexpr std::string_view kStudentLine =
    "<p class=\"student\">Jméno a příjmení: <span></span> Datum: <span class=\"date\"></span></p>";

// The QR code of `text` as inline SVG, a module to a unit, with a quiet zone;
// empty where the program is built without a QR library.
std::string QrSvg(const std::string& text) {
#if !TPM_QR_CODES
  (void)text;
  return {};
#else
  const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::LOW);
  constexpr int kQuiet = 2;  // the page's white margin makes up the rest of the quiet zone
  const int size = qr.getSize() + 2 * kQuiet;
  std::string path;
  for (int y = 0; y < qr.getSize(); ++y) {
    for (int x = 0; x < qr.getSize(); ++x) {
      if (qr.getModule(x, y)) path += "M" + std::to_string(x + kQuiet) + "," + std::to_string(y + kQuiet) + "h1v1h-1z";
    }
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(size) + " " +
         std::to_string(size) + "\" role=\"img\" aria-label=\"QR kód odkazu na kontrolu\"><rect width=\"100%\" "
         "height=\"100%\" fill=\"#fff\"/><path d=\"" + path + "\" fill=\"#000\" shape-rendering=\"crispEdges\"/></svg>";
#endif
}

// The head of a shift with a variant code: its title, the code, the kind of
// machine and the check link, beside the link's QR code.
void AppendVariantHead(std::string& out, const std::string& title, const Shift& shift, const PageSettings& settings) {
  const std::optional<Variant> variant = ParseCode(shift.code);
  out += "<div class=\"head\"><div><h1>" + HtmlText(title) + " <span class=\"variant\">· kód zadání <span class=\"code\">" +
         HtmlText(shift.code) + "</span>";
  if (shift.kind != nullptr) out += " · stroj: " + HtmlText(shift.kind->name);
  out += "</span></h1>";
  // A text in the code column that is no code gets no link: it would check nothing.
  if (!variant) {
    out += "</div></div>";
    return;
  }
  const std::string link = CheckLink(settings.site, CodeText(*variant));
  out += "<p class=\"variant\">Kontrola výsledků: <span class=\"link\">" + HtmlText(link) + "</span></p></div>" +
         QrSvg(link) + "</div>";
}

void AppendInputs(std::string& out, const Shift& shift, ShiftDocument& document) {
  out += "<table><tr><th>Zadaná veličina</th><th>Symbol</th><th>Hodnota</th><th>Jednotka</th></tr>";
  for (InputField field : AllOf<InputField>()) {
    out += "<tr><td>" + HtmlText(kInputs[field].Name()) + "</td><td class=\"symbol\">" +
           HtmlText(kInputs[field].symbol) + "</td><td class=\"entry\">";
    document.AppendLongHtmlText(out, shift.entries[static_cast<std::size_t>(field)]);
    out += "</td><td class=\"unit\">" + HtmlText(kInputs[field].Unit()) + "</td></tr>";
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
  explicit Worksheet(const PageSettings& settings) : settings_(settings) {}
  bool TakesErrors() const override { return false; }
  void Begin(std::string& out) override { AppendPageHead(out, kTitle, kStyle); }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& /*state*/,
           const ShiftColumns& /*columns*/) override {
    if (onPage_ == 0) OpenPage(out, shift);
    out += "<section class=\"shift\">";
    if (shift.code.empty()) {
      out += "<h1>";
      AppendLongHtmlText(out, ShiftTitle(shift));
      out += "</h1>";
    } else {
      AppendVariantHead(out, settings_.studentPerPage ? std::string("Zadání") : ShiftTitle(shift), shift, settings_);
    }
    if (shift.shapeError) {
      out += "<p class=\"error\">Záznam nelze použít: " + HtmlText(std::get<EvaluationError>(outcome).text) + "</p>";
    } else {
      out += "<div class=\"columns\">";
      AppendInputs(out, shift, *this);
      AppendAnswerBoxes(out);
      out += "</div><p class=\"refusal\">☐ " + std::string(kRefusalQuestion) + " ……………………………………………………</p>";
    }
    out += "</section>\n";
    if (++onPage_ == (settings_.studentPerPage ? 1 : kShiftsPerPage)) ClosePage(out);
  }

  void End(std::string& out, const ShiftColumns& /*columns*/, long shifts) override {
    if (onPage_ > 0) ClosePage(out);
    if (shifts == 0) out += "<p>" + std::string(kNoShifts) + "</p>\n";
    out += kPageTail;
  }

 private:
  static constexpr int kShiftsPerPage = 2;

  void OpenPage(std::string& out, const Shift& shift) {
    out += settings_.studentPerPage ? "<div class=\"page student\">" : "<div class=\"page\">";
    if (!settings_.studentPerPage) {
      out += kStudentLine;
      return;
    }
    out += "<p class=\"student\">Jméno a příjmení: <span class=\"name\">";
    AppendLongHtmlText(out, shift.label);
    out += "</span> Datum: <span class=\"date\"></span></p>";
  }

  void ClosePage(std::string& out) {
    out += "</div>\n";
    onPage_ = 0;
  }

  PageSettings settings_;
  int onPage_ = 0;
};

}  // namespace

std::unique_ptr<ShiftDocument> NewWorksheet(const PageSettings& settings) {
  return std::make_unique<Worksheet>(settings);
}

std::string CheckLink(std::string_view site, std::string_view code) {
  std::string link(site);
  if (!link.empty() && link.back() != '/') link += '/';
  return link + "kontrola.html?kod=" + std::string(code);
}

}  // namespace tpm::cli
