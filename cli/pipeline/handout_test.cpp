#include "pipeline/shift_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "calc/testing/worked_examples.h"
#include "documents/html_page.h"

namespace tpm::cli {
namespace {

const std::string kExampleA = test::Joined(test::kExampleA.entries) + "\n";
const std::string kExampleC = test::Joined(test::kExampleC.entries) + "\n";
const std::string kExampleD = test::Joined(test::kExampleD.entries) + "\n";

class Report : public ::testing::Test {
 protected:
  // The page for `input`, entries typed with `separator`.
  static std::string Write(const std::string& input, char32_t separator = U',',
                           DocumentKind kind = DocumentKind::Handout) {
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
    char* output = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&output, &size);
    EXPECT_EQ(WriteDocument(kind, in, out, ReadOptions{';', separator, HeaderMode::Auto}), BatchEnd::InputRead);
    std::fclose(in);
    std::fclose(out);
    std::string page(output, size);
    std::free(output);
    return page;
  }

  // Whether xmllint, an XML parser, reads the page as well-formed.
  static bool WellFormed(const std::string& page) {
    const auto path = std::filesystem::temp_directory_path() / ("tpm-report-" + std::to_string(::getpid()) + ".html");
    std::ofstream(path) << page;
    const int status = std::system(("xmllint --noout '" + path.string() + "' 2>&1").c_str());
    std::filesystem::remove(path);
    return status == 0;
  }

  static int Count(const std::string& page, const std::string& what) {
    int count = 0;
    for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++count;
    return count;
  }
};

TEST_F(Report, ExamplesAreShownAsTheWindowShowsThem) {
  const std::string page = Write(kExampleA + kExampleC + kExampleD);
  EXPECT_TRUE(WellFormed(page));
  EXPECT_EQ(Count(page, "<section class=\"record\">"), 3);
  EXPECT_NE(page.find("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"cs\""), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  for (const char* reference : {"src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(page.find(reference), std::string::npos) << "no outside resource: " << reference;
  }
  // Example A: every indicator text, leading blanks kept, and a formula with its numbers.
  for (std::string_view text : test::kExampleA.results) {
    EXPECT_NE(page.find(">" + std::string(text) + "<"), std::string::npos) << text;
  }
  EXPECT_NE(page.find("28800 − 1800 − 1800 = 25200"), std::string::npos);
  EXPECT_NE(page.find("<td>" + HtmlText(kInputs[InputField::Tpcs].Name()) + "</td>"), std::string::npos);
  EXPECT_NE(page.find("světová třída – dostupnost 90 %"), std::string::npos);
  // Example C: negative results are shown and drawn.
  EXPECT_NE(page.find(">-0,4000<"), std::string::npos);
  EXPECT_NE(page.find(">    -50<"), std::string::npos);
  // Example D: the refusal and the condition that failed, with its numbers.
  EXPECT_NE(page.find(">Okno hlásí: „Pro zadané honoty nelze spočítat produktivitu údržby!“<"), std::string::npos);
  EXPECT_NE(page.find(">Pro zadané hodnoty nelze ukazatele spočítat, protože: Produktivní čas směny není kladný.<"),
            std::string::npos);
  EXPECT_NE(page.find("3600 − 2000 − 1600 = 0"), std::string::npos);
}

TEST_F(Report, EntryTextsCanAddNoMarkup) {
  const std::string hostile =
      "<script>alert(1)</script>;\"x\"\"y\";a&b;]]>;\"<img src=x onerror=alert(1)>\";\"1\x01\x1b\";"
      "1;1;1;1;1;1\n";
  const std::string page = Write(hostile);
  EXPECT_TRUE(WellFormed(page));
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("x&quot;y"), std::string::npos);
  EXPECT_NE(page.find("a&amp;b"), std::string::npos);
  EXPECT_NE(page.find("]]&gt;"), std::string::npos);
  EXPECT_NE(page.find("1\u2401\u241B"), std::string::npos);  // control characters made visible
  // The error text quotes the first bad entry, escaped as well.
  EXPECT_NE(page.find("&#39;&lt;script&gt;alert(1)&lt;/script&gt;&#39; is not a valid floating point value."),
            std::string::npos);
}

// Every number the page writes goes through the escaping, whatever the
// separator: example D typed with "&" and half a second more of Tosob is
// refused, and its times show "&amp;".
TEST_F(Report, NumbersAreEscapedLikeEveryOtherText) {
  std::string entries = kExampleD;
  entries.replace(entries.find("1600"), 4, "1600&5");
  const std::string page = Write(entries, U'&');
  EXPECT_TRUE(WellFormed(page));
  EXPECT_NE(page.find("3600 − 2000 − 1600&amp;5 = -0&amp;5"), std::string::npos);
}

// Each page says from which input line its record came.
TEST_F(Report, FailuresDoNotStopTheReport) {
  const std::string page = Write("1;2;3\n\n" "1E400;1;1;1;1;1;1;1;1;1;1;1\n" "\"1\n" +
                                 kExampleA.substr(0, kExampleA.size() - 1) + "\"x\n" + kExampleA);
  EXPECT_TRUE(WellFormed(page));
  EXPECT_EQ(Count(page, "<section class=\"record\">"), 4);
  EXPECT_NE(page.find("The record on line 1 has 3 fields instead of 12 (or 13 with a label first)."),
            std::string::npos);
  EXPECT_NE(page.find("<td class=\"field\">3</td>"), std::string::npos);
  EXPECT_NE(page.find("Floating point overflow."), std::string::npos);
  EXPECT_NE(page.find("The record on line 4 has a quote inside a quoted field that is not doubled on line 5."),
            std::string::npos);
  EXPECT_NE(page.find("> 122500<"), std::string::npos);
  for (const char* line : {"<h1>Směna 1</h1><p class=\"note\">Řádek 1 vstupního souboru</p>",
                           "<h1>Směna 2</h1><p class=\"note\">Řádek 3 vstupního souboru</p>",
                           "<h1>Směna 3</h1><p class=\"note\">Řádek 4 vstupního souboru</p>",
                           "<h1>Směna 4</h1><p class=\"note\">Řádek 6 vstupního souboru</p>"}) {
    EXPECT_NE(page.find(line), std::string::npos) << line;
  }
}

// An error page names the field whose text failed, by caption and symbol,
// as the computation names it: also a text beyond the double range, and not
// an earlier field whose text the message happens to quote; an overflow in a
// formula names none.
TEST_F(Report, AnErrorPageNamesItsField) {
  const std::string page = Write("28800;1800;1800;1200;900;600;300;0.5;10000;150;50;12,5\n"
                                 "1E400;1;1;1;1;1;1;1;1;1;1;1\n"
                                 "1;0;0;0;'1';0;0;1;1;0;0;1\n"
                                 "28800;1800;1800;1200;900;600;300;0,5;10000;150;50;1E305\n");
  EXPECT_EQ(Count(page, "<p>Chybné pole: "), 3);
  for (const char* named : {"<p>Chybné pole: Jmenovitá (teoretická) výkonnost výrobního zařízení [kus/s] (Wjm)</p>",
                            "<p>Chybné pole: Provozní čas směny [s] (Tpcs)</p>", "(Tup)</p>"}) {
    EXPECT_EQ(Count(page, named), 1) << named;
  }
}

// A long entry text is shown whole, escaped in pieces that split no character.
TEST_F(Report, ShowsLongEntryTextsWhole) {
  std::string text, escaped;
  for (int i = 0; i < 20000; ++i) {
    text += i % 3 == 0 ? "&" : "č";
    escaped += i % 3 == 0 ? "&amp;" : "č";
  }
  const std::string page = Write(text + ";1;1;1;1;1;1;1;1;1;1;1\n");
  EXPECT_TRUE(WellFormed(page));
  EXPECT_NE(page.find("<td class=\"entry\">" + escaped + "</td>"), std::string::npos);
}

// Bars of values below 0 or far above 100 % stay inside the drawing: the
// axis stretches to take them in.
TEST_F(Report, EveryBarStaysInsideItsDrawing) {
  const std::string page = Write(kExampleC +  // negative quality
                                 "1000;-500;100;50;50;0;0;0,01;5000;0;0;1\n");  // negative Torg, 3.6x performance
  const std::regex rect(R"re(<rect x="(-?[0-9.]+)" y="[0-9.]+" width="([0-9.]+)")re");
  int rects = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), rect); it != std::sregex_iterator(); ++it) {
    const double x = std::stod((*it)[1]);
    const double width = std::stod((*it)[2]);
    EXPECT_GE(x, 0);
    EXPECT_LE(x + width, 700.01);
    ++rects;
  }
  EXPECT_EQ(rects, 2 * (14 + 5 + 4));  // the losses and both products, per shift
}

// Example A under a header with labels: the page is titled by its label, the
// six big losses are drawn with their seconds, ratios are also in per cent,
// and implausible entries get notes instead of a refusal.
TEST_F(Report, LossesPercentagesAndPlausibilityNotes) {
  const std::string page = Write("Směna;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV\n"
                                 "Ranní;" + kExampleA +
                                 ";1000;-500;100;50;50;0;0;0,01;5000;3000;3000;1\n");
  EXPECT_TRUE(WellFormed(page));
  EXPECT_NE(page.find("<h1>Ranní</h1>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Směna 2</h1>"), std::string::npos);
  // Speed loss 22200 − 10000/0,5, process defects 150/0,5, start-up 50/0,5, value-adding 9800/0,5.
  for (const char* seconds : {">2200 s<", ">300 s<", ">100 s<", ">19600 s<"}) {
    EXPECT_NE(page.find(seconds), std::string::npos) << seconds;
  }
  EXPECT_NE(page.find(">87,50 %<"), std::string::npos);
  EXPECT_NE(page.find("nazývá OEE"), std::string::npos);
  EXPECT_EQ(Count(page, "class=\"notes\""), 1);
  for (const char* note : {"Záporné zadané hodnoty: Torg = -500.", "Zchyb + Znab = 6000 kusů",
                           "na více než 100 % (38461,5 %)"}) {
    EXPECT_NE(page.find(note), std::string::npos) << note;
  }
}

// The page's own sentences in the words a Czech teacher would print, never
// the earlier ones; OEE is named by the caption of the indicator it is.
TEST_F(Report, ReadsAsCorrectCzech) {
  const std::string page = Write(kExampleA + "1000;-500;100;50;50;0;0;0,01;5000;3000;3000;1\n");
  struct Case {
    const char* present;  // or nullptr
    const char* absent;   // or nullptr
  };
  const Case cases[] = {
      {"Efektivita výrobního zařízení ovlivněná údržbou je součinem dostupnosti, výkonnosti a kvality; "
       "právě tento ukazatel většina literatury nazývá OEE.",                         "je součin dostupnost"},
      {"Celková efektivita výrobního zařízení navíc započítává i organizační čas: je ještě vynásobena "
       "využitím provozního času směny, a proto je nižší.",                          "násobí ještě"},
      {nullptr,                                                                     "efektivnost"},
      {"odpovídá veličinám této kapitoly takto: 1. poruchy = Tup, 2. přestavování a seřizování = Tps, "
       "3. krátkodobé prostoje a chod naprázdno = Ttp, 4. snížená rychlost = operativní čas − Qh/Wjm, "
       "5. vady v procesu = Zchyb/Wjm, 6. náběh výroby = Znab/Wjm.",                "1 poruchy"},
      {">Ttp  ztráta 3: krátkodobé prostoje a chod naprázdno<",                      "malé prostoje"},
      {"Svislá čárka u pruhu ukazuje",                                              "u sloupce"},
      {"dostupnost 90 %, výkonnost 95 %, kvalita 99,9 %, celkem 85 %",              "výkon 95"},
      {"<h2>Šest velkých ztrát v časovém vyjádření</h2>",                           "jako čas"},
      {"aria-label=\"Šest velkých ztrát v časovém vyjádření\"",                     nullptr},
      {"<p class=\"note\">Řádek 2 vstupního souboru</p>",                           "Řádek vstupu"},
      {"Neshodných výrobků je více, než kolik se jich vyrobilo",                    " víc "},
      {"vzniklo více kusů",                                                         nullptr},
  };
  for (const Case& c : cases) {
    if (c.present != nullptr) {
      EXPECT_NE(page.find(c.present), std::string::npos) << c.present;
    }
    if (c.absent != nullptr) {
      EXPECT_EQ(page.find(c.absent), std::string::npos) << c.absent;
    }
  }
}

// Intermediate values in the formulas are written as the window shows them
// (the display form under the run's separator), not with their fifteen digits.
TEST_F(Report, FormulasShowIntermediateValuesAsTheWindowDoes) {
  struct Case {
    char32_t separator;
    const char* line;
  };
  const Case cases[] = {
      {U',', ">0,4505 / 0,5 = 0,9010 (přesně, bez zaokrouhlování mezivýsledků, 0,9009)<"},  // the arithmetic as shown
      {U',', ">25200 / 28800 = 0,8750<"},
      {U',', ">0,8810 × 0,9009 × 0,9800 = 0,7778<"},
      {U',', ">(25200 × 22200 × 0,4505 × 9800) / (28800 × 25200 × 0,5 × 10000) = 0,6806<"},
      {U',', ">12,5 × 9800 = 122500<"},
      {U'.', ">0.8810 × 0.9009 × 0.9800 = 0.7778<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string entries = kExampleA;
    if (c.separator == U'.') std::replace(entries.begin(), entries.end(), ',', '.');
    const std::string page = Write(entries, c.separator);
    EXPECT_NE(page.find(c.line), std::string::npos);
    EXPECT_EQ(page.find("45045045"), std::string::npos);  // ActualPerformance's stored digits
  }
}

// A refused shift's row of the key quotes the window's message as the window
// shows it and answers the worksheet's "protože" line with the reason, the
// handout's own words; the worksheet asks that question.
TEST_F(Report, TheKeyGivesTheReasonForARefusal) {
  const std::string kWindow = "Okno hlásí: „Pro zadané honoty nelze spočítat produktivitu údržby!“";
  const std::string kQuestion = "Pro zadané hodnoty nelze ukazatele spočítat, protože: ";
  struct Case {
    const char* entries;
    const char* reason;
  };
  const Case cases[] = {
      {"3600;2000;1600;0;0;0;0;1;10;0;0;1",                        "Produktivní čas směny není kladný."},
      {"3600;0;0;3600;0;0;0;1;10;0;0;1",                           "Operativní čas směny není kladný."},
      {"0;-100;0;0;0;0;0;1;10;0;0;1",                              "Provozní čas směny Tpcs je nulový."},
      {"28800;1800;1800;1200;900;600;300;0;10000;150;50;12,5",     "Jmenovitá výkonnost Wjm je nulová."},
      {"28800;1800;1800;1200;900;600;300;0,5;0;150;50;12,5",       "Hrubá produkce Qh je nulová."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    const std::string input = std::string(c.entries) + "\n";
    const std::string key = Write(input, U',', DocumentKind::AnswerKey);
    EXPECT_TRUE(WellFormed(key));
    EXPECT_NE(key.find(">" + kWindow + "<br/><span class=\"reason\">" + kQuestion + c.reason + "</span></td>"),
              std::string::npos);
    EXPECT_NE(Write(input).find(">" + kQuestion + c.reason + "<"), std::string::npos);  // the handout's words
    EXPECT_NE(Write(input, U',', DocumentKind::Worksheet).find("☐ " + kQuestion + "…"), std::string::npos);
  }
}

TEST_F(Report, EmptyInputGivesAPageThatSaysSo) {
  const std::string page = Write("");
  EXPECT_TRUE(WellFormed(page));
  EXPECT_NE(page.find("Vstup neobsahuje žádný záznam."), std::string::npos);
}

}  // namespace
}  // namespace tpm::cli
