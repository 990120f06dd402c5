/*
 * Judges from the first records of a run whether another delimiter would suit the input better.
 * See narrows two bit sets of candidates and two flags with each record and decides at the fifth;
 * Finish decides earlier if the input ends before that. Either way Decide runs once, and later
 * records are ignored even when it gave no hint.
 */
#include "records/delimiter_hint.h"

#include <algorithm>
#include <string_view>

#include "calc/input_field.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

// A character's position is its bit in the candidate sets and also its rank: Decide names the
// lowest bit set.
constexpr std::string_view kCandidates = ",;\t|";

// How often `c` stands in `text` outside quotes.
std::size_t CountOutsideQuotes(const std::string& text, char c) {
  std::size_t count = 0;
  bool quoted = false;
  // A doubled quote toggles twice and so changes nothing. In 1,"0,5",2 two commas are counted, not
  // three.
  for (char d : text) {
    if (d == '"') quoted = !quoted;
    if (d == c && !quoted) ++count;
  }
  return count;
}

// The candidate delimiters that occur in `text`, as a bit set; with
// `twelve`, only those that would split it into twelve or thirteen fields.
int CandidatesIn(const std::string& text, char delimiter, bool twelve) {
  constexpr std::size_t kInputs = EnumCount<InputField>;
  int found = 0;
  for (std::size_t i = 0; i < kCandidates.size(); ++i) {
    const std::size_t count = CountOutsideQuotes(text, kCandidates[i]);
    // Twelve fields have eleven delimiters between them, and a label in front adds one more.
    const bool fits = twelve ? count == kInputs - 1 || count == kInputs : count > 0;
    if (kCandidates[i] != delimiter && fits) found |= 1 << i;
  }
  return found;
}

bool Digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether a record's fields past twelve are explained by numbers split at
// their decimal separator: a field of digits followed by one of digits.
bool SplitNumbers(const CsvRecord& record) {
  constexpr std::size_t kFields = EnumCount<InputField>;
  // A record with fields that were counted but not kept is refused, since its neighbouring fields
  // cannot all be compared.
  if (record.malformed || record.fieldCount <= kFields || record.fieldCount > record.fields.size()) return false;
  // Thirteen fields are a labelled shift, unless the first is a number too.
  if (record.fieldCount == kFields + 1 && !Digits(record.fields[0])) return false;
  std::size_t splits = 0;
  // Fourteen fields need two such pairs. A field may belong to two pairs, so 300,0,5 counts as
  // two.
  for (std::size_t i = 0; i + 1 < record.fields.size(); ++i) {
    if (Digits(record.fields[i]) && Digits(record.fields[i + 1])) ++splits;
  }
  return splits >= record.fieldCount - kFields;
}

std::string DelimiterName(char delimiter) {
  if (delimiter == '\t') return Say({"a tab", "tabulátor"});
  std::string name = "\"";
  name += delimiter;
  name += '"';
  return name;
}

}  // namespace

std::optional<std::string> DelimiterHint::See(const CsvRecord& record) {
  if (decided_) return std::nullopt;
  ++seen_;
  // There is text to search only if the record is a single field or its broken line was kept. Any
  // other record clears allOneField_ for good.
  const std::string* text = record.fieldCount == 1 && !record.malformed ? &record.fields[0]
                           : record.lineText.empty()                    ? nullptr
                                                                         : &record.lineText;
  allOneField_ = allOneField_ && text != nullptr;
  if (text != nullptr) {
    // Both sets start with all bits set, so the first record's candidates are taken whole and each
    // later one can only remove some.
    commonCandidates_ &= CandidatesIn(*text, delimiter_, false);
    twelveFieldCandidates_ &= CandidatesIn(*text, delimiter_, true);
  }
  allSplitNumbers_ = allSplitNumbers_ && SplitNumbers(record);
  if (seen_ < kRecordsLookedAt) return std::nullopt;
  return Decide();
}

std::optional<std::string> DelimiterHint::Finish() {
  // Without a record the flags and sets still hold their starting values, which Decide would take
  // for evidence.
  if (decided_ || seen_ == 0) return std::nullopt;
  return Decide();
}

std::optional<std::string> DelimiterHint::Decide() {
  decided_ = true;
  // A set that no record has narrowed is still -1, hence the test for greater than zero.
  const int candidates = twelveFieldCandidates_ > 0 ? twelveFieldCandidates_ : commonCandidates_;
  if (allOneField_ && candidates > 0) {
    for (std::size_t i = 0; i < kCandidates.size(); ++i) {
      if (candidates & (1 << i)) {
        return Say({"every record has one field holding {1}: perhaps the records are delimited by it (--delimiter {2})",
                    "každý záznam má jen jedno pole a v něm {1}: možná jsou jím pole oddělena (--delimiter {2})"},
                   {DelimiterName(kCandidates[i]),
                    kCandidates[i] == '\t' ? std::string("tab") : std::string(1, kCandidates[i])});
      }
    }
  }
  // Under ";" the advice would name the delimiter already in use.
  if (allSplitNumbers_ && delimiter_ != ';') {
    return Say({"the records have more than twelve fields, as if {1} were also the decimal separator of their "
                "numbers: write them with \";\" between fields and use --delimiter \";\"",
                "záznamy mají víc než dvanáct polí, jako by {1} byl i desetinným oddělovačem jejich čísel: uložte je "
                "se středníkem \";\" mezi poli a použijte --delimiter \";\""},
               {DelimiterName(delimiter_)});
  }
  return std::nullopt;
}

}  // namespace tpm::cli
