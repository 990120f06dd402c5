/*
 * Reads a quiz export into the same graded rows that a worksheet gives. Each line passes through
 * three steps: the variant is found in the question text, the answers are cut out of the response,
 * and MarkVariant compares the two. A step that fails sets the row's outcome and the loop goes on,
 * so one bad attempt does not stop the rest; only a file that cannot be read as a whole returns a
 * text.
 */
#include "grading/quiz_responses.h"

#include <optional>

#include "grading/moodle_csv.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

std::optional<std::size_t> ColumnOf(const std::vector<CsvSpan>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i].value == name) return i;
  }
  return std::nullopt;
}

// "part 1: 39420; part 2: 35220; …" -> the eleven answers, each read as a
// submission's result; none when the parts are not there or all are empty.
std::optional<EnumArray<Indicator, std::string>> Parts(std::string_view response) {
  EnumArray<Indicator, std::string> parts;
  std::size_t at = 0;
  bool any = false;
  for (std::size_t n = 1; n <= EnumCount<Indicator>; ++n) {
    const std::string mark = "part " + std::to_string(n) + ":";
    // The search goes on from the previous part, so the parts must come in order. The colon in the
    // mark keeps "part 1:" from matching "part 11:".
    at = response.find(mark, at);
    if (at == std::string_view::npos) return std::nullopt;
    at += mark.size();
    // A part ends only where the next one's mark begins, so a semicolon inside an answer does not
    // cut it short. The last part runs to the end.
    const std::size_t end = n < EnumCount<Indicator> ? response.find("; part " + std::to_string(n + 1) + ":", at)
                                                    : response.size();
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view part = response.substr(at, end - at);
    // Takes spaces off both ends but semicolons only off the back: " 39420 ;" becomes "39420".
    while (!part.empty() && (part.front() == ' ' || part.back() == ' ' || part.back() == ';')) {
      part.front() == ' ' ? part.remove_prefix(1) : part.remove_suffix(1);
    }
    any = any || !part.empty();
    // Part n goes to the indicator at n - 1, so the question's parts must follow the order of the
    // indicators.
    parts[static_cast<Indicator>(n - 1)] = ResultText(part);
    at = end;
  }
  if (!any) return std::nullopt;
  return parts;
}

}  // namespace

bool IsQuizResponses(std::string_view bytes) {
  const std::string_view header = bytes.substr(0, bytes.find('\n'));
  return header.find("Response 1") != std::string_view::npos;
}

std::variant<std::vector<GradedRow>, std::string> GradeQuizResponses(std::string_view bytes) {
  const std::optional<MoodleCsv> csv = ReadMoodleCsv(bytes, ',');
  if (!csv || csv->lines.empty()) return Say({"the responses have a quote that is never closed", "v odpovědích chybí uzavírací uvozovka"});
  const std::vector<CsvSpan>& header = csv->lines.front();
  const std::optional<std::size_t> last = ColumnOf(header, "Last name"), first = ColumnOf(header, "First name"),
                                   question = ColumnOf(header, "Question 1"), response = ColumnOf(header, "Response 1");
  if (!question || !response) {
    return Say({"the responses have no column \"Question 1\": download them with \"Question text\" ticked under "
                "Display options, which names each attempt's variant",
                "odpovědi nemají sloupec \"Question 1\": stáhněte je se zaškrtnutým \"Question text\" v Display options, "
                "text otázky udává variantu každého pokusu"});
  }
  std::vector<GradedRow> rows;
  for (std::size_t i = 1; i < csv->lines.size(); ++i) {
    const std::vector<CsvSpan>& line = csv->lines[i];
    // A column that is absent, or a line too short to reach it, reads as an empty string.
    const auto value = [&](std::optional<std::size_t> column) {
      return column && *column < line.size() ? line[*column].value : std::string();
    };
    const std::string name = value(first) + (value(first).empty() ? "" : " ") + value(last);
    if (name.empty()) continue;  // "Overall average"
    GradedRow& row = rows.emplace_back();
    row.participant = name;
    row.fullName = name;
    const std::optional<FoundVariant> drawn = FindVariantCode(value(question));
    const std::optional<EnumArray<Indicator, std::string>> parts = Parts(value(response));
    // Tested before the variant, so an attempt with nothing answered is NoSubmission even when its
    // question names no code.
    if (!parts) {
      row.outcome = GradedRow::Outcome::NoSubmission;
      continue;
    }
    if (!drawn) {
      row.outcome = GradedRow::Outcome::Unreadable;
      continue;
    }
    row.submission = Submission{drawn->code, drawn->variant, *parts};
    row.marked = MarkVariant(drawn->variant, *parts);
    if (!row.marked) {
      row.outcome = GradedRow::Outcome::NewerGenerator;
    } else if (!std::holds_alternative<IndicatorTexts>(row.marked->check.outcome)) {
      // The marks stay on the row here, so readers must test the outcome as well.
      row.outcome = GradedRow::Outcome::NotComputed;
    }
  }
  return rows;
}

}  // namespace tpm::cli
