/*
 * Checks ReadClassList on CSV texts held in memory. Read runs it over a memory stream, Names
 * flattens either result, students or message, into plain strings, and a table of cases compares
 * those.
 */
#include "records/class_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tpm::cli {
namespace {

// The stream reads from the parameter's own buffer, so `text` is taken by value and has to outlive
// the fclose.
std::variant<std::vector<Student>, std::string> Read(std::string text) {
  std::FILE* in = ::fmemopen(text.data(), text.size(), "r");
  auto result = ReadClassList(in, ';', 10000);
  std::fclose(in);
  return result;
}

std::vector<std::string> Names(const std::string& text) {
  const auto result = Read(text);
  if (const auto* problem = std::get_if<std::string>(&result)) return {"problem: " + *problem};
  std::vector<std::string> names;
  for (const Student& student : std::get<std::vector<Student>>(result)) {
    names.push_back(student.number.empty() ? student.name : student.name + " #" + student.number);
  }
  return names;
}

TEST(ClassList, ReadsTheColumnsAsTeachersAndMoodleNameThem) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  // In the third case Jan has no surname, and his name must come out without a trailing space. In
  // the fifth, the empty line and the lone ";" give no name and are skipped. The messages expected
  // are the English ones of each pair.
  const Case cases[] = {
      {"Jméno a příjmení;UČO\nJan Novák;123\n", {"Jan Novák #123"}},
      {"ID number;Poznámka;PŘÍJMENÍ A JMÉNO:\n7;x; Nová Eva \n", {"Nová Eva #7"}},
      {"Jméno;Příjmení;E-mail\nEva;Nová;e@x.cz\nJan;;j@x.cz\n", {"Eva Nová", "Jan"}},
      {"First name;Surname;ID number\nEva;Nová;42\n", {"Eva Nová #42"}},
      {"Student\n\nEva Nová\n;\n\"Jan \"\"Honza\"\" Novák\"\n", {"Eva Nová", "Jan \"Honza\" Novák"}},
      // Without a header: the name first, the number second.
      {"Eva Nová;42\nJan Novák\n", {"Eva Nová #42", "Jan Novák"}},
      {"Jméno a příjmení\n", {"problem: the class list names no student"}},
      {"Student\n\"Eva\n", {"problem: the class list's record on line 2 has broken quoting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Names(c.text), c.names);
  }
}

}  // namespace
}  // namespace tpm::cli
