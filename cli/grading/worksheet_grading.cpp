/*
 * Grades a Moodle grading worksheet held in memory: finds columns by header name, matches rows to
 * the class list, marks the online texts and replaces the grade and feedback fields. Each row
 * passes a chain of checks; the first that fails sets its outcome and leaves its bytes alone.
 * Replacements are collected as byte ranges and spliced in at the end, so the rest of the file
 * comes out byte for byte. A class list has to come from VariantsOfClass first, since student and
 * variant are paired by position. A problem with the file as a whole gives a message and no
 * output.
 */
#include "grading/worksheet_grading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "calc/utf8.h"
#include "documents/html_page.h"
#include "grading/moodle_csv.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

// Where the columns of a grading worksheet stand.
struct WorksheetColumns {
  // ColumnsOf refuses a header without these four, so the 0 stands only until they are found. The
  // optional ones below may be missing: they then read as empty, and no feedback is written.
  std::size_t identifier = 0, grade = 0, maximum = 0, text = 0;
  std::optional<std::size_t> fullName, idNumber, status, changeable, submitted, gradeModified, feedback;
};

// The name has to match exactly, case and blanks included. Of two columns with the same name the
// first one counts.
std::optional<std::size_t> ColumnOf(const std::vector<CsvSpan>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i].value == name) return i;
  }
  return std::nullopt;
}

std::variant<WorksheetColumns, std::string> ColumnsOf(const std::vector<CsvSpan>& header) {
  WorksheetColumns columns;
  const auto required = [&](std::string_view name, std::size_t& at) {
    const std::optional<std::size_t> found = ColumnOf(header, name);
    if (found) at = *found;
    return found.has_value();
  };
  // Each name is paired with the member its position goes to. The loop stops at the first missing
  // one, so the message names a single column even when several are missing.
  for (auto [name, at] : {std::pair<std::string_view, std::size_t*>{"Identifier", &columns.identifier},
                          {"Grade", &columns.grade},
                          {"Maximum grade", &columns.maximum},
                          {"Online text", &columns.text}}) {
    if (!required(name, *at)) {
      return Say({"the file has no column \"{1}\": it is not a grading worksheet of an assignment with online text, "
                  "downloaded with Moodle's texts in English",
                  "soubor nemá sloupec \"{1}\": není to tabulka známek úkolu s online textem stažená z Moodlu "
                  "s anglickými texty"},
                 {name});
    }
  }
  columns.fullName = ColumnOf(header, "Full name");
  columns.idNumber = ColumnOf(header, "ID number");
  columns.status = ColumnOf(header, "Status");
  columns.changeable = ColumnOf(header, "Grade can be changed");
  columns.submitted = ColumnOf(header, "Last modified (submission)");
  columns.gradeModified = ColumnOf(header, "Last modified (grade)");
  columns.feedback = ColumnOf(header, "Feedback comments");
  return columns;
}

// The delimiter of the header line: Moodle's ",", or what a spreadsheet saved.
char DelimiterOf(std::string_view bytes) {
  // Without a line end find gives npos, and substr then takes the whole text as the header.
  const std::string_view line = bytes.substr(0, bytes.find('\n'));
  char best = ',';
  std::size_t most = 0;
  for (char candidate : {',', ';', '\t'}) {
    const auto count = static_cast<std::size_t>(std::count(line.begin(), line.end(), candidate));
    // Strictly more, so a tie stays with the earlier candidate and a header with none of the three
    // keeps ",".
    if (count > most) most = count, best = candidate;
  }
  return best;
}

// Steps by the length of each decoded character and stops at the first place where the decoder
// gives no code point. An empty text passes.
bool IsUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Character character = DecodeUtf8(bytes.substr(at));
    if (!character.codePoint) return false;
    at += character.length;
  }
  return true;
}

// A grade as Moodle writes it in the teacher's language: "11.00", "11,00",
// "1 000,00" (a space or U+00A0 between thousands).
std::optional<double> GradeValue(std::string_view text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == ' ') continue;
    // U+00A0 takes two bytes in UTF-8: this step skips the first and the loop's own step the
    // second.
    if (text.substr(at).starts_with("\xC2\xA0")) {
      ++at;
      continue;
    }
    plain += text[at] == ',' ? '.' : text[at];
  }
  // Digits, at most one decimal mark, more digits: a grade, not any number.
  double value = 0;
  // 0 until the decimal mark, then the weight of the last digit read. "11,50" gives 11, then 5 *
  // 0.1 and 0 * 0.01, so 11.5. A second mark finds the scale no longer 0 and is refused, so
  // "1.000,00" is no grade.
  double scale = 0;
  bool digits = false;
  for (char c : plain) {
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        scale /= 10;
        value += (c - '0') * scale;
      }
    } else {
      return std::nullopt;
    }
  }
  // Refuses an empty text, blanks alone and a lone decimal mark, while "5," is read as 5 and ",5"
  // as 0.5.
  if (!digits) return std::nullopt;
  return value;
}

// A date as Moodle writes it in English, to the minute, as a number that
// grows with time: "Saturday, 19 December 2026, 4:25 PM" -> 202612191625.
// None for "-" and any other text.
std::optional<long long> MinuteOf(std::string_view text) {
  static constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
  // The first ", " ends the weekday, which is dropped without a look at its spelling. "-" has no
  // such comma and ends here.
  const std::size_t comma = text.find(", ");
  if (comma == std::string_view::npos) return std::nullopt;
  std::string rest(text.substr(comma + 2));
  int day = 0, year = 0, hour = 0, minute = 0;
  char month[16] = {}, half[3] = {};
  // The widths 15 and 2 leave room for the closing NUL in the arrays of 16 and 3. All six parts
  // have to be read; a 24-hour time without AM or PM gives five and is refused.
  if (std::sscanf(rest.c_str(), "%d %15s %d, %d:%d %2s", &day, month, &year, &hour, &minute, half) != 6) {
    return std::nullopt;
  }
  const auto* found = std::find(std::begin(kMonths), std::end(kMonths), std::string_view(month));
  if (found == std::end(kMonths) || hour < 1 || hour > 12) return std::nullopt;
  const std::string_view ampm(half);
  if (ampm != "AM" && ampm != "PM") return std::nullopt;
  // hour % 12 turns 12 into 0 before the half day is added: 12:05 AM gives 0, 12:05 PM gives 12,
  // and 4:25 PM gives 16.
  const long long hours = hour % 12 + (ampm == "PM" ? 12 : 0);
  const long long months = found - std::begin(kMonths) + 1;
  // Two decimal places for each part below the year, so a later date gives a larger number. The
  // result is good for comparing only: the difference of two such numbers is no count of minutes.
  return (((year * 100LL + months) * 100 + day) * 100 + hours) * 100 + minute;
}

// "9", or "4.09" when the share is no whole number.
std::string GradeText(int right, double maximum) {
  // Multiplied before it is divided, then rounded to two decimals: 9 right with a maximum of 11
  // give 99 / 11 = 9, and with a maximum of 5 they give 45 / 11 = 4.0909…, so 4.09.
  const double grade = std::round(right * maximum / static_cast<double>(EnumCount<Indicator>) * 100) / 100;
  char text[32];
  // Tested after the rounding, so a share that rounds to a whole number is written without
  // decimals.
  if (grade == std::floor(grade)) {
    std::snprintf(text, sizeof text, "%.0f", grade);
  } else {
    std::snprintf(text, sizeof text, "%.2f", grade);
  }
  return text;
}

// A name's words in lower case, sorted: "Novák Jiří" and "Jiří Novák" are one.
std::string NameKey(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t at = 0; at <= name.size();) {
    // The loop makes one round past the last byte with a made-up space, which pushes the last
    // word. Its length of 1 then ends the loop.
    const bool end = at == name.size();
    const Utf8Character character = end ? Utf8Character{U' ', 1} : DecodeUtf8(name.substr(at));
    // Bytes that do not decode count as U+FFFD, so they stay part of a word instead of splitting
    // it.
    char32_t point = character.codePoint.value_or(U'\uFFFD');
    if (point == U' ' || point == U'\t' || point == U'\u00A0') {
      if (!word.empty()) words.push_back(std::exchange(word, {}));
    } else {
      if (point >= U'A' && point <= U'Z') point += 0x20;
      // These capitals lie 0x20 below their small letters, "Á" U+00C1 and "á" U+00E1 for one.
      // U+00D7 in the middle of the range is the multiplication sign and stays as it is.
      if (point >= U'\u00C0' && point <= U'\u00DE' && point != U'\u00D7') point += 0x20;
      if (point >= U'\u0100' && point <= U'\u017F' && point % 2 == 0 && point != U'\u0138') point += 1;
      AppendUtf8(word, point);
    }
    at += character.length;
  }
  // Sorted by bytes, not by any alphabet: the key is only compared with other keys, so a fixed
  // order is enough.
  std::sort(words.begin(), words.end());
  std::string key;
  // The space after each word keeps the word bounds in the key, so "an na" and "anna" stay
  // different.
  for (const std::string& each : words) key += each + ' ';
  return key;
}

// Changes A to Z only and leaves other bytes alone; FindStudent uses it to compare ID numbers
// regardless of case.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

// The student of the list a row stands for, or why none.
struct Match {
  // When this is set, problem keeps its default and means nothing, so callers have to look here
  // first.
  std::optional<std::size_t> student;
  GradedRow::Outcome problem = GradedRow::Outcome::NotInClass;
};

// A matching ID number decides alone, without a look at the name. Otherwise the name has to fit
// exactly one student: none gives NotInClass, two or more SameName.
Match FindStudent(const ClassVariants& roster, std::string_view fullName, std::string_view idNumber) {
  const std::vector<Student>& students = roster.students;
  if (!idNumber.empty()) {
    for (std::size_t i = 0; i < students.size(); ++i) {
      if (!students[i].number.empty() && Lower(students[i].number) == Lower(idNumber)) return {i};
    }
  }
  std::vector<std::size_t> named;
  const std::string key = NameKey(fullName);
  for (std::size_t i = 0; i < students.size(); ++i) {
    // A namesake with another number is another student.
    const bool otherNumber = !idNumber.empty() && !students[i].number.empty();
    // When the row has an ID number that matched nobody, only students listed without a number can
    // still be found by name. When the row has none, every student can.
    if (NameKey(students[i].name) == key && !otherNumber) named.push_back(i);
  }
  if (named.size() == 1) return {named.front()};
  if (named.empty()) return {std::nullopt, GradedRow::Outcome::NotInClass};
  return {std::nullopt, GradedRow::Outcome::SameName};
}

// Character data for the feedback: HTML-escaped, and a backslash as a
// reference, since Moodle's reader takes a backslash before a quote for an
// escape and runs the field on.
std::string FeedbackText(std::string_view text) { return HtmlTextReferencing(text, '\\'); }

std::string Trimmed(std::string_view text) {
  // Strips spaces only, not tabs or U+00A0. A text of spaces alone gives an empty one, which the
  // callers take as nothing there.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string Caption(Indicator indicator) {
  std::string caption(kIndicators[indicator].Name());
  const std::string_view unit = kIndicators[indicator].unit;
  return unit.empty() ? caption : caption + " [" + std::string(unit) + "]";
}

}  // namespace

// The variant at position i belongs to the student at position i. Since the sequence is drawn in
// list order, moving a student in the list changes whose variant is whose.
ClassVariants VariantsOfClass(std::vector<Student> students, GeneratorRequest generator) {
  ClassVariants roster{std::move(students), {}};
  // Replaces whatever count the caller set. It is taken from the roster because students has been
  // moved from by now.
  generator.count = static_cast<long>(roster.students.size());
  VariantSequence sequence(generator);
  for (std::size_t i = 0; i < roster.students.size(); ++i) roster.variants.push_back(sequence.Next());
  return roster;
}

// Collects plain text lines and escapes each one only when joining them, so texts typed by the
// student cannot add markup and "<br>" is the only tag put in.
std::string FeedbackHtml(const Submission& submission, const MarkedVariant& marked) {
  std::vector<std::string> lines;
  lines.push_back("Správně " + std::to_string(marked.rightCount) + " z " + std::to_string(EnumCount<Indicator>) +
                  " výsledků (varianta " + CodeText(submission.variant) + ").");
  const AnswerCheck& check = marked.check;
  // Only the first wrong result is explained, with its formula in symbols and in the student's
  // numbers; the others show just in the count. The mistake and hint lines appear only when the
  // check has them.
  if (check.firstWrong) {
    const Indicator wrong = *check.firstWrong;
    const std::string given = submission.results[wrong].empty() ? "nic" : submission.results[wrong];
    lines.push_back("První chybný výsledek: " + Caption(wrong) + ": odevzdáno " + given + ", správně " +
                    Trimmed(marked.right[wrong]) + ".");
    lines.push_back("Vzorec: " + std::string(kIndicators[wrong].Name()) + " = " + check.formulaInSymbols);
    lines.push_back("S čísly vaší směny: " + check.formulaInNumbers);
    if (!check.mistake.empty()) lines.push_back("Nejspíš: " + check.mistake + ".");
    if (!check.hint.empty()) lines.push_back(check.hint);
  } else if (!marked.wrong.empty()) {
    lines.push_back("Chybí výsledek: " + Caption(marked.wrong.front().indicator) + ".");
  }
  std::string html;
  for (const std::string& line : lines) html += (html.empty() ? "" : "<br>") + FeedbackText(line);
  return html;
}

// Success sets no outcome, so the row has to come in as Graded and keeps that. Every failure
// overwrites it, and the submission stays in the row for all of them but Unreadable.
void MarkSubmission(GradedRow& row, std::string_view text, const std::optional<ClassVariants>& roster,
                    std::optional<std::size_t> student) {
  auto read = ReadSubmission(text);
  if (auto* unreadable = std::get_if<UnreadableSubmission>(&read)) {
    row.outcome = GradedRow::Outcome::Unreadable;
    row.unreadable = *unreadable;
    return;
  }
  row.submission = std::get<Submission>(std::move(read));
  const Variant& variant = row.submission->variant;
  // Checked before marking, so a code that is not the student's own gets no marks. Without a class
  // list or a student this is skipped, and any code that can be read is marked.
  if (roster && student && !SameShift(roster->variants[*student], variant)) {
    const auto owner = std::find_if(roster->variants.begin(), roster->variants.end(),
                                    [&](const Variant& given) { return SameShift(given, variant); });
    row.outcome = owner == roster->variants.end() ? GradedRow::Outcome::UnknownCode : GradedRow::Outcome::ForeignCode;
    // The position of the variant found is also the position of its student, since both lists run
    // in parallel.
    if (owner != roster->variants.end()) row.owner = roster->students[static_cast<std::size_t>(owner - roster->variants.begin())].name;
    return;
  }
  row.marked = MarkVariant(variant, row.submission->results);
  // No result means the code comes from a newer generator. A result whose check holds no indicator
  // texts means the shift could not be computed, and its count must not become a grade.
  if (!row.marked) {
    row.outcome = GradedRow::Outcome::NewerGenerator;
  } else if (!std::holds_alternative<IndicatorTexts>(row.marked->check.outcome)) {
    row.outcome = GradedRow::Outcome::NotComputed;
  }
}

std::string WhyLeft(Language language, const GradedRow& row) {
  using enum GradedRow::Outcome;
  // The four cases that use the submission's code rely on MarkSubmission having stored it before
  // setting their outcome; setting one of them elsewhere without a submission would break this.
  switch (row.outcome) {
    case Graded: return {};
    case NoSubmission: return Say(language, {"no submission", "nic neodevzdal(a)"});
    case Unreadable: return WhyUnreadable(language, row.unreadable);
    case NotInClass: return Say(language, {"not in the class list", "není v seznamu třídy"});
    case SameName:
      return Say(language, {"more students of this name in the class list, and no ID number tells them apart",
                            "v seznamu třídy je více studentů tohoto jména a žádné osobní číslo je nerozliší"});
    case ForeignCode:
      return Say(language, {"the code {1} is the variant of {2}, not this student's own",
                            "kód {1} je varianta studenta {2}, ne jeho vlastní"},
                 {row.submission->code, row.owner});
    case UnknownCode:
      return Say(language, {"the code {1} is no student's of this class list and seed",
                            "kód {1} nepatří nikomu z tohoto seznamu třídy a seedu"},
                 {row.submission->code});
    case NotComputed:
      return Say(language, {"the variant {1} cannot be computed (a refused shift): grade by hand",
                            "variantu {1} nelze spočítat (odmítnutá směna): ohodnoťte ručně"},
                 {row.submission->code});
    case NewerGenerator:
      return Say(language, {"the code {1} comes from a newer tpm-calc", "kód {1} pochází z novějšího tpm-calc"},
                 {row.submission->code});
    case GradeLocked: return Say(language, {"Moodle says the grade cannot be changed", "známku podle Moodlu nelze měnit"});
    case ChangedInMoodle:
      // The first grade is the text found in the worksheet, the second the one worked out here and
      // not written.
      return Say(language, {"graded {1} in Moodle already, not {2}: kept", "v Moodlu už má známku {1}, ne {2}: ponechána"},
                 {row.previousGrade, row.grade});
  }
  return {};
}

std::variant<GradedWorksheet, std::string> GradeWorksheet(std::string_view bytes,
                                                          const std::optional<ClassVariants>& roster) {
  // Comes first, since the header names, student names and results are all read as UTF-8 further
  // on.
  if (!IsUtf8(bytes)) {
    return Say({"the worksheet is not UTF-8: upload and download it from Moodle as it is, or save it as \"CSV UTF-8\"",
                "tabulka známek není v UTF-8: použijte ji tak, jak ji Moodle stáhl, nebo ji uložte jako \"CSV UTF-8\""});
  }
  const char delimiter = DelimiterOf(bytes);
  const std::optional<MoodleCsv> csv = ReadMoodleCsv(bytes, delimiter);
  if (!csv || csv->lines.empty()) return Say({"the worksheet has a quote that is never closed", "v tabulce známek chybí uzavírací uvozovka"});
  auto found = ColumnsOf(csv->lines.front());
  if (auto* problem = std::get_if<std::string>(&found)) return *problem;
  const WorksheetColumns& columns = std::get<WorksheetColumns>(found);
  const std::size_t width = csv->lines.front().size();
  GradedWorksheet graded;
  struct Replacement {
    // A half-open range of byte positions in the input: begin is the first byte replaced, end the
    // first one kept.
    std::size_t begin, end;
    std::string text;
  };
  std::vector<Replacement> replacements;
  for (std::size_t i = 1; i < csv->lines.size(); ++i) {
    const std::vector<CsvSpan>& line = csv->lines[i];
    // Has to come before any field is read, because the column positions were taken from the
    // header and would run past a shorter line. One such row refuses the whole file, whatever was
    // graded before it.
    if (line.size() != width) {
      return Say({"row {1} of the worksheet has {2} fields, the header {3}: Moodle would ignore the whole file",
                  "řádek {1} tabulky známek má {2} polí, záhlaví {3}: Moodle by celý soubor pominul"},
                 {std::to_string(i + 1), std::to_string(line.size()), std::to_string(width)});
    }
    // A missing column reads as empty, so the checks below take it as not locked, no known date
    // and no ID number.
    const auto value = [&](std::optional<std::size_t> column) {
      return column ? std::string_view(line[*column].value) : std::string_view();
    };
    // Added before any check can leave the loop, so rows[i] stays paired with lines[i + 1], which
    // the count of comments after the loop needs.
    GradedRow& row = graded.rows.emplace_back();
    row.participant = line[columns.identifier].value;
    row.fullName = value(columns.fullName);
    std::optional<std::size_t> student;
    const std::string text = Trimmed(line[columns.text].value);
    const std::string previous = Trimmed(line[columns.grade].value);
    // One grade anywhere is enough, even in a row without a submission.
    if (!previous.empty()) graded.secondPass = true;
    if (text.empty() || value(columns.status).starts_with("No submission")) {
      row.outcome = GradedRow::Outcome::NoSubmission;
      continue;
    }
    if (roster) {
      const Match match = FindStudent(*roster, row.fullName, Trimmed(value(columns.idNumber)));
      if (!match.student) {
        row.outcome = match.problem;
        continue;
      }
      student = match.student;
    }
    MarkSubmission(row, text, roster, student);
    if (row.outcome != GradedRow::Outcome::Graded) continue;
    const std::optional<double> maximum = GradeValue(line[columns.maximum].value);
    // With no readable maximum the number of results stands in for it, so the grade is the count
    // itself: 9 right give "9".
    row.grade = GradeText(row.marked->rightCount, maximum.value_or(EnumCount<Indicator>));
    // Asked only after the grade is worked out, so a locked row still carries the grade it would
    // have had.
    if (value(columns.changeable) == "No") {
      row.outcome = GradedRow::Outcome::GradeLocked;
      continue;
    }
    const std::optional<double> before = GradeValue(previous);
    // A grade set otherwise in Moodle is kept, unless the student submitted again after it.
    const std::optional<long long> submitted = MinuteOf(value(columns.submitted));
    const std::optional<long long> gradedAt = MinuteOf(value(columns.gradeModified));
    const bool resubmitted = submitted && gradedAt && *submitted > *gradedAt;
    // A grade of 9.00 against a new 9 is the same and is written again with fresh feedback; 8
    // against 9 is kept, and so is a text that is no number. The 0.005 is half of the last decimal
    // written. If either date cannot be read, the row does not count as resubmitted and the old
    // grade stays.
    if (!previous.empty() && !resubmitted && (!before || std::fabs(*before - *GradeValue(row.grade)) > 0.005)) {
      row.outcome = GradedRow::Outcome::ChangedInMoodle;
      row.previousGrade = previous;
      continue;
    }
    // Nothing is changed yet: the positions refer to the input and would shift if the text were
    // edited here.
    replacements.push_back({line[columns.grade].begin, line[columns.grade].end, MoodleCsvField(row.grade, delimiter)});
    if (columns.feedback) {
      const CsvSpan& feedback = line[*columns.feedback];
      replacements.push_back({feedback.begin, feedback.end,
                              MoodleCsvField(FeedbackHtml(*row.submission, *row.marked), delimiter)});
    }
    ++graded.written;
  }
  for (std::size_t i = 0; i < graded.rows.size(); ++i) {
    const bool left = graded.rows[i].outcome != GradedRow::Outcome::Graded;
    // Counts the rows left as they are that already hold a feedback comment; the + 1 steps over
    // the header line.
    if (left && columns.feedback && !Trimmed(csv->lines[i + 1][*columns.feedback].value).empty()) ++graded.flattenedComments;
  }
  // The splice below only moves forward, and the feedback column may stand before the grade
  // column, so the order in which they were added is not enough.
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
  std::size_t copied = 0;
  // Copies the bytes up to each range, then the new text, and goes on after the range: for 10 to
  // 12 it takes bytes 0 to 9, the text, then from 12 on. With no replacements the output equals
  // the input.
  for (const Replacement& replacement : replacements) {
    graded.bytes.append(bytes.substr(copied, replacement.begin - copied));
    graded.bytes += replacement.text;
    copied = replacement.end;
  }
  graded.bytes.append(bytes.substr(copied));
  return graded;
}

}  // namespace tpm::cli
