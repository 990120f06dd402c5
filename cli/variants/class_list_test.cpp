/*
 * Runs ReadClassList over small lists held in memory and compares what comes back with one
 * expected text per student. Read opens the text as a stream and unwraps the result; Names
 * flattens students, or the problem that stopped the reading, into plain strings. A single table
 * can thus hold both good lists and refused ones.
 */
#include "variants/class_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tpm::cli {
namespace {

// The text is taken by value because fmemopen wants a writable buffer, which must outlive the
// stream opened on it.
std::variant<std::vector<Student>, std::string> Read(std::string text) {
  std::FILE* in = ::fmemopen(text.data(), text.size(), "r");
  auto result = ReadClassList(in, std::nullopt, ';', 10000);
  std::fclose(in);
  if (auto* list = std::get_if<ClassList>(&result)) return std::move(list->students);
  return std::get<std::string>(result);
}

std::vector<std::string> Names(const std::string& text) {
  const auto result = Read(text);
  if (const auto* problem = std::get_if<std::string>(&result)) return {"problem: " + *problem};
  std::vector<std::string> names;
  for (const Student& student : std::get<std::vector<Student>>(result)) {
    // The marks keep the fields apart in one string: "Eva Nová #42" has a number, "Eva Nová @3" is
    // a namesake standing on row 3, the header being row 1.
    names.push_back(student.number.empty() ? student.name : student.name + " #" + student.number);
    if (student.namesake) names.back() += " @" + std::to_string(student.row);
  }
  return names;
}

TEST(ClassList, ReadsTheColumnsAsTeachersAndMoodleNameThem) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  // An empty surname leaves "Jan" without a trailing space, and a blank line or a lone ";" yields
  // no student. The comma lists are read although Read passes ';', since their header only names
  // columns when split at commas.
  const Case cases[] = {
      {"Jméno a příjmení;UČO\nJan Novák;123\n", {"Jan Novák #123"}},
      {"ID number;Poznámka;PŘÍJMENÍ A JMÉNO:\n7;x; Nová Eva \n", {"Nová Eva #7"}},
      {"Jméno;Příjmení;E-mail\nEva;Nová;e@x.cz\nJan;;j@x.cz\n", {"Eva Nová", "Jan"}},
      {"First name;Surname;ID number\nEva;Nová;42\n", {"Eva Nová #42"}},
      {"Student\n\nEva Nová\n;\n\"Jan \"\"Honza\"\" Novák\"\n", {"Eva Nová", "Jan \"Honza\" Novák"}},
      {"Jméno studenta;Identifikační číslo\nEva Nová;42\n", {"Eva Nová #42"}},
      {"Name and surname,Student number\nEva Nová,42\n", {"Eva Nová #42"}},
      {"\"Příjmení, jméno\",Třída\nNová Eva,3.B\n", {"Nová Eva"}},
      {"Žák;Třída\nEva Nová;3.B\n", {"Eva Nová"}},
      {"Studenti\nEva Nová\nEva Nová\nJan\n", {"Eva Nová @2", "Eva Nová @3", "Jan"}},
      {"Jméno;Číslo\nEva Nová;1\nEva Nová;2\n", {"Eva Nová #1", "Eva Nová #2"}},
      // Without a header, or one of no name column: no student is taken from it.
      {"Eva Nová;42\nJan Novák\n", {"problem: the class list's first row (\"Eva Nová\") names no column of names"}},
      {"Jméno a p?íjmení\nEva\n", {"problem: the class list's first row (\"Jméno a p?íjmení\") names no column of names"}},
      {"Jméno a příjmení\n", {"problem: the class list names no student"}},
      {"Student\n\"Eva\n", {"problem: the class list's record on line 2 has broken quoting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> names = Names(c.text);
    // A refusal is compared up to the names it lists.
    if (names.size() == 1 && names[0].starts_with("problem: the class list's first row")) {
      // 25 is the length of " names no column of names", so the cut falls just after that phrase.
      names[0] = names[0].substr(0, names[0].find(" names no column of names") + 25);
    }
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace tpm::cli
