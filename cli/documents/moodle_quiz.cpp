#include "documents/moodle_quiz.h"

#include <cstdlib>
#include <utility>
#include <variant>

#include "calc/answer_rule.h"
#include "calc/decimal_digits.h"
#include "calc/formula_text.h"
#include "calc/str_to_float.h"
#include "calc/indicator.h"
#include "calc/utf8.h"
#include "documents/answer_check.h"
#include "documents/html_page.h"
#include "documents/refusal_text.h"
#include "variants/machine_kinds.h"

namespace tpm::cli {

namespace {

// The digits of `value` in plain or scientific notation with a point.
std::string DecimalText(const DecimalDigits& number) {
  const std::string digits(number.Digits());
  if (digits.empty()) return "0";
  const int e = number.Exponent();  // value = 0.digits × 10^e
  const int count = static_cast<int>(digits.size());
  std::string text = number.Negative() ? "-" : "";
  if (e > 21 || e < -19) {
    text += digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    return text + "E" + std::to_string(e - 1);
  }
  if (e <= 0) return text + "0." + std::string(static_cast<std::size_t>(-e), '0') + digits;
  if (e >= count) return text + digits + std::string(static_cast<std::size_t>(e - count), '0');
  return text + digits.substr(0, static_cast<std::size_t>(e)) + "." + digits.substr(static_cast<std::size_t>(e));
}

}  // namespace

std::string MoodleDecimal(double value) {
  std::string text;
  for (int precision = 15; precision <= 17; ++precision) {
    text = DecimalText(DecimalDigits::Make(Extended(value), precision, 9999));
    // The shortest text that Moodle (like any correct reader) reads back as `value`.
    if (NarrowToDouble(StrToFloat(text, U'.')) == value) break;
  }
  return text;
}

std::string ClozeText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') {
      escaped += "&#92;";
      continue;
    }
    if (c == '}' || c == '#' || c == '~') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

namespace {

// HTML text for inside CDATA in a Cloze question: escaped as HTML, and no
// "{" that Moodle could take for a sub-question's start.
std::string QuestionText(std::string_view text) { return HtmlTextReferencing(text, '{'); }

// `html` as CDATA: a "]]>" inside is split across two sections.
std::string Cdata(std::string_view html) {
  std::string out = "<![CDATA[";
  for (std::size_t at; (at = html.find("]]>")) != std::string_view::npos;) {
    out += html.substr(0, at + 2);
    out += "]]><![CDATA[";
    html.remove_prefix(at + 2);
  }
  return out + std::string(html) + "]]>";
}

void AppendInputs(std::string& out, const Shift& shift) {
  out += "<table><tr><th>Zadaná veličina</th><th>Symbol</th><th>Hodnota</th><th>Jednotka</th></tr>";
  for (InputField field : AllOf<InputField>()) {
    out += "<tr><td>" + QuestionText(kInputs[field].Name()) + "</td><td>" + QuestionText(kInputs[field].symbol) +
           "</td><td>" + QuestionText(shift.entries[static_cast<std::size_t>(field)]) + "</td><td>" +
           QuestionText(kInputs[field].Unit()) + "</td></tr>";
  }
  out += "</table>";
}

// A feedback text: HTML, as the question text is, with Cloze's escapes.
std::string Feedback(std::string_view text) { return ClozeText(QuestionText(text)); }

// One NUMERICAL answer: "=v:t#f" with full credit, else "%0%v:t#f".
std::string NumericalAnswer(bool right, const std::string& value, double halfUnit, std::string_view feedback) {
  return std::string(right ? "=" : "%0%") + value + ":" + MoodleDecimal(halfUnit) + "#" + Feedback(feedback);
}

// A displayed number with a point for `separator`, the digits as shown, so
// that Moodle's "the correct answer is" shows them: "0,7550" -> "0.7550".
std::string PointText(std::string_view shown, char32_t separator) {
  std::string mark;
  AppendUtf8(mark, separator);
  std::string text(shown.substr(std::min(shown.size(), shown.find_first_not_of(' '))));
  if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), ".");
  return text;
}

// The sub-question of one indicator: every right value of the rule with
// full credit (the displayed text first, which Moodle shows as the right
// answer), each known slip with none and its name, and the catch-all with
// the formula worked in the shift's numbers.
std::string Answer(const Shift& shift, Indicator indicator, const CalculatorState& state, const IndicatorTexts& texts,
                   char32_t separator) {
  const IndicatorDescription& description = kIndicators[indicator];
  const std::string worked = std::string(description.Name()) + " = " + FormulaInSymbols(description.formula) +
                             " = " + WorkedLine(WorkFormula(indicator, state, texts, separator));
  const std::vector<RightValue> rights = RightValues(indicator, state, texts, separator);
  if (rights.empty()) return "{1:SHORTANSWER:=" + Feedback(texts[indicator]) + "#" + Feedback(worked) + "}";
  // The first right value is the displayed text's (RightValues), its own digits the same double.
  std::string answers = NumericalAnswer(true, PointText(texts[indicator], separator), rights.front().halfUnit,
                                        "Správně: " + worked);
  for (std::size_t i = 1; i < rights.size(); ++i) {
    answers += "~" + NumericalAnswer(true, MoodleDecimal(rights[i].value), rights[i].halfUnit, "Správně.");
  }
  // A slip's feedback names it; the first right answer and the catch-all
  // work the formula out (twice only, which keeps a class's bank small).
  for (const LikelyMistake& slip : LikelyMistakes(EntriesOf(shift), separator, indicator)) {
    answers += "~" + NumericalAnswer(false, MoodleDecimal(slip.value), slip.halfUnit, "Nejspíš " + slip.name + ".");
  }
  return "{1:NUMERICAL:" + answers + "~%0%*#" + Feedback(worked) + "}";
}

void AppendAnswers(std::string& out, const Shift& shift, const CalculatorState& state, const IndicatorTexts& texts,
                   char32_t separator) {
  out += "<table><tr><th>Ukazatel</th><th>Výsledek</th><th>Jednotka</th></tr>";
  for (Indicator indicator : AllOf<Indicator>()) {
    out += "<tr><td>" + QuestionText(kIndicators[indicator].Name()) + "</td><td>" +
           Answer(shift, indicator, state, texts, separator) + "</td><td>" +
           QuestionText(kIndicators[indicator].unit) + "</td></tr>";
  }
  out += "</table>";
}

// A refused shift: can the indicators be computed, and if not, why.
void AppendRefusal(std::string& out, ValidityTest failed) {
  const std::vector<RefusalChoice> choices = RefusalChoices(failed);
  out += "<p>" + QuestionText(kRefusalChoiceQuestion) + " {1:MULTICHOICE:";
  for (std::size_t i = 0; i < choices.size(); ++i) {
    out += std::string(i == 0 ? "" : "~") + (choices[i].right ? "=" : "") + Feedback(choices[i].text) + "#" +
           Feedback(ConditionText(failed));
  }
  out += "}</p>";
}

// What the students are told before the sub-questions: how to write the
// numbers in their Moodle's language, how to round, and the rule.
std::string Instructions(MoodleLanguage language) {
  const std::string_view mark =
      language == MoodleLanguage::Czech
          ? "Čísla pište s desetinnou čárkou (0,2804); tisíce smíte oddělit mezerou (122 500)."
          : "Čísla pište s desetinnou tečkou (0.2804), ne s čárkou: tento Moodle čte čárku jako oddělovač tisíců; "
            "tisíce smíte oddělit mezerou (122 500).";
  return "<p>Spočítejte ukazatele TPM této směny. " + QuestionText(mark) +
         " Zaokrouhlujte jako kalkulačka: poměry a skutečnou výkonnost na 4 desetinná místa, kusy a Kč na celé; "
         "poměry jako desetinná čísla, ne v procentech.</p><p>" + QuestionText(kRightAnswerRule) +
         " Výsledky, které se počítají z vašich vlastních, Moodle porovnává jen s kalkulačkou.</p>";
}

class MoodleQuiz : public ShiftDocument {
 public:
  MoodleQuiz(char32_t separator, std::string category, MoodleLanguage language)
      : separator_(separator), category_(std::move(category)), language_(language) {}

  bool TakesErrors() const override { return false; }

  void Begin(std::string& out) override {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"category\">\n<category><text>" +
           HtmlText("$course$/top/TPM/" + category_) + "</text></category>\n</question>\n";
  }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& state,
           const ShiftColumns& /*columns*/) override {
    // The variant alone: a random question shows one student's question to another.
    // An edited shift's code would rebuild another shift: neither it nor its
    // kind of machine is printed.
    const bool edited = shift.entriesMatchCode == false;
    const bool named = !shift.code.empty() && !edited;
    const std::string name = named ? "Varianta " + shift.code
                                   : "Směna " + std::to_string(shift.number) + (edited ? " (" + std::string(kEditedCode) + ")" : "");
    std::string html = "<p><b>" + QuestionText(name) + "</b></p>";
    if (shift.kind != nullptr && !edited) html += "<p>Zařízení: " + QuestionText(shift.kind->name) + "</p>";
    AppendInputs(html, shift);
    if (const auto* texts = std::get_if<IndicatorTexts>(&outcome)) {
      html += Instructions(language_);
      AppendAnswers(html, shift, state, *texts, separator_);
    } else if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
      AppendRefusal(html, refusal->failedTest);
    }
    out += "<question type=\"cloze\">\n<name><text>" + HtmlText(name) + "</text></name>\n"
           "<questiontext format=\"html\"><text>" + Cdata(html) + "</text></questiontext>\n"
           "<generalfeedback format=\"html\"><text></text></generalfeedback>\n"
           "<penalty>0.3333333</penalty>\n<hidden>0</hidden>\n";
    if (named) out += "<idnumber>" + HtmlText(shift.code) + "</idnumber>\n";
    out += "</question>\n";
  }

  void End(std::string& out, const ShiftColumns& /*columns*/, long /*shifts*/) override { out += "</quiz>\n"; }

 private:
  char32_t separator_;
  std::string category_;
  MoodleLanguage language_;
};

}  // namespace

std::unique_ptr<ShiftDocument> NewMoodleQuiz(char32_t separator, std::string category, MoodleLanguage language) {
  return std::make_unique<MoodleQuiz>(separator, std::move(category), language);
}

}  // namespace tpm::cli
