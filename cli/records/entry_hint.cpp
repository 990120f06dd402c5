/*
 * Scans the entries of successive shifts for numbers in spreadsheet formatting and words hints
 * about them. See decodes and trims each entry, measures the number it starts with, and derives
 * three findings from that. A kind stays set in everyShift_ only while each shift shows it in at
 * least one entry. Decide turns the kinds left into sentences; See calls it at the fifth shift, or
 * Finish does when the input is shorter, and decided_ then silences both.
 */
#include "records/entry_hint.h"

#include <string_view>

#include "calc/utf8.h"
#include "records/repeated_text.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

constexpr std::size_t kQuotedBytes = 40;
// Longer entries are no numbers as a spreadsheet shows them, and are not
// looked at.
constexpr std::size_t kLongestNumber = 64;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsGroupSpace(char32_t c) { return c == U' ' || c == 0xA0 || c == 0x202F; }

std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  while (!text.empty()) {
    const Utf8Character character = DecodeUtf8(text);
    // Malformed bytes become U+FFFD, which counts as neither digit, blank nor unit here, so they
    // end a number without starting a unit.
    points += character.codePoint.value_or(0xFFFD);
    text.remove_prefix(character.length);
  }
  return points;
}

// The text without blanks at either end.
std::u32string Trimmed(std::u32string text) {
  while (!text.empty() && IsGroupSpace(text.back())) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && IsGroupSpace(text[first])) ++first;
  return text.substr(first);
}

// How long the number at the start of `text` runs: a sign, then digits,
// group spaces and decimal marks, as long as a digit follows each space.
std::size_t NumberLength(const std::u32string& text, bool& grouped) {
  std::size_t at = !text.empty() && (text[0] == U'+' || text[0] == U'-') ? 1 : 0;
  for (; at < text.size(); ++at) {
    const char32_t c = text[at];
    // A space counts only between two digits: "28 800" runs to its end with length 6, while "12,50
    // Kč" stops at 5, before the space. The size of the groups is not checked, so "1 2 3" is
    // grouped too.
    if (IsGroupSpace(c) && at + 1 < text.size() && IsDigit(text[at + 1]) && at > 0 && IsDigit(text[at - 1])) {
      grouped = true;
    } else if (!IsDigit(c) && c != U'.' && c != U',') {
      break;
    }
  }
  return at;
}

// A letter or currency sign that starts a unit: "Kč", "s", "€", "%".
bool StartsUnit(char32_t c) {
  // U+00D7 and U+00F7 are the signs × and ÷, which lie among the accented letters.
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
         c == U'$' || c == U'%' || (c >= 0xA2 && c <= 0xA5) || (c >= 0x20A0 && c <= 0x20CF);
}

bool HasDigit(std::u32string_view text) {
  for (char32_t c : text) {
    if (IsDigit(c)) return true;
  }
  return false;
}

// "0.5" or "-.5": digits with one decimal mark `mark`, and nothing else.
bool WrittenWithMark(const std::u32string& text, char32_t mark) {
  std::size_t marks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == mark) {
      ++marks;
    } else if (!IsDigit(text[i]) && !(i == 0 && (text[i] == U'+' || text[i] == U'-'))) {
      return false;
    }
  }
  // Exactly one mark, so "1.234.567" does not pass, and at least one digit, so a lone "." does
  // not.
  return marks == 1 && HasDigit(text);
}

std::string Quoted(const std::string& entry) {
  std::string text = entry.substr(0, kQuotedBytes);
  // Moves the cut back while the first byte left out continues a UTF-8 character: a two-byte "č"
  // at offsets 39 and 40 is dropped whole, leaving 39 bytes.
  while (text.size() < entry.size() && !text.empty() && (static_cast<unsigned char>(entry[text.size()]) & 0xC0) == 0x80) {
    text.pop_back();
  }
  return "\"" + ValidUtf8Text(text) + (text.size() < entry.size() ? "\u2026\"" : "\"");
}

// Formatted numbers and the way out: "the entries hold {1}, which ...".
constexpr Text kSaveUnformatted{
    "the entries hold {1}, which the calculator does not read as numbers: save the spreadsheet with its numbers "
    "unformatted (in LibreOffice Calc, untick \"Uložit obsah buněk jak je zobrazen\", \"Save cell content as shown\")",
    "zadané hodnoty obsahují {1}, což kalkulačka nečte jako čísla: uložte tabulku s čísly bez formátování "
    "(v LibreOffice Calc zrušte zaškrtnutí \"Uložit obsah buněk jak je zobrazen\")"};

}  // namespace

std::vector<std::string> EntryHint::See(const Shift& shift) {
  if (decided_) return {};
  ++seen_;
  bool shows[kKinds] = {false, false, false};
  for (const std::string& entry : shift.entries) {
    if (entry.size() > kLongestNumber) continue;
    const std::u32string text = Trimmed(CodePoints(entry));
    bool grouped = false;
    const std::size_t length = NumberLength(text, grouped);
    const std::u32string rest = Trimmed(text.substr(length));
    // "1e3" leaves "e3", which would otherwise pass for a unit.
    const bool exponent = !rest.empty() && (rest[0] == U'e' || rest[0] == U'E');
    // NumberLength also accepts a lone sign or mark, so the digit test keeps "-x" from counting as
    // a number with a unit.
    const bool unit = HasDigit(text.substr(0, length)) && !rest.empty() && !exponent && StartsUnit(rest[0]);
    const char32_t mark = separator_ == U',' ? U'.' : U',';
    const bool otherMark = (separator_ == U'.' || separator_ == U',') && WrittenWithMark(text, mark);
    for (const auto& [kind, found] : {std::pair{kGrouped, grouped}, std::pair{kUnit, unit}, std::pair{kOtherMark, otherMark}}) {
      if (!found || shows[kind]) continue;
      shows[kind] = true;
      if (example_[kind].empty()) example_[kind] = Quoted(entry);
      if (kind == kOtherMark) otherMark_ = static_cast<char>(mark);
    }
  }
  // A shift that lacks a kind rules it out for good, as nothing sets the flag again.
  for (int kind = 0; kind < kKinds; ++kind) everyShift_[kind] = everyShift_[kind] && shows[kind];
  if (seen_ < kShiftsLookedAt) return {};
  return Decide();
}

std::vector<std::string> EntryHint::Finish() {
  // The flags start true, so with no shift seen Decide would announce all three kinds with empty
  // examples.
  if (decided_ || seen_ == 0) return {};
  return Decide();
}

std::vector<std::string> EntryHint::Decide() {
  decided_ = true;
  std::vector<std::string> hints;
  std::vector<std::string> formatted;
  if (everyShift_[kGrouped]) {
    formatted.push_back(Say({"digits grouped by spaces, as {1}", "číslice seskupené mezerami, jako {1}"},
                            {example_[kGrouped]}));
  }
  if (everyShift_[kUnit]) {
    formatted.push_back(Say({"a unit or currency after the number, as {1}", "jednotku nebo měnu za číslem, jako {1}"},
                            {example_[kUnit]}));
  }
  if (formatted.size() == 1) hints.push_back(Say(kSaveUnformatted, {formatted[0]}));
  if (formatted.size() == 2) {
    // Both kinds go into one sentence, so that the advice on saving is given once.
    hints.push_back(Say(kSaveUnformatted, {Say({"{1}, and {2}", "{1}, a {2}"}, {formatted[0], formatted[1]})}));
  }
  if (everyShift_[kOtherMark]) {
    const std::string name(1, otherMark_);
    hints.push_back(Say({"the entries write decimals with \"{1}\", as {2}: read them with --separator {1}",
                         "zadané hodnoty oddělují desetinná místa znakem \"{1}\", jako {2}: načtěte je "
                         "s --separator {1}"},
                        {name, example_[kOtherMark]}));
  }
  return hints;
}

}  // namespace tpm::cli
