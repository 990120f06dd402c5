#include "records/csv_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/input_encoding.h"

namespace tpm::cli {

namespace {

constexpr std::size_t kBlock = 1 << 16;

// Turns each doubled quote of a quoted field's raw text into one.
void Unescape(std::string& raw) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < raw.size(); ++from, ++to) {
    raw[to] = raw[from];
    if (raw[from] == '"') ++from;
  }
  raw.resize(to);
}

}  // namespace

CsvReader::CsvReader(std::FILE* in, char delimiter, std::size_t keptFields)
    : in_(in), delimiter_(delimiter), keptFields_(keptFields) {}

bool CsvReader::Refill() {
  if (inputEnded_) return false;
  buffer_.resize(kBlock);
  at_ = 0;
  // What has arrived is read, so that records arriving on a pipe or a
  // terminal are handled as they come; fread would wait for a full block.
  const long count = ReadSome(in_, buffer_.data(), buffer_.size());
  buffer_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
  if (count <= 0) {
    inputEnded_ = true;
    readFailed_ = count < 0;
    return false;
  }
  if (!started_) {
    started_ = true;
    if (buffer_.starts_with("\xEF\xBB\xBF")) {
      form_.byteOrderMark = true;
      at_ = 3;
      if (at_ == buffer_.size()) return Refill();
    }
  }
  return true;
}

int CsvReader::Peek() {
  if (at_ == buffer_.size() && !Refill()) return kEnd;
  return static_cast<unsigned char>(buffer_[at_]);
}

int CsvReader::Get() {
  const int c = Peek();
  if (c != kEnd) ++at_;
  return c;
}

bool CsvReader::TakeLineEnd(int c) {
  if (c != '\n' && c != '\r') return false;
  const bool crlf = c == '\r' && Peek() == '\n';
  if (crlf) Get();
  if (!formKnown_) {
    form_.crlf = crlf;
    formKnown_ = true;
  }
  ++line_;
  return true;
}

void CsvReader::SkipRestOfLine(std::string* kept) {
  for (int c = Get(); c != kEnd && !TakeLineEnd(c); c = Get()) {
    if (kept != nullptr && kept->size() < kBlock) *kept += static_cast<char>(c);
  }
}

// The line of a record that broke at a quote in an unquoted field: its
// fields so far, the quote, and the rest of the line.
void CsvReader::KeepLineText(CsvRecord& record) {
  std::string& text = record.lineText;
  for (std::size_t i = 0; i < record.fields.size() && text.size() < kBlock; ++i) {
    if (i > 0) text += delimiter_;
    text += record.fields[i];
  }
  text += '"';
  SkipRestOfLine(&text);
}

std::variant<CsvReader::FieldEnd, CsvReader::Fault> CsvReader::ReadUnquoted(std::string* text) {
  const int delimiter = static_cast<unsigned char>(delimiter_);
  for (;;) {
    const int c = Get();
    if (c == kEnd) return FieldEnd::InputEnd;
    if (c == delimiter) return FieldEnd::Delimiter;
    if (TakeLineEnd(c)) return FieldEnd::LineEnd;
    if (c == '"') return Fault{QuoteFault::QuoteInUnquotedField};
    if (text != nullptr) {
      *text += static_cast<char>(c);
    } else {
      droppedText_ = true;
    }
  }
}

// Reads a quoted field after its opening quote, keeping its raw text (doubled
// quotes still doubled) until it closes, so that an unclosed field can be read
// again.
std::variant<CsvReader::FieldEnd, CsvReader::Fault> CsvReader::ReadQuoted(std::string& raw) {
  const int delimiter = static_cast<unsigned char>(delimiter_);
  bool doubled = false;
  for (;;) {
    const int c = Get();
    if (c == kEnd) return Fault{QuoteFault::UnclosedQuote};
    if (c != '"') {
      raw += static_cast<char>(c);
      if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
      continue;
    }
    const int next = Peek();
    if (next == '"') {
      Get();
      raw += "\"\"";
      doubled = true;
      continue;
    }
    if (doubled) Unescape(raw);
    if (next == kEnd) return FieldEnd::InputEnd;
    if (next == delimiter) {
      Get();
      return FieldEnd::Delimiter;
    }
    if (next == '\n' || next == '\r') {
      TakeLineEnd(Get());
      return FieldEnd::LineEnd;
    }
    return Fault{QuoteFault::TextAfterClosingQuote};
  }
}

// The input has ended inside a quoted field: what followed the line on which
// it opened is read once more, as records of their own.
void CsvReader::ReadAgainAfterOpeningLine(std::string& raw, long openingLine) {
  const std::size_t lineEnd = raw.find_first_of("\r\n");
  if (lineEnd == std::string::npos) return;
  const bool crlf = raw.compare(lineEnd, 2, "\r\n") == 0;
  if (!formKnown_) {
    form_.crlf = crlf;
    formKnown_ = true;
  }
  buffer_.assign(raw, lineEnd + (crlf ? 2 : 1));
  at_ = 0;
  raw.resize(lineEnd);
  raw.shrink_to_fit();
  line_ = openingLine + 1;
}

bool CsvReader::Next(CsvRecord& record) {
  record.fields.clear();
  record.fieldCount = 0;
  record.malformed.reset();
  record.lineText.clear();
  droppedText_ = false;
  for (int c = Peek(); c == '\n' || c == '\r'; c = Peek()) {
    TakeLineEnd(Get());
    ++blankLines_;
  }
  if (Peek() == kEnd) return false;
  record.line = line_;
  for (;;) {
    const bool kept = record.fieldCount < keptFields_;
    ++record.fieldCount;
    std::string* text = nullptr;
    if (kept) text = &record.fields.emplace_back();
    std::variant<FieldEnd, Fault> end;
    const long fieldLine = line_;
    if (Peek() == '"') {
      Get();
      std::string& raw = kept ? *text : scratch_;
      end = ReadQuoted(raw);
      if (const auto* fault = std::get_if<Fault>(&end); fault && fault->fault == QuoteFault::UnclosedQuote) {
        record.malformed = MalformedQuoting{QuoteFault::UnclosedQuote, fieldLine};
        ReadAgainAfterOpeningLine(raw, fieldLine);
        scratch_.clear();
        return true;
      }
      if (!kept && !scratch_.empty()) droppedText_ = true;
      scratch_.clear();
    } else {
      end = ReadUnquoted(text);
    }
    record.droppedText = droppedText_;
    if (const auto* fault = std::get_if<Fault>(&end)) {
      record.malformed = MalformedQuoting{fault->fault, line_};
      if (fault->fault == QuoteFault::QuoteInUnquotedField && record.fieldCount == record.fields.size()) {
        KeepLineText(record);
      } else {
        SkipRestOfLine();
      }
      return true;
    }
    if (std::get<FieldEnd>(end) != FieldEnd::Delimiter) return true;
  }
}

}  // namespace tpm::cli
