#include "documents/worksheet.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#if TPM_QR_CODES
#include <qrcodegen.hpp>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <vector>

#include "documents/html_page.h"
#include "documents/refusal_text.h"
#include "documents/shift_title.h"
#include "documents/submission_line.h"
#include "variants/machine_kinds.h"
#include "variants/variant_code.h"

namespace tpm::cli {

namespace {

constexpr std::string_view kTitle = "TPM – pracovní list";

// A page starts 1 mm down: the accents of a capital at its top (Š, Č, Ř)
// rise above their line, and without the room they print at the foot of the
// page before.
constexpr std::string_view kStyle = R"(body { font-family: $sans; font-size: 10pt; color: $ink; margin: 0; }
div.page { break-after: page; page-break-after: always; padding-top: 1mm; }
div.page:last-child { break-after: auto; page-break-after: auto; }
p.student { margin: 0 0 2mm; font-size: 10pt; }
p.student span { display: inline-block; border-bottom: 0.3mm solid $ink; width: 70mm; margin-right: 8mm; }
p.student span.date { width: 35mm; }
p.student span.name { width: auto; min-width: 70mm; padding-right: 2mm; font-weight: bold; }
section.shift { break-inside: avoid; page-break-inside: avoid; margin-bottom: 2mm; }
h1 { font-size: 13pt; margin: 0 0 1.5mm; color: $accent; }
.columns { display: flex; gap: 4mm; align-items: flex-start; }
.columns > table:first-child { flex: 1.15; }
.columns > table:last-child { flex: 1; }
table { border-collapse: collapse; }
td, th { padding: 0.4mm 1.2mm; border-bottom: 0.2mm solid $rule; text-align: left; vertical-align: middle; line-height: 1.15; }
th { background: $head; font-weight: bold; }
td.entry { font-family: $mono; white-space: pre; text-align: right; }
td.symbol, td.unit { white-space: nowrap; }
td.box { width: 26mm; height: 5.6mm; border: 0.3mm solid $box; }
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

// The modules of a QR code, dark or light, row by row.
struct QrModules {
  int size = 0;
  std::vector<bool> dark;
};

#if !TPM_QR_CODES && defined(__EMSCRIPTEN__)
// In the browser the same generator's JavaScript edition draws the code (the
// page hands it to the module as Module.qrModules: a text of "0" and "1", row
// by row), so that a page made there is the page made natively. It writes at
// most `capacity` characters to `out` and gives their count; 0 where the
// page has no generator.
EM_JS(int, QrModulesFromPage, (const char* text, char* out, int capacity), {
  if (!Module["qrModules"]) return 0;
  var bits = Module["qrModules"](UTF8ToString(text));
  if (bits.length > capacity) return 0;
  for (var i = 0; i < bits.length; ++i) HEAPU8[out + i] = bits.charCodeAt(i);
  return bits.length;
});
#endif

// The QR code of `text` at low error correction; none where the program is
// built without a QR generator.
QrModules QrCodeOf(const std::string& text) {
  QrModules modules;
#if TPM_QR_CODES
  const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::LOW);
  modules.size = qr.getSize();
  for (int y = 0; y < qr.getSize(); ++y) {
    for (int x = 0; x < qr.getSize(); ++x) modules.dark.push_back(qr.getModule(x, y));
  }
#elif defined(__EMSCRIPTEN__)
  constexpr int kLargest = 177 * 177;  // version 40
  std::string bits(kLargest, '0');
  const int count = QrModulesFromPage(text.c_str(), bits.data(), kLargest);
  while (modules.size * modules.size < count) ++modules.size;
  if (modules.size * modules.size != count) modules.size = 0;
  for (int i = 0; i < modules.size * modules.size; ++i) modules.dark.push_back(bits[static_cast<std::size_t>(i)] == '1');
#else
  (void)text;
#endif
  return modules;
}

// The QR code of `text` as inline SVG, a module to a unit, with a quiet zone;
// empty where there is no QR generator.
std::string QrSvg(const std::string& text) {
  const QrModules qr = QrCodeOf(text);
  if (qr.size == 0) return {};
  constexpr int kQuiet = 2;  // the page's white margin makes up the rest of the quiet zone
  const int size = qr.size + 2 * kQuiet;
  std::string path;
  for (int y = 0; y < qr.size; ++y) {
    for (int x = 0; x < qr.size; ++x) {
      if (qr.dark[static_cast<std::size_t>(y * qr.size + x)]) {
        path += "M" + std::to_string(x + kQuiet) + "," + std::to_string(y + kQuiet) + "h1v1h-1z";
      }
    }
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(size) + " " +
         std::to_string(size) + "\" role=\"img\" aria-label=\"QR kód odkazu na kontrolu\"><rect width=\"100%\" "
         "height=\"100%\" fill=\"#fff\"/><path d=\"" + path + "\" fill=\"#000\" shape-rendering=\"crispEdges\"/></svg>";
}

// The head of a shift with a variant code: its title, the code, the kind of
// machine and the check link, beside the link's QR code.
void AppendVariantHead(std::string& out, const std::string& title, const Shift& shift, const PageSettings& settings) {
  // An edited shift's code would rebuild another shift: it is not printed,
  // nor the kind of machine it names.
  const bool edited = shift.entriesMatchCode == false;
  const std::optional<Variant> variant = edited ? std::nullopt : ParseCode(shift.code);
  out += "<div class=\"head\"><div><h1>" + HtmlText(title) + " <span class=\"variant\">· kód varianty <span class=\"code\">" +
         HtmlText(edited ? std::string(kEditedCode) : shift.code) + "</span>";
  if (shift.kind != nullptr && !edited) out += " · zařízení: " + HtmlText(shift.kind->name);
  out += "</span></h1>";
  // A text in the code column that is no code gets no link: it would check nothing.
  if (!variant) {
    out += "</div></div>";
    return;
  }
  // Without the site, no link could open from paper: the code is typed in.
  if (settings.site.empty()) {
    out += "<p class=\"variant\">Kontrola výsledků: kód varianty zadejte na kontrolní stránce (kontrola.html).</p></div></div>";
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

// How the results go into a Moodle assignment: one line, the code and the
// eleven results in the table's order, as the check page's submission mode gives it.
void AppendSubmissionHint(std::string& out, const Shift& shift, const PageSettings& settings) {
  // An edited shift's code is not printed; a refused shift has no results to submit.
  const std::optional<Variant> variant = shift.entriesMatchCode == false ? std::nullopt : ParseCode(shift.code);
  if (!variant || variant->refusal != 0) return;
  EnumArray<Indicator, std::string_view> places;
  for (std::string_view& place : places) place = "…";
  out += "<p class=\"variant\">Do Moodlu: <span class=\"code\">" + HtmlText(SubmissionLine(CodeText(*variant), places)) +
         "</span> (výsledky v pořadí tabulky; řádek připraví i <span class=\"link\">" +
         HtmlText(CheckLink(settings.site, CodeText(*variant)) + "&odevzdat") + "</span>)</p>";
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
      AppendSubmissionHint(out, shift, settings_);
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

std::optional<std::string> CheckSite(std::string_view address) {
  std::string_view rest = address;
  std::string_view scheme;
  for (std::string_view known : {"https://", "http://"}) {
    if (rest.starts_with(known)) scheme = known;
  }
  if (scheme.empty()) return std::nullopt;
  rest.remove_prefix(scheme.size());
  const std::size_t hostEnd = std::min(rest.find('/'), rest.size());
  const std::string_view host = rest.substr(0, hostEnd);
  const std::size_t colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  const std::string_view port = colon == std::string_view::npos ? std::string_view("0") : host.substr(colon + 1);
  const auto hostChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || name.front() == '.' || name.front() == '-' || !std::all_of(name.begin(), name.end(), hostChar) ||
      port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), digit)) {
    return std::nullopt;
  }
  std::string_view path = rest.substr(hostEnd);
  // Unreserved and sub-delimiting characters, "%", ":", "@" and "/": no
  // query, fragment, space, quote or character outside ASCII.
  constexpr std::string_view kPathMarks = "-._~!$&'()*+,;=%:@/";
  if (!std::all_of(path.begin(), path.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || kPathMarks.find(c) != std::string_view::npos;
      })) {
    return std::nullopt;
  }
  if (path.ends_with("/kontrola.html")) path.remove_suffix(std::string_view("kontrola.html").size());
  std::string site = std::string(scheme) + std::string(host) + std::string(path);
  if (!site.ends_with('/')) site += '/';
  if (site.size() + kCheckLinkTailBytes > kMaxCheckLinkBytes) return std::nullopt;
  return site;
}

std::string CheckLink(std::string_view site, std::string_view code) {
  return std::string(site) + "kontrola.html?kod=" + std::string(code);
}

}  // namespace tpm::cli
