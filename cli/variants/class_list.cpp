/*
 * Turns the bytes of a class list into students with a name, a number and a row, or into one
 * message saying why that failed. ReadClassList limits the size and decodes to UTF-8, then
 * ReadClassListText looks for a delimiter that makes the first row a header and reads the text
 * again with it, taking a student from each later row that has a name. Choices made on the way,
 * such as another encoding or delimiter, are kept as notes in the list. Namesakes are marked once
 * the last student is stored, and StudentLabel relies on that mark.
 */
#include "variants/class_list.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "records/column_names.h"
#include "records/csv_reader.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

// Both the header search and the full reading pass this limit to CsvReader, so a column index
// found by one holds for the other.
constexpr std::size_t kKeptColumns = 64;
// The order in which they are tried when the delimiter asked for gives no header.
constexpr char kDelimiters[] = {';', ',', '\t', '|'};

template <std::size_t N>
bool Names(std::string_view field, const std::string_view (&names)[N]) {
  // Both sides go through ColumnKey, so they are compared in the same reduced form. An empty key
  // matches nothing, which keeps a blank header field from being taken for a column.
  const std::string key = ColumnKey(field);
  return !key.empty() && std::any_of(std::begin(names), std::end(names),
                                     [&](std::string_view name) { return key == ColumnKey(name); });
}

// Where the name and number stand.
struct ClassColumns {
  // An unset column is one the header does not have. It compares unequal to every index, so Uses
  // needs no check for it.
  std::optional<std::size_t> name, firstName, surname, number;
  bool Uses(std::size_t column) const { return column == name || column == firstName || column == surname || column == number; }
};

template <std::size_t N>
std::optional<std::size_t> Find(std::span<const std::string> fields, const std::string_view (&names)[N]) {
  // The leftmost match wins; a second column of the same meaning stays unused and is named by
  // LeftOutNote.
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
  // "Jméno" beside "Příjmení" is the first name.
  if (columns.name && columns.surname && !columns.firstName && Names(fields[*columns.name], {"Jméno", "Name"})) {
    // Left as the full name, this column alone would be used by StudentOf and the surname lost.
    // Moved, "Anna" and "Nováková" are joined to "Anna Nováková".
    columns.firstName = columns.name;
    columns.name.reset();
  }
  // A surname column is enough by itself, but a first name or a number column alone does not make
  // the row a header.
  if (!columns.name && !columns.surname) return std::nullopt;
  return columns;
}

std::string Field(const std::vector<std::string>& fields, std::optional<std::size_t> at) {
  // A row may be shorter than the header, so a missing field reads as empty, just as a column the
  // header lacks does.
  return at && *at < fields.size() ? fields[*at] : std::string();
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // A character other than a blank exists here, so the second search cannot fail. For "  Anna "
  // first is 2 and the last is 5, which gives a length of 4.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

Student StudentOf(const CsvRecord& record, const ClassColumns& columns) {
  Student student;
  // A full name column takes precedence; first name and surname are read only without one.
  if (columns.name) {
    student.name = Trimmed(Field(record.fields, columns.name));
  } else {
    const std::string first = Trimmed(Field(record.fields, columns.firstName));
    const std::string surname = Trimmed(Field(record.fields, columns.surname));
    // The space goes in only between two parts that are both there, so a lone surname does not
    // start with a blank.
    student.name = first.empty() || surname.empty() ? first + surname : first + " " + surname;
  }
  student.number = Trimmed(Field(record.fields, columns.number));
  student.row = record.line;
  return student;
}

// The names looked for, quoted and listed: "\"Student\", \"Name\"".
template <std::size_t N>
std::string Quoted(const std::string_view (&names)[N]) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  return text;
}

std::string NoHeader(const std::vector<std::string>& fields) {
  // At most 80 bytes are quoted, as with a wrong delimiter the first field may be the whole row.
  std::string first = fields.empty() ? std::string() : fields.front().substr(0, 80);
  return Say({"the class list's first row (\"{1}\") names no column of names; it needs a header with a column "
              "named one of {2}, or both a first name ({3}) and a surname ({4}) column, and may have a student "
              "number column ({5})",
              "první řádek seznamu třídy (\"{1}\") nepojmenovává sloupec se jmény; seznam potřebuje záhlaví se "
              "sloupcem pojmenovaným jedním z {2}, nebo sloupce křestního jména ({3}) a příjmení ({4}), a může mít "
              "sloupec s číslem studenta ({5})"},
             {first, Quoted(kNameColumnNames), Quoted(kFirstNameColumnNames), Quoted(kSurnameColumnNames),
              Quoted(kNumberColumnNames)});
}

// The first record of `text` read with `delimiter`, or none.
std::optional<CsvRecord> FirstRecord(std::string_view text, char delimiter) {
  // The first 64 KiB are enough to look for a header, and they are copied again for each delimiter
  // tried. The copy also gives fmemopen the writable buffer its signature wants, and it must
  // outlive the stream.
  std::string copy(text.substr(0, std::min<std::size_t>(text.size(), 64 << 10)));
  std::FILE* in = ::fmemopen(copy.data(), copy.size(), "r");
  if (in == nullptr) return std::nullopt;
  CsvReader reader(in, delimiter, kKeptColumns);
  CsvRecord record;
  const bool read = reader.Next(record);
  std::fclose(in);
  // A row with broken quoting counts as no record, so HeaderDelimiter goes on to the next
  // delimiter.
  if (!read || record.malformed) return std::nullopt;
  return record;
}

// The delimiter that makes the first row a header: the one asked for first.
std::optional<char> HeaderDelimiter(std::string_view text, char asked) {
  std::vector<char> tried{asked};
  for (char other : kDelimiters) {
    if (other != asked) tried.push_back(other);
  }
  for (char delimiter : tried) {
    const std::optional<CsvRecord> record = FirstRecord(text, delimiter);
    // The first success wins. A header of one name column usually passes with any delimiter, and
    // then the one asked for is kept because it was tried first.
    if (record && HeaderColumns(record->fields)) return delimiter;
  }
  return std::nullopt;
}

std::string DelimiterName(char delimiter) {
  // A tab between quotes could not be told from spaces, so it is named in words.
  if (delimiter == '\t') return std::string(Pick({"a tab", "tabulátor"}));
  return std::string("\"") + delimiter + "\"";
}

std::string LeftOutNote(const std::vector<std::string>& fields, const ClassColumns& columns) {
  std::string left;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (columns.Uses(i)) continue;
    // Columns are counted from 1: an unused second field "Group" gives 2 "Group". When every
    // column is used the result stays empty, which the caller takes as nothing to note.
    left += (left.empty() ? "" : ", ") + std::to_string(i + 1) + " \"" + fields[i].substr(0, 80) + "\"";
  }
  if (left.empty()) return {};
  return Say({"class list columns left out: {1}", "vynechané sloupce seznamu třídy: {1}"}, {left});
}

// Marks the students who share a name and have no numbers, and says so.
void MarkNamesakes(ClassList& list) {
  // The pointers lead into list.students, so that vector must not grow or be reordered while they
  // are in use. The map's order also sorts the notes by name.
  std::map<std::string, std::vector<Student*>> byName;
  for (Student& student : list.students) {
    // A student with a number is told apart by it and is left out here, so one with and one
    // without a number under the same name are not marked.
    if (student.number.empty()) byName[student.name].push_back(&student);
  }
  for (auto& [name, students] : byName) {
    if (students.size() < 2) continue;
    std::string rows;
    for (Student* student : students) {
      student->namesake = true;
      rows += (rows.empty() ? "" : ", ") + std::to_string(student->row);
    }
    list.notes.push_back(Say({"the class list names \"{1}\" more than once without a student number (rows {2}); "
                              "their pages and records say the row",
                              "seznam třídy uvádí \"{1}\" víckrát bez čísla studenta (řádky {2}); jejich listy a "
                              "záznamy uvádějí řádek"},
                             {name.substr(0, 80), rows}));
  }
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The first byte gives the length, and 0 means it can start no sequence. Bytes C0, C1 and F5
    // and above are such, and so is a stray continuation byte: F8, the Windows-1250 "ř", is
    // refused here.
    int length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of the text is refused before its later bytes are read.
    if (length == 0 || i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    const unsigned char next = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((c == 0xE0 && next < 0xA0) || (c == 0xED && next > 0x9F) || (c == 0xF0 && next < 0x90) ||
        (c == 0xF4 && next > 0x8F)) {
      return false;
    }
    i += static_cast<std::size_t>(length);
  }
  return true;
}

bool HasNonAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// `bytes` decoded through OpenDecoded, or none.
std::optional<std::string> Decoded(std::string bytes, std::optional<Encoding> encoding, std::string& note,
                                   SourceForm& form) {
  // The stream reads from bytes, a parameter taken by value, so the buffer lives until the stream
  // is closed below.
  std::FILE* raw = ::fmemopen(bytes.data(), bytes.size(), "r");
  if (raw == nullptr) return std::nullopt;
  // Empty input is read as it is, without the decoder, and leaves note and form untouched.
  std::FILE* decoded = bytes.empty() ? raw : OpenDecoded(raw, encoding, note, &form);
  std::optional<std::string> text;
  if (decoded != nullptr) {
    text.emplace();
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, decoded)) > 0;) text->append(buffer, got);
    // The two may be the same stream, which must be closed only once. The raw one is closed last,
    // also when decoding could not start.
    if (decoded != raw) std::fclose(decoded);
  }
  std::fclose(raw);
  return text;
}

// The text of a list without a byte order mark other than UTF-8's and
// without an encoding asked for; none when it cannot be decoded.
std::optional<std::string> DecodedByLines(std::string bytes, std::string& note, SourceForm& form) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    form.byteOrderMark = true;
    // Left in, the mark would become part of the first column's name.
    bytes.erase(0, 3);
  }
  if (IsUtf8(bytes)) return bytes;
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    // Each line keeps its newline, so joining the lines gives the text back. For "ab\ncd" they are
    // "ab\n" and "cd"; at the last one the length reaches one past the end and substr shortens it.
    lines.push_back(std::string_view(bytes).substr(at, end + 1 - at));
    at = end + 1;
  }
  // Plain ASCII lines fit both encodings and prove nothing, so only a valid line with other
  // characters counts as a sign of UTF-8.
  const bool someUtf8 = std::any_of(lines.begin(), lines.end(),
                                    [](std::string_view line) { return HasNonAscii(line) && IsUtf8(line); });
  // With neither such a line nor a mark, the whole text is taken as Windows-1250 under one note
  // instead of a list of lines.
  if (!someUtf8 && !form.byteOrderMark) {
    form.utf8 = false;
    note = Say({"the class list is not UTF-8; read as Windows-1250 (choose another with --encoding)",
                "seznam třídy není v UTF-8; čte se jako Windows-1250 (jiné kódování zvolte přepínačem --encoding)"});
    SourceForm ignored;
    std::string unused;
    return Decoded(std::move(bytes), Encoding::Windows1250, unused, ignored);
  }
  // Each line in the encoding it is in, so that no row's names change.
  std::string text;
  std::string others;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsUtf8(lines[i])) {
      text += lines[i];
      continue;
    }
    // The encoding is already settled for this line, so the decoder's own note and form are
    // dropped in favour of the note built below.
    SourceForm ignored;
    std::string unused;
    const std::optional<std::string> line = Decoded(std::string(lines[i]), Encoding::Windows1250, unused, ignored);
    if (!line) return std::nullopt;
    text += *line;
    others += (others.empty() ? "" : ", ") + std::to_string(i + 1);
  }
  note = Say({"the class list is UTF-8 except on lines {1}, which are read as Windows-1250",
              "seznam třídy je v UTF-8 kromě řádků {1}, které se čtou jako Windows-1250"},
             {others});
  return text;
}

}  // namespace

std::string StudentLabel(const Student& student) {
  // The number comes before the row: "Anna Nováková (1001)", else for a namesake "Anna Nováková
  // (řádek 3)". The word is Czech in either message language, so labels do not change with the
  // locale.
  if (!student.number.empty()) return student.name + " (" + student.number + ")";
  if (student.namesake) return student.name + " (řádek " + std::to_string(student.row) + ")";
  return student.name;
}

std::variant<ClassList, std::string> ReadClassListText(std::string_view text, char delimiter, long most) {
  const std::optional<char> found = HeaderDelimiter(text, delimiter);
  if (!found) {
    const std::optional<CsvRecord> first = FirstRecord(text, delimiter);
    if (!first) return Say({"the class list names no student", "seznam třídy neobsahuje žádného studenta"});
    return NoHeader(first->fields);
  }
  ClassList list;
  if (*found != delimiter) {
    list.notes.push_back(Say({"the class list's fields are separated by {1}; read so",
                              "pole seznamu třídy oddělují {1}; tak se také čte"},
                             {DelimiterName(*found)}));
  }
  std::string copy(text);
  std::FILE* in = ::fmemopen(copy.data(), copy.size(), "r");
  if (in == nullptr) return Say({"cannot read the class list", "seznam třídy nelze přečíst"});
  CsvReader reader(in, *found, kKeptColumns);
  std::optional<ClassColumns> columns;
  for (CsvRecord record; reader.Next(record);) {
    if (record.malformed) {
      // The stream is a plain FILE pointer, so each early return from here on has to close it.
      std::fclose(in);
      return Say({"the class list's record on line {1} has broken quoting",
                  "záznam seznamu třídy na řádku {1} má porušené uvozovky"},
                 {std::to_string(record.line)});
    }
    if (!columns) {
      // The first record is the header. It is dereferenced without a check because HeaderDelimiter
      // has already found a header with this same delimiter.
      columns = HeaderColumns(record.fields);
      if (std::string note = LeftOutNote(record.fields, *columns); !note.empty()) list.notes.push_back(std::move(note));
      continue;
    }
    Student student = StudentOf(record, *columns);
    // A row without a name is passed over, even if it has a number, and does not count towards the
    // limit.
    if (student.name.empty()) continue;
    // Checked before storing, so exactly `most` students are accepted and the next named row is
    // refused.
    if (static_cast<long>(list.students.size()) == most) {
      std::fclose(in);
      return Say({"the class list names more than {1}; a class gets at most that many shifts",
                  "seznam třídy obsahuje víc než {1}; třída dostane nejvýše tolik směn"},
                 {Count(most, {"student", "students", "studenta", "studenty", "studentů"})});
    }
    list.students.push_back(std::move(student));
  }
  // The reader is asked about line ends and read errors before its stream is closed. Next also
  // returns false when reading fails, so the end of the loop alone does not mean the list is
  // complete.
  list.crlf = reader.Form().crlf;
  const bool failed = reader.ReadFailed();
  std::fclose(in);
  if (failed) return Say({"cannot read the class list", "seznam třídy nelze přečíst"});
  if (list.students.empty()) return Say({"the class list names no student", "seznam třídy neobsahuje žádného studenta"});
  // No student is added after this point, which the pointers taken inside need.
  MarkNamesakes(list);
  return list;
}

std::variant<ClassList, std::string> ReadClassList(std::FILE* in, std::optional<Encoding> encoding, char delimiter,
                                                   long most) {
  std::string bytes;
  char buffer[1 << 14];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    bytes.append(buffer, got);
    // Checked after each block, so memory exceeds the limit by no more than about one buffer
    // before a too large input is refused.
    if (bytes.size() > kMaxClassListBytes) {
      return Say({"the class list is larger than {1} MiB", "seznam třídy je větší než {1} MiB"},
                 {std::to_string(kMaxClassListBytes >> 20)});
    }
  }
  // A read error ends the loop just as the end of input does, so only this check tells them apart.
  // The stream stays open for the caller.
  if (std::ferror(in)) return Say({"cannot read the class list", "seznam třídy nelze přečíst"});
  std::string note;
  SourceForm form;
  // UTF-16 and UTF-32, with a mark or (NUL bytes) without, go to the stream
  // decoder, which reads the one and says what to do with the other.
  const bool otherMark = bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE") ||
                         bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)) ||
                         bytes.find('\0') != std::string::npos;
  // An encoding asked for applies to the whole list; judging line by line is left for lists
  // without one.
  std::optional<std::string> text = encoding || otherMark ? Decoded(std::move(bytes), encoding, note, form)
                                                          : DecodedByLines(std::move(bytes), note, form);
  if (!text) {
    // A note left by a failed decoding says more than the general message, so it becomes the
    // error.
    return note.empty() ? Say({"cannot convert the class list to UTF-8", "seznam třídy nelze převést do UTF-8"}) : note;
  }
  auto read = ReadClassListText(*text, delimiter, most);
  if (auto* list = std::get_if<ClassList>(&read)) {
    list->form = form;
    // The encoding note goes first, ahead of those on delimiter, columns and namesakes.
    if (!note.empty()) list->notes.insert(list->notes.begin(), note);
  }
  return read;
}

}  // namespace tpm::cli
