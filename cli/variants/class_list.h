#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/input_encoding.h"

namespace tpm::cli {

// One student of a class list.
struct Student {
  std::string name;    // as written, or first name and surname joined by a space
  std::string number;  // the student number; empty when the list has none
  long row = 0;        // the line of the list where the student stands
  bool namesake = false;  // another student has the same name and neither a number
};

// What a student's pages and records are headed with: the name, then the
// number in brackets, or for a namesake without one the row of the list.
//   {"Eva Nová", "42"} -> "Eva Nová (42)";  a namesake on row 6 -> "Jiří Novák (řádek 6)"
std::string StudentLabel(const Student& student);

// The column names of a class list, compared as ColumnKey does (case,
// accents, spaces, punctuation and a unit in brackets aside): as teachers
// write them in Czech and English, and as Moodle's exports (participants,
// gradebook) head them in English and Czech.
inline constexpr std::string_view kNameColumnNames[] = {
    "Jméno a příjmení", "Příjmení a jméno", "Příjmení, jméno", "Jméno, příjmení", "Celé jméno", "Jméno studenta",
    "Jméno studentky", "Student", "Studentka", "Studenti", "Žák", "Žákyně", "Name", "Full name", "Name and surname",
    "Surname and name", "Student name", "Jméno"};
inline constexpr std::string_view kFirstNameColumnNames[] = {"Křestní jméno", "First name", "Given name"};
inline constexpr std::string_view kSurnameColumnNames[] = {"Příjmení", "Surname", "Last name", "Family name"};
inline constexpr std::string_view kNumberColumnNames[] = {
    "Číslo", "Osobní číslo", "Studijní číslo", "Číslo studenta", "Identifikační číslo", "UČO", "ID", "ID number",
    "Student number", "Login"};

// The largest class list read, in bytes: far more than any class, and few
// enough to hold whole.
inline constexpr std::size_t kMaxClassListBytes = 16 << 20;

// A class list as read, with the one-line notes to tell on standard error.
struct ClassList {
  std::vector<Student> students;
  std::vector<std::string> notes;
  SourceForm form;    // what decoding found at the start
  bool crlf = false;  // its lines end with CR LF
};

// Reads a class list from `in` (the file as it is) whole, up to
// kMaxClassListBytes:
//  - decoded as `encoding` says or a byte order mark, else as UTF-8 when it
//    is; a list of no UTF-8 at all as Windows-1250 (with a note); a list
//    of UTF-8 lines with some that are not (one cell pasted from elsewhere)
//    line by line, those lines as Windows-1250, with a note naming them;
//  - fields separated by `delimiter`, or by ";", ",", a tab or "|" when
//    those make the first row a header and it does not (with a note);
//  - the first row must name a name column (or a first name and a surname
//    column, which are joined) among the names above, else the run stops
//    with a message naming the names looked for; a number column may stand
//    anywhere; other columns are left out with a note naming them;
//  - rows without a name are skipped; namesakes without numbers are
//    marked, with a note.
// The text of the first problem instead: broken quoting, no header, no
// student at all, more than `most` students (reading stops at the first too
// many), a list too large, or the input unreadable.
std::variant<ClassList, std::string> ReadClassList(std::FILE* in, std::optional<Encoding> encoding,
                                                   char delimiter, long most);

// The same from `text`, already UTF-8.
std::variant<ClassList, std::string> ReadClassListText(std::string_view text, char delimiter, long most);

}  // namespace tpm::cli
