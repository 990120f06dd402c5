/*
 * Builds one HTML page with a section for each shift. Begin writes the page head, Add a section
 * and End the closing tags; Finish writes nothing to the page and only warns on stderr about a
 * large report. AppendSection picks the layout from the outcome: computed texts bring tables,
 * charts and formulas, a refusal brings the inputs and the failed condition, and an error brings
 * its text with the inputs or the raw fields. The helpers all append to the same string, so the
 * order of calls is the order on the page.
 */
#include "documents/handout.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "calc/float_format.h"
#include "calc/answer_rule.h"
#include "calc/formula_text.h"
#include "calc/indicator_computation.h"
#include "documents/charts.h"
#include "documents/html_page.h"
#include "documents/plausibility.h"
#include "documents/refusal_text.h"
#include "documents/shift_title.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

using enum InputField;
using enum Indicator;

constexpr std::string_view kTitle = "TPM – ukazatele produktivity údržby";

// The words with a dollar sign are no CSS: AppendStyle replaces them while the head is written,
// and one that style::kNames lacks would reach the browser as it stands. The selectors must match
// the class names written by the functions below. In print each section but the last ends its page
// and div.analysis starts a new one, so a computed shift takes at least two pages.
constexpr std::string_view kStyle = R"(body { font-family: $sans; font-size: 10pt; color: $ink; margin: 0; line-height: 1.2; }
section.record { padding: 6mm 8mm; }
h1 { font-size: 15pt; margin: 0 0 1.5mm; color: $accent; }
h2 { font-size: 11pt; margin: 3mm 0 1mm; color: $accent; }
.outcome { font-weight: bold; }
.columns { display: flex; gap: 4mm; align-items: flex-start; }
.columns > div { flex: 1; min-width: 0; }
.columns > div:first-child { flex: 1.1; }
table { border-collapse: collapse; width: 100%; }
td, th { padding: 0.15mm 1mm; border-bottom: 0.2mm solid $rule; text-align: left; vertical-align: top; }
th { background: $head; }
td.entry, td.result { font-family: $mono; white-space: pre-wrap; overflow-wrap: anywhere; text-align: right; }
td.symbol, td.unit, td.percent { white-space: nowrap; }
td.field { font-family: $mono; white-space: pre-wrap; overflow-wrap: anywhere; }
td.percent { text-align: right; color: $subdued; }
.message { border: 0.4mm solid $error; padding: 2mm 3mm; margin: 3mm 0; overflow-wrap: anywhere; }
.message.refused { border-color: $warning; }
svg.chart { width: 100%; height: auto; display: block; font-size: 11px; }
svg text.marked { font-weight: bold; fill: $accent; }
svg text.value, svg text.tick { fill: $subdued; }
svg text.reference { fill: $reference; }
svg line.zero { stroke: $subdued; stroke-width: 0.8; }
svg line.full { stroke: $subdued; stroke-width: 0.8; stroke-dasharray: 3 2; }
svg line.reference { stroke: $reference; stroke-width: 2; }
ol.formulas { margin: 0; padding-left: 5mm; }
ol.formulas li { margin: 1.2mm 0; line-height: 1.35; }
div.analysis svg.chart { margin: 2mm 0 4mm; }
div.losses { break-inside: avoid; page-break-inside: avoid; }
div.analysis p.note { margin: 2mm 0; }
.number { font-family: $mono; }
p.note { color: $subdued; margin: 1mm 0; }
.notes { border-left: 1mm solid $warning; padding: 0.5mm 2mm; margin: 2mm 0; }
.notes p { margin: 0.5mm 0; }
@page { size: A4; margin: 10mm; }
@media print {
  section.record { break-after: page; page-break-after: always; padding: 0; }
  section.record:last-child { break-after: auto; page-break-after: auto; }
  div.analysis { break-before: page; page-break-before: always; }
}
)";


// From how many shifts on the size of the page is worth a word.
constexpr long kLargeReport = 3000;

std::string Escaped(std::string_view text) { return HtmlText(text); }

// A window text without the blanks that fill it to its width.
std::string_view Trimmed(std::string_view text) {
  // Only leading blanks go: "  -15" gives "-15". A text of blanks alone comes back whole, not
  // empty. The result points into the caller's text, which must outlive it.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text : text.substr(first);
}

// Appends an entry text as a table cell.
void AppendEntryCell(std::string& out, std::string_view text, ShiftDocument& document) {
  // The style sets this cell to pre-wrap, so blanks inside an entry stay visible, and lets a long
  // entry break anywhere instead of widening its column.
  out += "<td class=\"entry\">";
  document.AppendLongHtmlText(out, text);
  out += "</td>";
}

// Needs an entry for every InputField, in the order of the enumeration, because the field's value
// is the index. AppendSection therefore doesn't call it for a record with a shape error.
void AppendInputs(std::string& out, const std::vector<std::string>& entries, ShiftDocument& document) {
  out += "<h2>Zadané hodnoty</h2><table><tr><th>Veličina</th><th>Symbol</th><th>Zadaná hodnota</th>"
         "<th>Jednotka</th></tr>";
  for (InputField field : AllOf<InputField>()) {
    out += "<tr><td>" + Escaped(kInputs[field].Name()) + "</td><td class=\"symbol\">" +
           Escaped(kInputs[field].symbol) + "</td>";
    AppendEntryCell(out, entries[static_cast<std::size_t>(field)], document);
    out += "<td class=\"unit\">" + Escaped(kInputs[field].Unit()) + "</td></tr>";
  }
  out += "</table>";
}

// A ratio in per cent with two decimals: 0.875 -> "87,50 %".
std::string Percent(double ratio, char32_t separator) {
  // The ratio is multiplied as Extended, not as double, before it is rounded to two decimals.
  return Format(FixedForm{0, 2}, Extended(ratio) * 100, separator) + " %";
}

// An empty unit is the only mark of a ratio, so an indicator added without a unit gets a per cent
// cell as well.
bool IsRatio(Indicator indicator) { return kIndicators[indicator].unit.empty(); }

// The result column shows the finished text from `texts`, while the per cent is worked out from
// the stored value in `state`; both must come from the same computation.
void AppendIndicators(std::string& out, const IndicatorTexts& texts, const CalculatorState& state,
                      char32_t separator) {
  out += "<h2>Ukazatele</h2><table><tr><th>Ukazatel</th><th>Výsledek</th><th colspan=\"2\">Jednotka</th></tr>";
  for (Indicator indicator : AllOf<Indicator>()) {
    out += "<tr><td>" + Escaped(kIndicators[indicator].Name()) + "</td><td class=\"result\">" +
           Escaped(texts[indicator]) + "</td>";
    // Both branches write two cells, which keeps each row at the four columns that the heading
    // covers with its colspan of 2.
    if (IsRatio(indicator)) {
      out += "<td class=\"unit\"></td><td class=\"percent\">" +
             Escaped(Percent(state.IndicatorValues[indicator], separator)) + "</td></tr>";
    } else {
      out += "<td class=\"unit\">" + Escaped(kIndicators[indicator].unit) + "</td><td></td></tr>";
    }
  }
  out += "</table>";
}

// Writes nothing at all without notes, so no empty frame appears. AppendSection passes `computed`
// as true for computed shifts and false for refused ones.
void AppendPlausibilityNotes(std::string& out, const CalculatorState& state, bool computed, char32_t separator) {
  const std::vector<std::string> notes = PlausibilityNotes(state, computed, separator);
  if (notes.empty()) return;
  out += "<div class=\"notes\"><p><b>Pozor, nepravděpodobné hodnoty</b> (výpočet je přesto proveden):</p>";
  for (const std::string& note : notes) out += "<p>" + Escaped(note) + "</p>";
  out += "</div>";
}

// "formula in numbers = result", escaped.
std::string FormulaLine(Indicator indicator, const CalculatorState& state, std::string_view result,
                        char32_t separator) {
  // `result` is escaped here and must come in as plain text; escaped beforehand, its "&lt;" would
  // show as "&amp;lt;" in the source.
  return Escaped(FormulaInNumbers(kIndicators[indicator].formula, state, separator)) + " = " + Escaped(result);
}

// Each item reads name = formula in symbols = formula worked with the shift's numbers. The last
// part gets `texts` too, so it needs a computed shift; a refusal uses FormulaLine instead.
void AppendFormulas(std::string& out, const CalculatorState& state, const IndicatorTexts& texts,
                    char32_t separator) {
  out += "<h2>Vzorce s dosazenými hodnotami</h2><ol class=\"formulas\">";
  for (Indicator indicator : AllOf<Indicator>()) {
    const IndicatorDescription& description = kIndicators[indicator];
    out += "<li><b>" + Escaped(description.Name()) + "</b> = " + Escaped(FormulaInSymbols(description.formula)) +
           " = <span class=\"number\">" + Escaped(WorkedLine(WorkFormula(indicator, state, texts, separator))) +
           "</span>";
    // Ratios have no unit, and skipping them avoids a stray blank at the end.
    if (!description.unit.empty()) {
      out += ' ';
      out += Escaped(description.unit);
    }
    out += "</li>";
  }
  out += "</ol>";
}

// "dostupnost 90 %, výkonnost 95 %, kvalita 99,9 %, celkem 85 %"
std::string WorldClassList(char32_t separator) {
  std::string list;
  for (Indicator indicator : AllOf<Indicator>()) {
    const std::optional<WorldClass>& mark = kIndicators[indicator].worldClass;
    if (!mark) continue;
    if (!list.empty()) list += ", ";
    // Unlike Percent, this pads no decimals: a ratio of 0.9 is written as "90 %", not "90,00 %".
    // AppendEffectiveness formats its reference labels the same way, so the list and the chart
    // agree.
    list += std::string(mark->factor) + " " + FloatToStr(Extended(mark->ratio) * 100, separator) + " %";
  }
  return list;
}

void AppendEffectiveness(std::string& out, const CalculatorState& state, const IndicatorTexts& texts,
                         char32_t separator) {
  // Collects what the chart needs for one indicator: the caption, the window's text to print and
  // the stored value to draw. Without a world-class mark the reference stays empty and the bar
  // gets no mark.
  const auto bar = [&](Indicator indicator) {
    const std::optional<WorldClass>& mark = kIndicators[indicator].worldClass;
    FactorBar result{kIndicators[indicator].Name(), texts[indicator], state.IndicatorValues[indicator],
                     std::nullopt, "", false};
    if (mark) {
      result.reference = mark->ratio;
      result.referenceLabel = "světová třída – " + std::string(mark->factor) + " " +
                              FloatToStr(Extended(mark->ratio) * 100, separator) + " %";
    }
    return result;
  };
  out += "<h2>Efektivita jako součin činitelů</h2>";
  out += "<p class=\"note\">Svislá čárka u pruhu ukazuje hodnotu, kterou literatura o TPM často uvádí "
         "pro zařízení světové třídy: " + Escaped(WorldClassList(separator)) + ".</p>";
  // The second product leaves out the first factor of this one, the use of the operating time.
  // With every factor at 0.9 this chart ends at 0.9^4 = 0.6561 and the second at 0.9^3 = 0.729.
  std::vector<FactorBar> overall = {bar(OperatingTimeUse), bar(ProductiveTimeUse), bar(PerformanceUse),
                                    bar(QualityFactor), bar(OverallEffectiveness)};
  // The flag goes to the last bar, so the product must stay at the end of both lists.
  overall.back().isProduct = true;
  AppendFactorChart(out, overall);
  std::vector<FactorBar> maintenance = {bar(ProductiveTimeUse), bar(PerformanceUse), bar(QualityFactor),
                                        bar(MaintenanceEffectiveness)};
  maintenance.back().isProduct = true;
  AppendFactorChart(out, maintenance);
  // OEE is named by the window's caption of the indicator it is, so that no
  // student takes the literature's "overall effectiveness" for the window's
  // other indicator. The sentence declines the caption of OperatingTimeUse.
  static_assert(kIndicators[OperatingTimeUse].Name() == "Využití provozního času směny",
                "the note below declines this caption: reword it");
  out += "<p class=\"note\">" + Escaped(kIndicators[MaintenanceEffectiveness].Name()) +
         " je součinem dostupnosti, výkonnosti a kvality; právě tento ukazatel většina literatury nazývá OEE. " +
         Escaped(kIndicators[OverallEffectiveness].Name()) +
         " navíc započítává i organizační čas: je ještě vynásobena využitím provozního času směny, a proto je "
         "nižší.</p>";
}

// The six big losses with the quantities of the chapter they stand for:
// "1. poruchy = Tup, 2. přestavování a seřizování = Tps, …, 6. náběh výroby = Znab/Wjm"
std::string BigLossList() {
  // Paired with kBigLosses by position. The assertion catches a differing length but not a changed
  // order, so reorder both together. AppendLosses puts the list into the page unescaped, so
  // neither array may hold markup characters.
  constexpr std::string_view kMeasures[] = {"Tup", "Tps", "Ttp", "operativní čas − Qh/Wjm", "Zchyb/Wjm", "Znab/Wjm"};
  static_assert(std::size(kMeasures) == std::size(kBigLosses));
  std::string list;
  for (std::size_t i = 0; i < std::size(kBigLosses); ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(i + 1) + ". " + std::string(kBigLosses[i]) + " = " + std::string(kMeasures[i]);
  }
  return list;
}

// AppendLossChart requires computed indicators, which is why only the computed branch of
// AppendSection calls this. The enclosing div keeps heading, chart and note together on one
// printed page.
void AppendLosses(std::string& out, const CalculatorState& state, char32_t separator) {
  out += "<div class=\"losses\"><h2>" + std::string(kLossChartTitle) + "</h2>";
  AppendLossChart(out, state, separator);
  out += "<p class=\"note\">Z provozního času směny se postupně odečítají ztráty, až zbude čas, za který by se "
         "jmenovitou výkonností vyrobily jen dobré kusy. Šest velkých ztrát TPM odpovídá veličinám této kapitoly "
         "takto: " + BigLossList() + ". Přibližné je to u "
         "ztráty 3, kde Ttp zahrnuje i odstraňování technologických poruch, a u ztráty 4, do které spadnou i "
         "nezaznamenané krátké zastávky. Torg, Tosob a Tpu nejsou ztráty zařízení, ale plánovaný a organizační "
         "čas.</p></div>";
}

// The second page of a computed shift: the products and the formulas.
void AppendAnalysis(std::string& out, std::string_view title, const CalculatorState& state,
                    const IndicatorTexts& texts, char32_t separator) {
  // The title is repeated because this part starts on a fresh sheet when printed. The div stays
  // inside the shift's section.
  out += "<div class=\"analysis\"><h1>" + Escaped(title) + " – rozbor</h1>";
  AppendEffectiveness(out, state, texts, separator);
  AppendFormulas(out, state, texts, separator);
  out += "</div>";
}

// The window's refusal, the condition that failed in the worksheet's words
// and, when a time was not positive, how the times came out.
void AppendRefusal(std::string& out, const CalculatorState& state, ValidityTest failed, char32_t separator) {
  out += "<div class=\"message refused\"><p class=\"outcome\">" + Escaped(WindowRefusal()) + "</p><p>" +
         Escaped(RefusalAnswer(failed)) + "</p>";
  // A refusal carries no IndicatorTexts, so the time is formatted here from the stored value.
  // Display may fill the text to the window's width, and Trimmed drops those blanks so that it
  // fits into a sentence.
  const auto time = [&](Indicator indicator) {
    const std::string result = Display(kIndicators[indicator].form, state.IndicatorValues[indicator], separator);
    out += "<p class=\"number\">" + Escaped(kIndicators[indicator].Name()) + " = " +
           FormulaLine(indicator, state, Trimmed(result), separator) + "</p>";
  };
  // A failed productive time prints one line. A failed operative time prints two, the productive
  // time first, because the operative time is what remains of it after further losses. Other
  // failed tests print no times.
  if (failed == ValidityTest::ProductiveTimePositive || failed == ValidityTest::OperativeTimePositive) {
    time(ProductiveTime);
  }
  if (failed == ValidityTest::OperativeTimePositive) time(OperativeTime);
  out += "</div>";
}

void AppendError(std::string& out, std::string_view text) {
  out += "<div class=\"message\"><p class=\"outcome\">Chyba</p><p>" + Escaped(text) + "</p></div>";
}

// `state` is read only for computed and refused shifts; both error branches rely on `outcome` and
// `shift` alone. The title goes through the document's AppendLongHtmlText, as the entries do.
void AppendSection(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& state,
                   char32_t separator, ShiftDocument& document) {
  out += "<section class=\"record\"><h1>";
  document.AppendLongHtmlText(out, ShiftTitle(shift));
  out += "</h1>";
  // A made shift has no input line; its code says where it comes from.
  if (shift.line > 0) {
    out += "<p class=\"note\">Řádek " + std::to_string(shift.line) + " vstupního souboru</p>";
  } else if (!shift.code.empty()) {
    out += "<p class=\"note\">Kód varianty " + Escaped(shift.code) + "</p>";
  }
  if (const auto* texts = std::get_if<IndicatorTexts>(&outcome)) {
    out += "<div class=\"columns\"><div>";
    AppendInputs(out, shift.entries, document);
    out += "</div><div>";
    AppendIndicators(out, *texts, state, separator);
    out += "</div></div>";
    AppendPlausibilityNotes(out, state, true, separator);
    AppendLosses(out, state, separator);
    AppendAnalysis(out, ShiftTitle(shift), state, *texts, separator);
  } else if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
    AppendInputs(out, shift.entries, document);
    AppendRefusal(out, state, refusal->failedTest, separator);
    AppendPlausibilityNotes(out, state, false, separator);
  } else if (!shift.shapeError) {
    AppendInputs(out, shift.entries, document);
    // The two get_if tests above have ruled out the other outcomes, so std::get can't throw here.
    // The error may name no field, and then the line about the faulty field is left out.
    const EvaluationError& error = std::get<EvaluationError>(outcome);
    AppendError(out, error.text);
    if (const std::optional<InputField> field = error.field) {
      out += "<p>Chybné pole: " + Escaped(kInputs[*field].caption) + " (" + Escaped(kInputs[*field].symbol) + ")</p>";
    }
  } else {
    // With a shape error `entries` is left untouched. The record's fields are listed as they are,
    // one row each, however many there are.
    AppendError(out, std::get<EvaluationError>(outcome).text);
    out += "<h2>Pole záznamu</h2><table>";
    for (const std::string& field : shift.fields) out += "<tr><td class=\"field\">" + Escaped(field) + "</td></tr>";
    out += "</table>";
  }
  out += "</section>\n";
}

// Begin opens the body that End closes, so every Add must fall between them. The separator is the
// only state this class adds, and Add passes the object itself on so that the helpers can append
// long texts through it.
class Handout : public ShiftDocument {
 public:
  explicit Handout(char32_t separator) : separator_(separator) {}
  void Begin(std::string& out) override { AppendPageHead(out, kTitle, kStyle); }
  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& state,
           const ShiftColumns& /*columns*/) override {
    AppendSection(out, shift, outcome, state, separator_, *this);
  }
  void End(std::string& out, const ShiftColumns& /*columns*/, long shifts) override {
    if (shifts == 0) out += "<p>" + std::string(kNoShifts) + "</p>\n";
    out += kPageTail;
  }
  // A browser needs much memory to lay out and print thousands of pages.
  void Finish(long shifts, std::size_t bytes) override {
    // Exactly 3000 shifts still give no warning; 3001 do.
    if (shifts <= kLargeReport) return;
    // The size is rounded up to whole MiB by adding 2^20 - 1 before the shift: 1048576 bytes give
    // 1, 1048577 give 2.
    const std::string warning =
        Say({"the handout has {1} in {2} MiB of HTML; printing it needs a browser with at least that much memory "
             "to spare",
             "podklady mají {1} v {2} MiB HTML; k jejich tisku je potřeba prohlížeč, který má alespoň tolik "
             "volné paměti"},
            {Count(shifts, {"shift", "shifts", "směnu", "směny", "směn"}), std::to_string((bytes + (1 << 20) - 1) >> 20)});
    std::fprintf(stderr, "tpm-calc: %s\n", warning.c_str());
  }

 private:
  char32_t separator_;
};

}  // namespace

std::unique_ptr<ShiftDocument> NewHandout(char32_t separator) { return std::make_unique<Handout>(separator); }

}  // namespace tpm::cli
