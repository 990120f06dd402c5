#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tpm::cli {

// One student of a class list.
struct Student {
  std::string name;    // as written, or first name and surname joined by a space
  std::string number;  // the student number; empty when the list has none
};

// The column names of a class list, compared as ColumnKey does (case,
// accents, spaces, punctuation and a unit in brackets aside).
inline constexpr std::string_view kNameColumnNames[] = {
    "Jméno a příjmení", "Příjmení a jméno", "Celé jméno", "Student", "Studentka", "Name", "Full name", "Jméno"};
inline constexpr std::string_view kFirstNameColumnNames[] = {"Křestní jméno", "First name"};
inline constexpr std::string_view kSurnameColumnNames[] = {"Příjmení", "Surname", "Last name"};
inline constexpr std::string_view kNumberColumnNames[] = {
    "Číslo", "Osobní číslo", "Studijní číslo", "Číslo studenta", "UČO", "ID", "ID number", "Student number",
    "Login"};

// Reads a class list: CSV in UTF-8 from `in`, fields separated by
// `delimiter`. When the first row names a name column (or a first name and a
// surname column, which are joined), it is the header, and a number column
// may stand anywhere; other columns are left out. Without such a header, the
// first field of each row is the name and the second, if any, the number.
// Rows without a name are skipped. The text of the first problem instead:
// broken quoting, no student at all, more than `most` students (reading
// stops at the first too many), or the input unreadable.
std::variant<std::vector<Student>, std::string> ReadClassList(std::FILE* in, char delimiter, long most);

}  // namespace tpm::cli
