#include "documents/moodle_quiz.h"

#include <cstdlib>
#include <utility>
#include <variant>

#include "calc/formula_text.h"
#include "calc/indicator.h"
#include "calc/utf8.h"
#include "documents/html_page.h"
#include "documents/shift_title.h"

namespace tpm::cli {

std::optional<std::string> MoodleNumber(std::string_view text, char32_t separator) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::string mark;
  AppendUtf8(mark, separator);
  std::string number;
  bool digits = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with(mark)) {
      number += '.';
      i += mark.size() - 1;
      continue;
    }
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c != '-' && c != '+' && c != 'E') {
      return std::nullopt;
    }
    number += c;
  }
  if (!digits) return std::nullopt;
  return number;
}

std::string DisplayTolerance(std::string_view number) {
  const std::size_t exponentAt = number.find('E');
  const int exponent = exponentAt == std::string_view::npos ? 0 : std::atoi(std::string(number.substr(exponentAt + 1)).c_str());
  const std::string_view mantissa = number.substr(0, exponentAt);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int power = exponent - decimals;  // the last digit's place: 10^power
  if (power <= 0) return "0." + std::string(static_cast<std::size_t>(-power), '0') + "5";
  return "5" + std::string(static_cast<std::size_t>(power - 1), '0');
}

std::string ClozeText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (std::string_view("}#~/\"\\").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

namespace {

// HTML text for inside CDATA in a Cloze question: escaped as HTML, and no
// "{" that Moodle could take for a sub-question's start.
std::string QuestionText(std::string_view text) {
  std::string out;
  for (char c : HtmlText(text)) {
    if (c == '{') {
      out += "&#123;";
    } else {
      out += c;
    }
  }
  return out;
}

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

// The sub-question of one indicator: its displayed text with that text's tolerance.
std::string Answer(Indicator indicator, const std::string& text, char32_t separator) {
  const IndicatorDescription& description = kIndicators[indicator];
  const std::string feedback = ClozeText(std::string(description.Name()) + " = " + FormulaInSymbols(description.formula));
  if (const std::optional<std::string> number = MoodleNumber(text, separator)) {
    return "{1:NUMERICAL:=" + *number + ":" + DisplayTolerance(*number) + "#" + feedback + "}";
  }
  return "{1:SHORTANSWER:=" + ClozeText(text) + "#" + feedback + "}";
}

void AppendAnswers(std::string& out, const IndicatorTexts& texts, char32_t separator) {
  out += "<table><tr><th>Ukazatel</th><th>Výsledek</th><th>Jednotka</th></tr>";
  for (Indicator indicator : AllOf<Indicator>()) {
    out += "<tr><td>" + QuestionText(kIndicators[indicator].Name()) + "</td><td>" +
           Answer(indicator, texts[indicator], separator) + "</td><td>" +
           QuestionText(kIndicators[indicator].unit) + "</td></tr>";
  }
  out += "</table>";
}

// A refused shift: can the indicators be computed, and if not, why.
void AppendRefusal(std::string& out, ValidityTest failed) {
  out += "<p>Lze pro tyto hodnoty ukazatele spočítat? {1:MULTICHOICE:Ano, všechny ukazatele lze spočítat.#" +
         ClozeText(ConditionText(failed));
  for (int test = 0; test <= static_cast<int>(ValidityTest::QhNonZero); ++test) {
    const auto condition = static_cast<ValidityTest>(test);
    out += "~" + std::string(condition == failed ? "=" : "") + "Ne: " + ClozeText(ConditionText(condition));
  }
  out += "}</p>";
}

constexpr std::string_view kInstructions =
    "<p>Spočítejte ukazatele TPM této směny. Čísla pište s desetinnou čárkou (nebo tečkou) a zaokrouhlujte jako "
    "kalkulačka: poměry a skutečnou výkonnost na 4 desetinná místa, kusy a Kč na celé; poměry jako desetinná "
    "čísla, ne v procentech.</p>";

class MoodleQuiz : public ShiftDocument {
 public:
  MoodleQuiz(char32_t separator, std::string category) : separator_(separator), category_(std::move(category)) {}

  bool TakesErrors() const override { return false; }

  void Begin(std::string& out) override {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"category\">\n<category><text>" +
           HtmlText("$course$/top/TPM/" + category_) + "</text></category>\n</question>\n";
  }

  void Add(std::string& out, const Shift& shift, const ShiftOutcome& outcome, const CalculatorState& /*state*/,
           const ShiftColumns& /*columns*/) override {
    const std::string name = ShiftTitle(shift) + (shift.code.empty() ? "" : " – " + shift.code);
    std::string html = "<p><b>" + QuestionText(name) + "</b></p>";
    if (shift.kind != nullptr) html += "<p>Stroj: " + QuestionText(shift.kind->name) + "</p>";
    AppendInputs(html, shift);
    if (const auto* texts = std::get_if<IndicatorTexts>(&outcome)) {
      html += kInstructions;
      AppendAnswers(html, *texts, separator_);
    } else if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
      AppendRefusal(html, refusal->failedTest);
    }
    out += "<question type=\"cloze\">\n<name><text>" + HtmlText(name) + "</text></name>\n"
           "<questiontext format=\"html\"><text>" + Cdata(html) + "</text></questiontext>\n"
           "<generalfeedback format=\"html\"><text></text></generalfeedback>\n"
           "<penalty>0.3333333</penalty>\n<hidden>0</hidden>\n";
    if (!shift.code.empty()) out += "<idnumber>" + HtmlText(shift.code) + "</idnumber>\n";
    out += "</question>\n";
  }

  void End(std::string& out, const ShiftColumns& /*columns*/, long /*shifts*/) override { out += "</quiz>\n"; }

 private:
  char32_t separator_;
  std::string category_;
};

}  // namespace

std::unique_ptr<ShiftDocument> NewMoodleQuiz(char32_t separator, std::string category) {
  return std::make_unique<MoodleQuiz>(separator, std::move(category));
}

}  // namespace tpm::cli
