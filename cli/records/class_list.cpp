/*
 * Turns the CSV records of a class list into students, one record at a time. The first record
 * decides the columns: either HeaderColumns finds a name or surname column in it and the record is
 * used up as the header, or the record is already data and fixed places apply. StudentOf then
 * builds a student from each later record with the same columns. The first problem ends the
 * reading, and its message is returned in place of the students gathered so far.
 */
#include "records/class_list.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "records/column_names.h"
#include "records/csv_reader.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

constexpr std::size_t kKeptColumns = 64;

// Both sides go through ColumnKey, so the known names can be listed as people write them. A field
// whose key is empty matches nothing.
template <std::size_t N>
bool Names(std::string_view field, const std::string_view (&names)[N]) {
  const std::string key = ColumnKey(field);
  return !key.empty() && std::any_of(std::begin(names), std::end(names),
                                     [&](std::string_view name) { return key == ColumnKey(name); });
}

// Where the name and number stand.
struct ClassColumns {
  std::optional<std::size_t> name, firstName, surname, number;
};

template <std::size_t N>
std::optional<std::size_t> Find(std::span<const std::string> fields, const std::string_view (&names)[N]) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (Names(fields[i], names)) return i;
  }
  return std::nullopt;
}

// The columns a header names, or none when the row is no header.
std::optional<ClassColumns> HeaderColumns(std::span<const std::string> fields) {
  ClassColumns columns;
  columns.name = Find(fields, kNameColumnNames);
  columns.firstName = Find(fields, kFirstNameColumnNames);
  columns.surname = Find(fields, kSurnameColumnNames);
  columns.number = Find(fields, kNumberColumnNames);
  // A first name column alone makes no header; such a row is read as data.
  if (!columns.name && !columns.surname) return std::nullopt;
  // "Jméno" beside "Příjmení" is the first name.
  if (columns.name && columns.surname && !columns.firstName && Names(fields[*columns.name], {"Jméno", "Name"})) {
    // For "Jméno;Příjmení" the searches give name 0 and surname 1. Moving 0 to firstName makes
    // StudentOf join both columns; otherwise "Eva" alone would be the whole name.
    columns.firstName = columns.name;
    columns.name.reset();
  }
  return columns;
}

// A record may have fewer fields than the header, so a place past its end reads as empty, like a
// column the list does not have.
std::string Field(const std::vector<std::string>& fields, std::optional<std::size_t> at) {
  return at && *at < fields.size() ? fields[*at] : std::string();
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

Student StudentOf(const std::vector<std::string>& fields, const ClassColumns& columns) {
  Student student;
  if (columns.name) {
    student.name = Trimmed(Field(fields, columns.name));
  } else {
    const std::string first = Trimmed(Field(fields, columns.firstName));
    const std::string surname = Trimmed(Field(fields, columns.surname));
    // With one part empty, joining them plainly gives the other part without a stray space.
    student.name = first.empty() || surname.empty() ? first + surname : first + " " + surname;
  }
  student.number = Trimmed(Field(fields, columns.number));
  return student;
}

}  // namespace

std::variant<std::vector<Student>, std::string> ReadClassList(std::FILE* in, char delimiter, long most) {
  CsvReader reader(in, delimiter, kKeptColumns);
  std::vector<Student> students;
  std::optional<ClassColumns> columns;
  bool first = true;
  for (CsvRecord record; reader.Next(record);) {
    if (record.malformed) {
      return Say({"the class list's record on line {1} has broken quoting",
                  "záznam seznamu třídy na řádku {1} má porušené uvozovky"},
                 {std::to_string(record.line)});
    }
    if (std::exchange(first, false)) {
      columns = HeaderColumns(record.fields);
      if (columns) continue;
      // From here on `columns` has a value for every later record: the header's places, or name 0
      // and number 1.
      columns = ClassColumns{0, std::nullopt, std::nullopt, 1};
    }
    Student student = StudentOf(record.fields, *columns);
    if (student.name.empty()) continue;
    // Tested before adding and after nameless rows are skipped: exactly `most` students pass, and
    // blank rows do not count.
    if (static_cast<long>(students.size()) == most) {
      return Say({"the class list names more than {1}; a class gets at most that many shifts",
                  "seznam třídy obsahuje víc než {1}; třída dostane nejvýše tolik směn"},
                 {Count(most, {"student", "students", "studenta", "studenty", "studentů"})});
    }
    students.push_back(std::move(student));
  }
  // Asked before the empty check, so that a failed read is not reported as a list without
  // students, nor a partial list returned as whole.
  if (reader.ReadFailed()) return Say({"cannot read the class list", "seznam třídy nelze přečíst"});
  if (students.empty()) return Say({"the class list names no student", "seznam třídy neobsahuje žádného studenta"});
  return students;
}

}  // namespace tpm::cli
