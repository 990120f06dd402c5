#include "grading/submission.h"

#include <algorithm>
#include <array>
#include <vector>

#include "calc/utf8.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(char c) { return IsDigit(c) || IsAsciiLetter(c); }

// Blanks of every kind as one plain space each: U+00A0 (a typed double space
// comes back as U+00A0 and a space), the narrow and thin spaces a word
// processor puts between digit groups, tabs and line ends.
std::string Normalized(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = DecodeUtf8(text.substr(at));
    const char32_t point = character.codePoint.value_or(U'\uFFFD');
    const bool blank = point == U'\t' || point == U'\n' || point == U'\r' || point == U'\u00A0' ||
                       point == U'\u2007' || point == U'\u2009' || point == U'\u202F';
    if (blank) {
      out += ' ';
    } else if (point == U'\u2013' || point == U'\u2011' || point == U'\u2010') {
      out += '-';  // an en dash or a hyphen a word processor made of "-"
    } else {
      out.append(text.substr(at, character.length));
    }
    at += character.length;
  }
  return out;
}

// The length of the letter starting at `at` (a letter of the Latin
// alphabets), or 0.
std::size_t LetterAt(const std::string& text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (IsAsciiLetter(text[at])) return 1;
  const Utf8Character character = DecodeUtf8(std::string_view(text).substr(at));
  const char32_t point = character.codePoint.value_or(0);
  return point >= U'\u00C0' && point <= U'\u024F' && point != U'\u00D7' && point != U'\u00F7' ? character.length : 0;
}

struct FoundCode {
  std::size_t end = 0;
  std::string text;
  std::optional<Variant> variant;
};

// A text shaped like a variant code at `at`, if any.
std::optional<FoundCode> CodeAt(const std::string& text, std::size_t at) {
  if (at > 0 && (IsAsciiAlnum(text[at - 1]) || static_cast<unsigned char>(text[at - 1]) >= 0x80)) return std::nullopt;
  std::size_t p = at;
  std::string characters;
  int hyphens = 0;
  for (int group = 0; group < 3; ++group) {
    if (group > 0 && p < text.size() && (text[p] == '-' || text[p] == ' ')) hyphens += text[p++] == '-';
    for (int i = 0; i < 3; ++i, ++p) {
      if (p >= text.size() || !IsAsciiAlnum(text[p])) return std::nullopt;
      characters += text[p];
    }
  }
  if (p < text.size() && (IsAsciiAlnum(text[p]) || LetterAt(text, p) > 0)) return std::nullopt;
  // Without both hyphens, nine characters of ordinary text would too often
  // pass: such a code starts with its version digit and holds a letter.
  const bool letter = std::any_of(characters.begin(), characters.end(), IsAsciiLetter);
  if (hyphens < 2 && !(IsDigit(characters[0]) && letter)) return std::nullopt;
  return FoundCode{p, text.substr(at, p - at), ParseCode(text.substr(at, p - at))};
}

constexpr std::string_view kUnits[] = {"s", "sec", "min", "h", "kus", "kusů", "kusy", "ks", "kus/s", "ks/s",
                                       "kus/h", "ks/h", "Kč", "kč", "CZK"};

// How a run of numbers is split into numbers.
struct Reading {
  bool joinGroups;    // "1 880 620" is one number
  bool commaDecimal;  // "0,5" is one number, not 0 and 5
};

class NumberRun {
 public:
  NumberRun(const std::string& text, Reading reading) : text_(text), reading_(reading) {}

  // The numbers of the first run from `from` on.
  std::vector<std::string> From(std::size_t from) {
    std::vector<std::string> numbers;
    for (p_ = from; p_ < text_.size();) {
      if (NumberStarts()) {
        numbers.push_back(Number());
        SkipUnit(numbers.back());
      } else if (const std::size_t letter = LetterAt(text_, p_); letter > 0) {
        if (!Label() && !numbers.empty()) break;
      } else {
        ++p_;
      }
    }
    return numbers;
  }

 private:
  bool DigitAt(std::size_t at) const { return at < text_.size() && IsDigit(text_[at]); }
  bool DecimalMarkAt(std::size_t at) const {
    return at < text_.size() && (text_[at] == '.' || (reading_.commaDecimal && text_[at] == ','));
  }

  bool NumberStarts() const {
    if (DigitAt(p_)) return true;
    const bool afterDigit = p_ > 0 && IsDigit(text_[p_ - 1]);
    if ((text_[p_] == '-' || text_[p_] == '+') && !afterDigit) return DigitAt(p_ + 1) || (DecimalMarkAt(p_ + 1) && DigitAt(p_ + 2));
    return DecimalMarkAt(p_) && DigitAt(p_ + 1) && !afterDigit;
  }

  void Digits(std::string& number) {
    while (DigitAt(p_)) number += text_[p_++];
  }

  std::string Number() {
    std::string number;
    if (text_[p_] == '-' || text_[p_] == '+') number += text_[p_++];
    const std::size_t lead = number.size();
    Digits(number);
    // Groups of three after a first group of one to three digits.
    if (reading_.joinGroups && number.size() - lead <= 3) {
      while (p_ + 3 < text_.size() + 0 && text_[p_] == ' ' && DigitAt(p_ + 1) && DigitAt(p_ + 2) && DigitAt(p_ + 3) &&
             !DigitAt(p_ + 4)) {
        number.append(text_, p_ + 1, 3);
        p_ += 4;
      }
    }
    if (DecimalMarkAt(p_) && DigitAt(p_ + 1)) {
      number += text_[p_++];
      Digits(number);
    }
    const bool signedExponent = p_ + 2 < text_.size() && (text_[p_ + 1] == '-' || text_[p_ + 1] == '+') && DigitAt(p_ + 2);
    if (p_ < text_.size() && (text_[p_] == 'e' || text_[p_] == 'E') && (DigitAt(p_ + 1) || signedExponent)) {
      number += text_[p_++];
      if (!DigitAt(p_)) number += text_[p_++];
      Digits(number);
    }
    return number;
  }

  // The end of the word at `at`: letters and "/" between them.
  std::size_t WordEnd(std::size_t at) const {
    while (true) {
      if (const std::size_t letter = LetterAt(text_, at); letter > 0) {
        at += letter;
      } else if (at + 1 < text_.size() && text_[at] == '/' && LetterAt(text_, at + 1) > 0) {
        ++at;
      } else {
        return at;
      }
    }
  }

  // A unit right after a number, passed over; a "%" kept, for the rule to
  // tell a ratio typed in per cent.
  void SkipUnit(std::string& number) {
    std::size_t at = p_;
    if (at < text_.size() && text_[at] == ' ') ++at;
    if (at < text_.size() && text_[at] == '%') {
      number += " %";
      p_ = at + 1;
      return;
    }
    const std::size_t end = WordEnd(at);
    const std::string_view word = std::string_view(text_).substr(at, end - at);
    if (end > at && std::find(std::begin(kUnits), std::end(kUnits), word) != std::end(kUnits)) p_ = end;
  }

  // Passes over a word; true when it labels a number: "Top =", "OEE:", "Vs 0,0163".
  bool Label() {
    p_ = WordEnd(p_);
    std::size_t at = p_;
    while (at < text_.size() && text_[at] == ' ') ++at;
    if (at < text_.size() && (text_[at] == '=' || text_[at] == ':')) {
      p_ = at + 1;
      return true;
    }
    return DigitAt(at);
  }

  const std::string& text_;
  Reading reading_;
  std::size_t p_ = 0;
};

constexpr Reading kReadings[] = {{true, true}, {false, true}, {true, false}, {false, false}};

}  // namespace

std::variant<Submission, UnreadableSubmission> ReadSubmission(std::string_view typed) {
  const std::string text = Normalized(typed);
  std::optional<FoundCode> code, mistyped;
  for (std::size_t at = 0; at < text.size() && !code; ++at) {
    std::optional<FoundCode> found = CodeAt(text, at);
    if (!found) continue;
    if (found->variant) {
      code = std::move(found);
    } else if (!mistyped) {
      mistyped = std::move(found);
    }
  }
  if (!code && mistyped) return UnreadableSubmission{UnreadableSubmission::Why::CodeMistyped, mistyped->text, 0};
  if (!code) return UnreadableSubmission{};
  int firstCount = -1;
  for (const Reading& reading : kReadings) {
    const std::vector<std::string> numbers = NumberRun(text, reading).From(code->end);
    if (firstCount < 0) firstCount = static_cast<int>(numbers.size());
    if (numbers.size() != EnumCount<Indicator>) continue;
    Submission submission{code->text, *code->variant, {}};
    std::copy(numbers.begin(), numbers.end(), submission.results.begin());
    return submission;
  }
  return UnreadableSubmission{UnreadableSubmission::Why::ResultCount, code->text, firstCount};
}

std::string ResultText(std::string_view typed) {
  const std::string text = Normalized(typed);
  for (const Reading& reading : kReadings) {
    const std::vector<std::string> numbers = NumberRun(text, reading).From(0);
    if (numbers.size() == 1) return numbers.front();
  }
  return std::string(typed);
}

std::optional<FoundVariant> FindVariantCode(std::string_view typed) {
  const std::string text = Normalized(typed);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::optional<FoundCode> found = CodeAt(text, at);
    if (found && found->variant) return FoundVariant{found->text, *found->variant};
  }
  return std::nullopt;
}

std::string WhyUnreadable(Language language, const UnreadableSubmission& unreadable) {
  switch (unreadable.why) {
    case UnreadableSubmission::Why::NoCode:
      return Say(language, {"the text holds no variant code (nine characters such as 1MA-5PW-E05)",
                            "v textu chybí kód varianty (devět znaků jako 1MA-5PW-E05)"});
    case UnreadableSubmission::Why::CodeMistyped:
      return Say(language, {"the variant code \"{1}\" is mistyped: its check character does not match",
                            "kód varianty „{1}“ je přepsaný: nesedí jeho kontrolní znak"},
                 {unreadable.code});
    case UnreadableSubmission::Why::ResultCount:
      return Say(language,
                 {"{1} numbers follow the variant code, not 11 (separate the results by \";\"; Moodle's grading "
                  "worksheet drops a line break made with Shift+Enter and joins the numbers around it)",
                  "za kódem varianty je čísel {1}, ne 11 (výsledky oddělte středníkem; zalomení řádku klávesami "
                  "Shift+Enter tabulka známek Moodlu vypustí a čísla kolem něj slepí)"},
                 {std::to_string(unreadable.found)});
  }
  return {};
}

}  // namespace tpm::cli
