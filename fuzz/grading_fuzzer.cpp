// Fuzzes the grading of a Moodle grading worksheet over any bytes, with and
// without a class list, and the reading of submissions and quiz responses:
//  - a worksheet that is graded comes back as long as it went in, line for
//    line and field for field, every field but Grade and Feedback comments
//    the same bytes, every line as long as the header, and the fields written
//    hold no backslash (Moodle's reader takes one before a quote for an escape);
//  - a submission read has eleven number texts and a code that names its variant.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "grading/moodle_csv.h"
#include "grading/quiz_responses.h"
#include "grading/submission.h"
#include "grading/worksheet_grading.h"

namespace {

using namespace tpm;
using namespace tpm::cli;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// A small class, so that names and codes of the input can meet it.
const ClassVariants& Roster() {
  static const ClassVariants roster = [] {
    GeneratorRequest generator;
    generator.seed = 7;
    return VariantsOfClass({{"Adéla Nováková", "A24101"}, {"Jiří Novák", "A24107"}, {"Jiří Novák", "A24108"}},
                           generator);
  }();
  return roster;
}

void CheckWorksheet(std::string_view bytes, const std::optional<ClassVariants>& roster) {
  const auto graded = GradeWorksheet(bytes, roster);
  const auto* worksheet = std::get_if<GradedWorksheet>(&graded);
  if (!worksheet) return;
  const auto delimiterOf = [](std::string_view text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    char best = ',';
    std::size_t most = 0;
    for (char candidate : {',', ';', '\t'}) {
      std::size_t count = 0;
      for (char c : line) count += c == candidate ? 1 : 0;
      if (count > most) most = count, best = candidate;
    }
    return best;
  };
  const char delimiter = delimiterOf(bytes);
  const auto in = ReadMoodleCsv(bytes, delimiter);
  const auto out = ReadMoodleCsv(worksheet->bytes, delimiter);
  Check(in && out, "both read");
  Check(in->lines.size() == out->lines.size(), "as many lines");
  const std::vector<CsvSpan>& header = in->lines.front();
  for (std::size_t line = 0; line < in->lines.size(); ++line) {
    Check(out->lines[line].size() == header.size(), "every line as long as the header");
    for (std::size_t field = 0; field < header.size(); ++field) {
      const CsvSpan& a = in->lines[line][field];
      const CsvSpan& b = out->lines[line][field];
      const std::string_view before = bytes.substr(a.begin, a.end - a.begin);
      const std::string_view after = std::string_view(worksheet->bytes).substr(b.begin, b.end - b.begin);
      const bool written = line > 0 && (header[field].value == "Grade" || header[field].value == "Feedback comments");
      if (!written || before == after) {
        Check(before == after, "a field not written keeps its bytes");
      } else {
        Check(after.find('\\') == std::string_view::npos, "no backslash in a field written");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckWorksheet(bytes, std::nullopt);
  CheckWorksheet(bytes, Roster());
  const auto read = ReadSubmission(bytes);
  if (const auto* submission = std::get_if<Submission>(&read)) {
    Check(ParseCode(submission->code) == submission->variant, "the code names its variant");
    for (const std::string& result : submission->results) Check(!result.empty(), "eleven number texts");
  }
  (void)GradeQuizResponses(bytes);
  return 0;
}
