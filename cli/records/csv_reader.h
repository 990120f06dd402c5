#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tpm::cli {

// How a record breaks the quoting rule of RFC 4180.
enum class QuoteFault {
  QuoteInUnquotedField,  // 28"800
  TextAfterClosingQuote,  // "28"800
  UnclosedQuote,          // "28800 ... to the end of the input
};

struct MalformedQuoting {
  QuoteFault fault;
  long line;  // the input line of the offending quote
};

// One record as read.
struct CsvRecord {
  long line = 0;                    // the input line on which the record starts
  std::vector<std::string> fields;  // its first fields, at most as many as the reader keeps
  std::size_t fieldCount = 0;       // how many fields it has in all
  std::optional<MalformedQuoting> malformed;  // set when its quoting is broken; the fields are then incomplete
  // With a quote inside an unquoted field: the record's line as it stands
  // (up to a block), for the hint that another delimiter would read it.
  std::string lineText;
  bool droppedText = false;  // a field past the kept ones held text
};

// The form of the input's text, which an output can mirror.
struct TextForm {
  bool byteOrderMark = false;  // a UTF-8 byte order mark stood at the start
  bool crlf = false;           // the first line ended with CR LF
};

// Reads CSV (RFC 4180) one record at a time. Fields are taken exactly as they
// stand: no blanks are trimmed. A line ends with LF, CR LF or a lone CR;
// blank lines are no records; a UTF-8 byte order mark at the start is
// skipped. A quote is allowed only around a whole field, and doubled inside
// one. A record whose quoting breaks that rule is handed on with `malformed`
// set, and reading resumes with the line after the offending quote; when a
// quoted field is still open at the end of the input, reading resumes with
// the line after the one where it opened, so no line is lost. Memory: the kept
// fields and the field being read; fields past `keptFields` are only counted,
// unless quoted (a quoted field is held until it closes).
class CsvReader {
 public:
  CsvReader(std::FILE* in, char delimiter, std::size_t keptFields);

  // Reads the next record into `record`; false at the end of the input or
  // when reading failed (see ReadFailed).
  bool Next(CsvRecord& record);

  bool ReadFailed() const { return readFailed_; }

  // How many blank lines (no records) have been passed so far.
  long BlankLines() const { return blankLines_; }

  // The input's form, known once the first line has ended.
  const TextForm& Form() const { return form_; }

 private:
  enum class FieldEnd { Delimiter, LineEnd, InputEnd };
  struct Fault {
    QuoteFault fault;
  };

  static constexpr int kEnd = -1;

  int Get();
  int Peek();
  bool Refill();
  bool TakeLineEnd(int c);
  void SkipRestOfLine(std::string* kept = nullptr);
  void KeepLineText(CsvRecord& record);
  std::variant<FieldEnd, Fault> ReadUnquoted(std::string* text);
  std::variant<FieldEnd, Fault> ReadQuoted(std::string& raw);
  void ReadAgainAfterOpeningLine(std::string& raw, long openingLine);

  std::FILE* in_;
  char delimiter_;
  std::size_t keptFields_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool started_ = false;
  bool inputEnded_ = false;
  bool readFailed_ = false;
  bool formKnown_ = false;
  TextForm form_;
  long line_ = 1;
  long blankLines_ = 0;
  bool droppedText_ = false;
  std::string scratch_;
};

}  // namespace tpm::cli
