/*
 * Checks the message texts without running a program: which language the three locale settings
 * choose, how values fill numbered placeholders, and which word form goes with a count. The
 * language is passed in explicitly, so the results do not depend on the environment the tests run
 * in.
 */
#include "texts/text.h"

#include <gtest/gtest.h>

namespace tpm::cli {
namespace {

TEST(MessageLanguage, FirstSetOfLcAllLcMessagesLangDecides) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  // A set value decides even when it is not Czech: LC_ALL of C.UTF-8 gives English although both
  // others name cs_CZ.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::English},
      {nullptr, nullptr, "cs_CZ.UTF-8", Language::Czech},
      {nullptr, "cs", "C.UTF-8", Language::Czech},            // the teacher's page
      {"", "", "cs_CZ", Language::Czech},                      // empty counts as unset
      {"C.UTF-8", "cs_CZ.UTF-8", "cs_CZ.UTF-8", Language::English},
      {"cs_CZ.NO-SUCH-CODESET", nullptr, nullptr, Language::Czech},  // need not be installed
      {nullptr, "en_US.UTF-8", "cs_CZ.UTF-8", Language::English},
      {nullptr, nullptr, "POSIX", Language::English},
      {nullptr, nullptr, "sk_SK.UTF-8", Language::English},
  };
  for (const Case& c : cases) {
    // A null char pointer must not be streamed, so the failure message shows "-" for it.
    EXPECT_EQ(LanguageOf(c.lcAll, c.lcMessages, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(Say, FillsNumberedPlaceholdersInEachLanguagesOrder) {
  // The Czech text puts {2} first, so filling by position instead of by number would fail here.
  const Text text{"cannot write {1}: {2}", "{2}: {1} nelze zapsat"};
  EXPECT_EQ(Say(Language::English, text, {"a.html", "Disk full"}), "cannot write a.html: Disk full");
  EXPECT_EQ(Say(Language::Czech, text, {"a.html", "Disk full"}), "Disk full: a.html nelze zapsat");
  // A value is put in as it is, braces and all; a brace that stands for no value stays.
  EXPECT_EQ(Say(Language::English, {"{1} and {2} {x} {3}", ""}, {"{2}", "b"}), "{2} and b {x} {3}");
}

TEST(Count, CzechFormsForOneForTwoToFourAndForTheRest) {
  const Counted rows{"row", "rows", "řádek", "řádky", "řádků"};
  // The whole number decides, not its last digit: 22 takes the form of 5, not that of 2.
  const std::pair<long, const char*> czech[] = {{1, "1 řádek"},  {2, "2 řádky"},   {4, "4 řádky"},  {5, "5 řádků"},
                                                {11, "11 řádků"}, {21, "21 řádků"}, {22, "22 řádků"}, {0, "0 řádků"}};
  for (const auto& [count, expected] : czech) EXPECT_EQ(Count(Language::Czech, count, rows), expected);
  EXPECT_EQ(Count(Language::English, 1, rows), "1 row");
  EXPECT_EQ(Count(Language::English, 0, rows), "0 rows");
  EXPECT_EQ(Count(Language::English, 2, rows), "2 rows");
}

}  // namespace
}  // namespace tpm::cli
