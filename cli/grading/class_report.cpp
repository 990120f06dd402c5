/*
 * Turns graded rows into one HTML string. ClassReport first collects pointers to the rows that
 * Graded accepts; the tables of indicators, slips and students read that list and use each row's
 * marks without testing for them, so no other row may reach them. LeftTable goes through all the
 * rows again with a test of its own. The helpers append to the same string, so the order of the
 * calls is the order on the page. UploadAdvice makes plain text in either language, which
 * ClassReport escapes like other text before it goes on the page.
 */
#include "grading/class_report.h"

#include <algorithm>
#include <map>

#include "calc/answer_rule.h"
#include "documents/html_page.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

constexpr std::string_view kTitle = "TPM – výsledky třídy";

// The names with "$" are not CSS values and have to be replaced before a browser reads the sheet.
// The break rules keep a heading with its table and a row on one page, each given under its newer
// and its older property name.
constexpr std::string_view kStyle = R"(body { font-family: $sans; font-size: 10pt; color: $ink; margin: 0; }
h1 { font-size: 15pt; color: $accent; margin: 0 0 2mm; }
h2 { font-size: 12pt; color: $accent; margin: 6mm 0 2mm; break-after: avoid; page-break-after: avoid; }
p { margin: 1mm 0; }
p.source { font-size: 9pt; }
p.upload { border: 0.4mm solid $warning; padding: 2mm 3mm; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 0.8mm 1.5mm; border-bottom: 0.2mm solid $rule; text-align: left; vertical-align: top; }
th { background: $head; }
tr { break-inside: avoid; page-break-inside: avoid; }
td.number { text-align: right; font-family: $mono; white-space: nowrap; }
span.bar { display: inline-block; height: 2.5mm; background: $accent; vertical-align: middle; }
span.value { font-family: $mono; }
@page { size: A4; margin: 12mm; }
)";

// Only `text` goes through AppendHtmlText; `cls` is put into the attribute as it is, so pass fixed
// class names, not data.
void Cell(std::string& out, std::string_view text, std::string_view cls = {}) {
  out += cls.empty() ? "<td>" : "<td class=\"" + std::string(cls) + "\">";
  AppendHtmlText(out, text);
  out += "</td>";
}

std::string Caption(Indicator indicator) { return std::string(kIndicators[indicator].Name()); }

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A text that is empty or all spaces has to leave here, since substr from npos would throw.
  // Otherwise " 9800 " has its first character at 1 and its last at 4, and 4 - 1 + 1 gives the
  // four characters of "9800".
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// "Čistá produkce …: 10000 místo 9800"
std::string WrongText(const GradedRow& row, const WrongResult& wrong) {
  // The row must have a submission and marks. A result left empty is shown as "nic", so that the
  // sentence still has something before "místo".
  const std::string& given = row.submission->results[wrong.indicator];
  return Caption(wrong.indicator) + ": " + (given.empty() ? std::string("nic") : given) + " místo " +
         Trimmed(row.marked->right[wrong.indicator]);
}

// Marks alone are not enough: a quiz attempt whose shift is not computed keeps its marks but has
// no right texts to show. A ChangedInMoodle row with marks counts for a worksheet, although
// LeftTable lists it too.
bool Graded(const GradedRow& row, bool quiz) {
  return row.marked && (row.outcome == GradedRow::Outcome::Graded || (!quiz && row.outcome == GradedRow::Outcome::ChangedInMoodle));
}

void IndicatorTable(std::string& out, const std::vector<const GradedRow*>& graded) {
  out += "<h2>Správné výsledky podle ukazatelů</h2>\n<table>\n<thead><tr><th scope=\"col\">Ukazatel</th>"
         "<th scope=\"col\">Správně</th><th scope=\"col\">Podíl</th></tr></thead>\n<tbody>\n";
  for (Indicator indicator : AllOf<Indicator>()) {
    int right = 0;
    for (const GradedRow* row : graded) right += IsRight(row->marked->check.marks[indicator]) ? 1 : 0;
    // Multiplied before the division, which drops the fraction: 7 right of 9 is 700 / 9 = 77 %.
    // With no graded rows the share is 0 instead of a division by zero.
    const int share = graded.empty() ? 0 : right * 100 / static_cast<int>(graded.size());
    out += "<tr>";
    Cell(out, Caption(indicator));
    Cell(out, std::to_string(right) + " z " + std::to_string(graded.size()), "number");
    // The full bar is 40 mm long, so 77 % gives 77 * 40 / 100 = 30 mm.
    out += "<td><span class=\"bar\" style=\"width: " + std::to_string(share * 40 / 100) + "mm\"></span> " +
           std::to_string(share) + " %</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void SlipTable(std::string& out, const std::vector<const GradedRow*>& graded) {
  struct Slip {
    int students = 0;
    std::string example;
  };
  // Keyed by the text of the slip, so the same wording from different indicators falls into one
  // entry.
  std::map<std::string, Slip> slips;
  for (const GradedRow* row : graded) {
    // The slips already counted for this student. One who makes the same slip in three results
    // adds 1 to it, not 3, because the table counts students.
    std::vector<std::string> counted;
    for (const WrongResult& wrong : row->marked->wrong) {
      if (wrong.mistake.empty() || std::find(counted.begin(), counted.end(), wrong.mistake) != counted.end()) continue;
      counted.push_back(wrong.mistake);
      Slip& slip = slips[wrong.mistake];
      // The count is 0 only before the first student with this slip is added, so the example comes
      // from that row and later ones leave it alone.
      if (slip.students++ == 0) slip.example = row->fullName + " – " + WrongText(*row, wrong);
    }
  }
  out += "<h2>Nejčastější chyby</h2>\n";
  if (slips.empty()) {
    out += "<p>U žádného chybného výsledku nebyla poznána známá chyba.</p>\n";
    return;
  }
  // A map cannot be reordered by its values, so the entries are copied out. They arrive sorted by
  // name, and the stable sort keeps that order among equal counts: A 2, B 5, C 2 becomes B, A, C.
  std::vector<std::pair<std::string, Slip>> sorted(slips.begin(), slips.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second.students > b.second.students; });
  out += "<table>\n<thead><tr><th scope=\"col\">Chyba</th><th scope=\"col\">Studentů</th>"
         "<th scope=\"col\">Příklad</th></tr></thead>\n<tbody>\n";
  for (const auto& [name, slip] : sorted) {
    out += "<tr>";
    Cell(out, name);
    Cell(out, std::to_string(slip.students), "number");
    Cell(out, slip.example);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void StudentTable(std::string& out, const std::vector<const GradedRow*>& graded) {
  out += "<h2>Studenti</h2>\n<table>\n<thead><tr><th scope=\"col\">Student</th><th scope=\"col\">Varianta</th>"
         "<th scope=\"col\">Správně</th><th scope=\"col\">První chybný výsledek</th></tr></thead>\n<tbody>\n";
  for (const GradedRow* row : graded) {
    out += "<tr>";
    // Without a full name the participant stands in, so the first column still tells the rows
    // apart.
    Cell(out, row->fullName.empty() ? row->participant : row->fullName);
    // Written from the variant that was read, not from the code as the student typed it.
    Cell(out, CodeText(row->submission->variant), "number");
    Cell(out, std::to_string(row->marked->rightCount) + " z " + std::to_string(EnumCount<Indicator>), "number");
    if (row->marked->wrong.empty()) {
      Cell(out, "–");
    } else {
      // MarkVariant adds wrong results in indicator order, so the front one is the first on the
      // list of indicators, not the gravest.
      const WrongResult& first = row->marked->wrong.front();
      Cell(out, WrongText(*row, first) + (first.mistake.empty() ? "" : " (" + first.mistake + ")"));
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void LeftTable(std::string& out, const std::vector<GradedRow>& rows, bool quiz) {
  std::vector<const GradedRow*> left;
  for (const GradedRow& row : rows) {
    // Looks at the outcome alone, unlike Graded: a ChangedInMoodle worksheet row with marks stands
    // both here and in the tables above.
    if (row.outcome != GradedRow::Outcome::Graded) left.push_back(&row);
  }
  // With nothing left over, the heading is omitted too.
  if (left.empty()) return;
  out += quiz ? "<h2>Nehodnocené pokusy</h2>\n" : "<h2>Řádky ponechané beze změny</h2>\n";
  out += "<table>\n<thead><tr><th scope=\"col\">Student</th><th scope=\"col\">Důvod</th></tr></thead>\n<tbody>\n";
  for (const GradedRow* row : left) {
    out += "<tr>";
    Cell(out, row->fullName.empty() ? row->participant : row->fullName + " (" + row->participant + ")");
    Cell(out, WhyLeft(Language::Czech, *row));
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

}  // namespace

std::string UploadAdvice(Language language, int written, bool secondPass, int flattenedComments) {
  // Two forms for English and three for Czech, which has different ones for 1, for 2 to 4, and for
  // 5 and more.
  const std::string grades = Count(language, written, {"grade", "grades", "známka", "známky", "známek"});
  // Moodle's own label for the option stays English in the Czech text too, so that the teacher can
  // find it on the screen.
  const std::string tick =
      secondPass ? Say(language, {"the worksheet held grades already, so tick \"Allow updating records that have been "
                                  "modified more recently in Moodle than in the spreadsheet.\"",
                                  "tabulka už známky obsahovala, proto zaškrtněte \"Allow updating records that have "
                                  "been modified more recently in Moodle than in the spreadsheet.\""})
                 : Say(language, {"leave \"Allow updating records that have been modified more recently in Moodle "
                                  "than in the spreadsheet.\" unticked (tick it when you upload a second pass)",
                                  "volbu \"Allow updating records that have been modified more recently in Moodle than "
                                  "in the spreadsheet.\" nechte nezaškrtnutou (zaškrtněte ji při druhém kole)"});
  // {1} is the count with its noun, {3} the bare number, used twice: 25 written gives "Updated 25
  // grades and 25 feedback instances." The text ends without a full stop, because the clause on
  // comments may follow and ClassReport adds the stop itself.
  return Say(language,
             {"{1} written; upload the file in Moodle with Submissions → Actions → \"Upload grading worksheet\"; {2}; "
              "Moodle then answers \"Updated {3} grades and {3} feedback instances.\", fewer where a grade is unchanged",
              "Zapsáno: {1}; soubor nahrajte v Moodlu přes Submissions → Actions → \"Upload grading worksheet\"; {2}; "
              "Moodle pak odpoví \"Updated {3} grades and {3} feedback instances.\", méně, kde se známka nezměnila"},
             {grades, tick, std::to_string(written)}) +
         (flattenedComments == 0
              ? std::string()
              : Say(language,
                    {"; {1} left as they are hold a comment, which the worksheet gives flattened: where Moodle takes "
                     "such a row (a second pass with the option ticked), it stores the flattened text over a formatted "
                     "comment",
                     "; {1} beze změny obsahuje komentář, který tabulka podává zploštělý: kde Moodle takový řádek "
                     "přijme (druhé kolo se zaškrtnutou volbou), uloží zploštělý text místo formátovaného komentáře"},
                    {Count(language, flattenedComments, {"row", "rows", "řádek", "řádky", "řádků"})}));
}

std::string ClassReport(const std::vector<GradedRow>& rows, const ClassReportSource& source) {
  std::string out;
  AppendPageHead(out, kTitle, kStyle);
  out += "<h1>";
  AppendHtmlText(out, kTitle);
  out += "</h1>\n<p class=\"source\">";
  AppendHtmlText(out, std::string(source.quiz ? "Odpovědi testu: " : "Tabulka známek: ") + std::string(source.fileName));
  out += "</p>\n";
  std::vector<const GradedRow*> graded;
  for (const GradedRow& row : rows) {
    // The pointers lead into `rows`, which stays unchanged for the whole call.
    if (Graded(row, source.quiz)) graded.push_back(&row);
  }
  // The total is every row passed in, those left ungraded included.
  out += "<p>Hodnoceno: " + std::to_string(graded.size()) + " z " + std::to_string(rows.size()) +
         (source.quiz ? " pokusů" : " řádků") + ". Pravidlo je stejné jako na stránce kontrola.html: " +
         HtmlText(kRightAnswerRule) + "</p>\n";
  if (source.codesOnly) {
    out += "<p>Bez seznamu třídy: každé odevzdání je hodnoceno podle kódu, který uvádí, bez kontroly, "
           "zda je to kód daného studenta.</p>\n";
  }
  // Only a worksheet goes back to Moodle, so a quiz's report has no upload advice.
  if (!source.quiz) {
    out += "<p class=\"upload\">";
    const std::string advice = UploadAdvice(Language::Czech, source.written, source.secondPass, source.flattenedComments);
    AppendHtmlText(out, advice + ".");
    out += "</p>\n";
  }
  IndicatorTable(out, graded);
  SlipTable(out, graded);
  StudentTable(out, graded);
  LeftTable(out, rows, source.quiz);
  out += kPageTail;
  return out;
}

}  // namespace tpm::cli
