/*
 * Writes the HTML page of a batch, one section for each shift. RunReport hands a Handout to
 * WriteShiftDocument; its Begin writes the head, Add a section and End the closing tags, all by
 * appending to the same string. AppendSection picks the layout from the kind of result: computed
 * indicators bring tables, charts and formulas, a refusal brings the inputs and the failed
 * condition, an error brings its text. The decimal separator is passed down so that the numbers
 * formatted here agree with one another.
 */
#include "report.h"

#include <string>
#include <variant>
#include <vector>

#include "calc/float_format.h"
#include "calc/formula_text.h"
#include "calc/indicator_computation.h"
#include "shift_document.h"
#include "shift_title.h"
#include "html_text.h"
#include "report_charts.h"

namespace tpm::cli {

namespace {

using enum InputField;
using enum Indicator;

// The class names in this style sheet are the ones written by the functions below and by the chart
// functions, so a name must be changed in both places. In print each section ends its page, except
// the last child of the body, which would otherwise be followed by a blank page. The body and html
// elements opened here are closed by kTail.
constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" lang="cs" xml:lang="cs">
<head>
<meta charset="UTF-8"/>
<title>TPM – ukazatele produktivity údržby</title>
<style>
body { font-family: "FreeSans", "Liberation Sans", "DejaVu Sans", sans-serif; font-size: 8.5pt; color: #111; margin: 0; }
section.record { padding: 6mm 8mm; }
h1 { font-size: 12pt; margin: 0 0 1mm; color: #00605f; }
h2 { font-size: 10pt; margin: 2.5mm 0 1mm; color: #00605f; }
.outcome { font-weight: bold; }
.columns { display: flex; gap: 5mm; align-items: flex-start; }
.columns > div { flex: 1; min-width: 0; }
.columns > div:first-child { flex: 1.25; }
table { border-collapse: collapse; width: 100%; }
td, th { padding: 0.2mm 1.2mm; border-bottom: 0.2mm solid #c9d6d6; text-align: left; vertical-align: top; }
th { background: #e3eeee; }
td.entry, td.result { font-family: "FreeMono", "DejaVu Sans Mono", monospace; white-space: pre; max-width: 32mm; overflow: hidden; text-overflow: ellipsis; }
td.symbol { white-space: nowrap; }
.message { border: 0.4mm solid #b00020; padding: 2mm 3mm; margin: 3mm 0; }
.message.refused { border-color: #c77c00; }
svg.chart { width: 100%; height: auto; display: block; font-size: 8.5px; }
svg text.marked { font-weight: bold; fill: #00605f; }
svg text.value, svg text.tick { fill: #333; }
svg text.reference { fill: #8a5a00; }
svg line.zero { stroke: #333; stroke-width: 0.8; }
svg line.full { stroke: #333; stroke-width: 0.8; stroke-dasharray: 3 2; }
svg line.reference { stroke: #8a5a00; stroke-width: 2; }
ol.formulas { margin: 0; padding-left: 5mm; }
ol.formulas li { margin: 0.2mm 0; }
.number { font-family: "FreeMono", "DejaVu Sans Mono", monospace; }
p.note { color: #555; margin: 1mm 0; }
@page { size: A4; margin: 10mm; }
@media print {
  section.record { break-after: page; page-break-after: always; padding: 0; }
  section.record:last-child { break-after: auto; page-break-after: auto; }
}
</style>
</head>
<body>
)";

constexpr std::string_view kTail = "</body>\n</html>\n";

std::string Escaped(std::string_view text) { return HtmlText(text); }

// A window text without the blanks that fill it to its width.
std::string_view Trimmed(std::string_view text) {
  // Only leading blanks are cut, and a text of nothing but blanks comes back whole. The result is
  // a view into the argument, which must outlive it.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text : text.substr(first);
}

// Reads `fields` by the numeric value of each InputField without a bounds check, so the caller
// must pass a text for every input, in field order. The texts are shown as entered, not as parsed
// numbers.
void AppendInputs(std::string& out, const std::vector<std::string>& fields) {
  out += "<h2>Zadané hodnoty</h2><table><tr><th>Veličina</th><th>Symbol</th><th>Zadaný text</th></tr>";
  for (InputField field : AllOf<InputField>()) {
    out += "<tr><td>" + Escaped(kInputs[field].caption) + "</td><td class=\"symbol\">" +
           Escaped(kInputs[field].symbol) + "</td><td class=\"entry\">" +
           Escaped(fields[static_cast<std::size_t>(field)]) + "</td></tr>";
  }
  out += "</table>";
}

// The results keep their leading blanks here: the style of td.result is monospaced and preserves
// white space, so the padding lines the numbers up.
void AppendIndicators(std::string& out, const IndicatorTexts& texts) {
  out += "<h2>Ukazatele</h2><table><tr><th>Ukazatel</th><th>Výsledek</th><th>Jednotka</th></tr>";
  for (Indicator indicator : AllOf<Indicator>()) {
    out += "<tr><td>" + Escaped(kIndicators[indicator].caption) + "</td><td class=\"result\">" +
           Escaped(texts[indicator]) + "</td><td>" + Escaped(kIndicators[indicator].unit) + "</td></tr>";
  }
  out += "</table>";
}

// "formula in numbers = result", escaped.
std::string FormulaLine(Indicator indicator, const CalculatorState& state, std::string_view result,
                        char32_t separator) {
  // Formula and result are escaped apart, and only the fixed " = " between them goes out as it
  // stands. Callers can therefore append the line directly, and escaping it again would spoil it.
  return Escaped(FormulaInNumbers(kIndicators[indicator].formula, state, separator)) + " = " + Escaped(result);
}

void AppendFormulas(std::string& out, const CalculatorState& state, const IndicatorTexts& texts,
                    char32_t separator) {
  out += "<h2>Vzorce s dosazenými hodnotami</h2><ol class=\"formulas\">";
  for (Indicator indicator : AllOf<Indicator>()) {
    const IndicatorDescription& description = kIndicators[indicator];
    // Each item shows the formula twice, first in symbols and then with the numbers of `state`,
    // and ends with the result. The padding is trimmed because the result stands in running text
    // here, not in a column. An indicator without a unit gets no trailing space.
    out += "<li><b>" + Escaped(description.Name()) + "</b> = " + Escaped(FormulaInSymbols(description.formula)) +
           " = <span class=\"number\">" + FormulaLine(indicator, state, Trimmed(texts[indicator]), separator) +
           "</span>" + (description.unit.empty() ? "" : " " + Escaped(description.unit)) + "</li>";
  }
  out += "</ol>";
}

// `ratio` is a fraction of one: 0.9 is multiplied to 90 before it is formatted.
std::string Percent(double ratio, char32_t separator) { return FloatToStr(ratio * 100, separator) + " %"; }

// "dostupnost 90 %, výkon 95 %, kvalita 99,9 %, celkem 85 %"
std::string WorldClassList(char32_t separator) {
  std::string list;
  for (Indicator indicator : AllOf<Indicator>()) {
    const std::optional<WorldClass>& mark = kIndicators[indicator].worldClass;
    if (!mark) continue;
    // The comma goes before every mark but the first. Testing the list and not the indicator's
    // place keeps this right when leading indicators have no mark and are skipped.
    if (!list.empty()) list += ", ";
    list += std::string(mark->factor) + " " + Percent(mark->ratio, separator);
  }
  return list;
}

void AppendEffectiveness(std::string& out, const CalculatorState& state, const IndicatorTexts& texts,
                         char32_t separator) {
  // The bar's length comes from the number in `state` and its caption from the window text, so
  // drawing does not depend on how the result was rounded for display. Without a world-class mark
  // the reference stays unset and the chart draws neither line nor label for it.
  const auto bar = [&](Indicator indicator) {
    const std::optional<WorldClass>& mark = kIndicators[indicator].worldClass;
    FactorBar result{kIndicators[indicator].Name(), texts[indicator], state.IndicatorValues[indicator],
                     std::nullopt, "", false};
    if (mark) {
      result.reference = mark->ratio;
      result.referenceLabel = "světová třída – " + std::string(mark->factor) + " " + Percent(mark->ratio, separator);
    }
    return result;
  };
  out += "<h2>Efektivita jako součin činitelů</h2>";
  out += "<p class=\"note\">Svislá čárka u sloupce je často uváděná světová třída (world-class) dle literatury "
         "o TPM: " + Escaped(WorldClassList(separator)) + ".</p>";
  // The factors come first and their product last, since the chart draws rows in the order given
  // and back() is the one marked as the product. The second list has the same factors except
  // OperatingTimeUse, and ends in MaintenanceEffectiveness.
  std::vector<FactorBar> overall = {bar(OperatingTimeUse), bar(ProductiveTimeUse), bar(PerformanceUse),
                                    bar(QualityFactor), bar(OverallEffectiveness)};
  overall.back().isProduct = true;
  AppendFactorChart(out, overall);
  std::vector<FactorBar> maintenance = {bar(ProductiveTimeUse), bar(PerformanceUse), bar(QualityFactor),
                                        bar(MaintenanceEffectiveness)};
  maintenance.back().isProduct = true;
  AppendFactorChart(out, maintenance);
}

// Needs a state whose indicators were all computed, so AppendSection calls it only for a result
// that holds IndicatorTexts.
void AppendComputed(std::string& out, const CalculatorState& state, const IndicatorTexts& texts,
                    char32_t separator) {
  out += "<h2>Časová skladba směny</h2>";
  AppendTimeStructureChart(out, state, separator);
  AppendEffectiveness(out, state, texts, separator);
  AppendFormulas(out, state, texts, separator);
}

// The refusal, the condition that failed and, when a time was not positive,
// how the times came out.
void AppendRefusal(std::string& out, const CalculatorState& state, ValidityTest failed, char32_t separator) {
  out += "<div class=\"message refused\"><p class=\"outcome\">" + Escaped(RefusalMessage) + "</p><p>" +
         Escaped(ConditionText(failed)) + "</p>";
  // Works from the values in `state`, because a refused record has no IndicatorTexts to take the
  // result from.
  const auto time = [&](Indicator indicator) {
    out += "<p class=\"number\">" + Escaped(kIndicators[indicator].Name()) + " = " +
           FormulaLine(indicator, state, FloatToStr(state.IndicatorValues[indicator], separator), separator) +
           "</p>";
  };
  // A failed operative time shows both times, the productive one first; a failed productive time
  // shows that one alone. Any other failed test leaves just the condition.
  if (failed == ValidityTest::ProductiveTimePositive || failed == ValidityTest::OperativeTimePositive) {
    time(ProductiveTime);
  }
  if (failed == ValidityTest::OperativeTimePositive) time(OperativeTime);
  out += "</div>";
}

void AppendError(std::string& out, std::string_view text) {
  out += "<div class=\"message\"><p class=\"outcome\">Chyba</p><p>" + Escaped(text) + "</p></div>";
}

void AppendSection(std::string& out, const Shift& shift, const RecordResult& result, const CalculatorState& state,
                   char32_t separator) {
  // The title can carry the label from the input, so it is escaped like an entry.
  out += "<section class=\"record\"><h1>" + Escaped(ShiftTitle(shift)) + "</h1>";
  if (const auto* texts = std::get_if<IndicatorTexts>(&result)) {
    out += "<div class=\"columns\"><div>";
    AppendInputs(out, shift.entries);
    out += "</div><div>";
    AppendIndicators(out, *texts);
    out += "</div></div>";
    AppendComputed(out, state, *texts, separator);
  } else if (const auto* refusal = std::get_if<Refusal>(&result)) {
    AppendInputs(out, shift.entries);
    AppendRefusal(out, state, refusal->failedTest, separator);
  } else if (!shift.shapeError) {
    // AppendInputs needs an entry for every input, so the table is written only when the record
    // had the right shape. With a shape error the message stands alone.
    AppendInputs(out, shift.entries);
    AppendError(out, std::get<RecordError>(result).text);
  } else {
    // Once the other two kinds are ruled out the result must be a RecordError; std::get would
    // throw on a further alternative, so a new kind of result needs its own branch above.
    AppendError(out, std::get<RecordError>(result).text);
  }
  out += "</section>\n";
}

// Keeps nothing from one shift to the next but the separator, so the sections are independent of
// each other.
class Handout : public ShiftDocument {
 public:
  explicit Handout(char32_t separator) : separator_(separator) {}
  void Begin(std::string& out) override { out += kHead; }
  void Add(std::string& out, const Shift& shift, const RecordResult& result, const CalculatorState& state,
           const ShiftTable& /*table*/) override {
    AppendSection(out, shift, result, state, separator_);
  }
  void End(std::string& out, const ShiftTable& /*table*/, long shifts) override {
    // Without shifts no section was added, and this sentence keeps the page from being empty.
    if (shifts == 0) out += "<p>Vstup neobsahuje žádný záznam.</p>\n";
    out += kTail;
  }

 private:
  char32_t separator_;
};

}  // namespace

BatchEnd RunReport(std::FILE* in, std::FILE* out, const ReadOptions& options) {
  // The separator comes from the same options that go to the reading side, so numbers are written
  // with the sign they are read with. The handout is local and serves this one call.
  Handout handout(options.separator);
  return WriteShiftDocument(in, out, options, handout);
}

}  // namespace tpm::cli
