/*
 * Recognizes the columns of a table by the names in its header. ColumnKey reduces a name to a key
 * by folding case and accents, cutting units at the end and dropping separators; two names count
 * as the same when their keys are equal. MatchHeader uses these keys to sort the header's fields
 * into inputs, code, label and left-out columns, or returns the text of the first problem.
 * DefaultLayout gives the places by position instead, and LooksLikeNumber and HasNumber judge
 * fields by how they begin.
 */
#include "records/column_names.h"

#include <algorithm>
#include <utility>

#include "calc/utf8.h"
#include "records/repeated_text.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

// The base letters of U+00C0 to U+00FF and of U+0100 to U+017F, in lower
// case; a blank where the character is no letter (the signs × and ÷).
constexpr std::string_view kLatin1Bases = "aaaaaaaceeeeiiiidnooooo ouuuuytsaaaaaaaceeeeiiiidnooooo ouuuuyty";
// One base letter per code point, in order, so a letter missing or added shifts all that follow.
// U+010D (č) has index 13: after six "a" it is the last of the eight "c".
constexpr std::string_view kLatinExtendedABases =
    "aaaaaa" "cccccccc" "dddd" "eeeeeeeeee" "gggggggg" "hhhh" "iiiiiiiiii" "ii" "jj" "kkk" "llllllllll"
    "nnnnnnnnn" "oooooooo" "rrrrrr" "ssssssss" "tttttt" "uuuuuuuuuuuu" "ww" "yyy" "zzzzzz" "s";
// Folded indexes both tables without a check of its own; these sizes keep its two ranges within
// them.
static_assert(kLatin1Bases.size() == 0x40 && kLatinExtendedABases.size() == 0x80);

constexpr char32_t kSpace = U' ';

bool IsCombiningMark(char32_t c) { return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF); }

// Spaces and punctuation of Latin-1 and of the general punctuation block,
// the ideographic space and the byte order mark: all count as separators.
bool IsSeparator(char32_t c) {
  // Below U+0080 only lower-case letters and digits are kept, so the text has to be folded first:
  // an upper-case letter would count as a separator here.
  return (c < 0x80 && !((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'))) || (c >= 0x80 && c <= 0xBF) ||
         c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

// A code point folded: ASCII letters in lower case, Latin letters without
// accents, every space as U+0020; 0 for a combining mark, which is dropped.
char32_t Folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c == U'\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000) return kSpace;
  if (c >= 0xC0 && c <= 0xFF) return static_cast<unsigned char>(kLatin1Bases[c - 0xC0]);
  if (c >= 0x100 && c <= 0x17F) return static_cast<unsigned char>(kLatinExtendedABases[c - 0x100]);
  // Dropping the mark makes both spellings of an accented letter equal: "e" followed by U+0301
  // folds to "e", as U+00E9 does.
  if (IsCombiningMark(c)) return 0;
  return c;
}

// A name is compared by its first KiB: no name that matches is longer, and a
// field of many megabytes is not copied.
constexpr std::size_t kLongestName = 1024;

std::u32string FoldedText(std::string_view text) {
  text = text.substr(0, kLongestName);
  std::u32string folded;
  while (!text.empty()) {
    const Utf8Character character = DecodeUtf8(text);
    // Bytes that do not decode become U+FFFD, which is no separator and so stays in the key: a
    // damaged name does not match as if the bad bytes were absent.
    const char32_t c = Folded(character.codePoint.value_or(0xFFFD));
    if (c != 0) folded += c;
    text.remove_prefix(character.length);
  }
  return folded;
}

void TrimEnd(std::u32string& text) {
  while (!text.empty() && (text.back() == kSpace || text.back() == 0xFEFF)) text.pop_back();
}

// Drops trailing colons and units in brackets: "Tpcs [s]:" -> "Tpcs".
void DropTrailingUnits(std::u32string& text) {
  // Each turn removes one ending and shortens the text, so stacked endings go one by one: "tpcs
  // [s]:" loses the colon, then "[s]", then the blank before it.
  for (;;) {
    TrimEnd(text);
    if (text.empty()) return;
    if (text.back() == U':') {
      text.pop_back();
      continue;
    }
    const char32_t open = text.back() == U']' ? U'[' : text.back() == U')' ? U'(' : 0;
    const std::size_t at = open != 0 ? text.rfind(open) : std::u32string::npos;
    // A bracket that opens the text is kept, since cutting there would leave no name: "(abc)"
    // stays whole and gets the key "abc".
    if (at == std::u32string::npos || at == 0) return;
    text.resize(at);
  }
}

// A name quoted in a message: valid UTF-8, cut after kRepeatedCharacters bytes.
std::string Quoted(std::string_view text) {
  if (text.size() <= kRepeatedCharacters) return "\"" + ValidUtf8Text(text) + "\"";
  // text[cut] is the first byte left out. While it is a continuation byte, the cut lies inside a
  // character and moves back to that character's start, so no character is split.
  std::size_t cut = kRepeatedCharacters;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + ValidUtf8Text(text.substr(0, cut)) + "\u2026\"";
}

std::string InputNames(InputField field) {
  return Say({"{1} or {2}", "{1} nebo {2}"}, {kInputs[field].symbol, Quoted(kInputs[field].Name())});
}

// "the header lacks Torg or "Organizační (výrobní) prostoje"" for the
// inputs no column names; only their symbols when more than a few are missing.
std::string Missing(const EnumArray<InputField, bool>& seen) {
  constexpr long kNamedInFull = 3;
  const bool inFull = std::count(seen.begin(), seen.end(), false) <= kNamedInFull;
  std::string text;
  for (InputField field : AllOf<InputField>()) {
    if (seen[field]) continue;
    text += (text.empty() ? "" : ", ") + (inFull ? InputNames(field) : std::string(kInputs[field].symbol));
  }
  return Say({"the header lacks {1} (a column is named by the input's symbol or its caption as the window shows it, "
              "with or without the unit; case, accents, spaces and \"_\" aside)",
              "v záhlaví chybí {1} (sloupec se jmenuje symbolem vstupní hodnoty nebo jejím popisem, jak je ukazuje "
              "okno kalkulačky, s jednotkou i bez ní; na velikosti písmen, diakritice, mezerách a \"_\" nezáleží)"},
             {text});
}

// `index` counts from 0, the message from 1.
std::string ColumnNamed(std::size_t index, std::string_view name) {
  return Say({"column {1} of the header, {2},", "sloupec {1} záhlaví, {2},"}, {std::to_string(index + 1), Quoted(name)});
}

// The label column among the columns that name no input.
std::optional<std::size_t> LabelColumn(const std::vector<std::size_t>& others, std::span<const std::string> fields) {
  // A known label name wins wherever it stands, then the first column with any name at all. A
  // nameless column is taken only when it is the table's first. With the names "" and "Note" in
  // columns 0 and 1, the label is column 1.
  for (std::size_t i : others) {
    if (IsLabelColumnName(fields[i])) return i;
  }
  for (std::size_t i : others) {
    if (!ColumnKey(fields[i]).empty()) return i;
  }
  if (!others.empty() && others.front() == 0) return 0;
  return std::nullopt;
}

}  // namespace

std::string ColumnKey(std::string_view name) {
  std::u32string folded = FoldedText(name);
  // Units have to go before the separators, because the brackets that mark them are separators
  // too. Brackets inside a name only lose their signs: "Organizační (výrobní) prostoje" gives
  // "organizacnivyrobniprostoje".
  DropTrailingUnits(folded);
  std::string key;
  for (char32_t c : folded) {
    if (!IsSeparator(c)) AppendUtf8(key, c);
  }
  return key;
}

// A name matches an input by its symbol or its caption. One that reduces to an empty key, such as
// "--", names none.
std::optional<InputField> InputNamed(std::string_view name) {
  const std::string key = ColumnKey(name);
  if (key.empty()) return std::nullopt;
  for (InputField field : AllOf<InputField>()) {
    const InputDescription& input = kInputs[field];
    if (key == ColumnKey(input.symbol) || key == ColumnKey(input.caption)) return field;
  }
  return std::nullopt;
}

bool IsLabelColumnName(std::string_view name) {
  const std::string key = ColumnKey(name);
  return std::any_of(std::begin(kLabelColumnNames), std::end(kLabelColumnNames),
                     [&](std::string_view known) { return key == ColumnKey(known); });
}

bool IsCodeColumnName(std::string_view name) {
  const std::string key = ColumnKey(name);
  return std::any_of(std::begin(kCodeColumnNames), std::end(kCodeColumnNames),
                     [&](std::string_view known) { return key == ColumnKey(known); });
}

bool LooksLikeNumber(std::string_view field) {
  // A field of blanks alone makes the search return npos; the minimum turns that into the field's
  // size, which substr accepts, where npos would make it throw.
  const std::size_t blanks = std::min(field.find_first_not_of(" \t"), field.size());
  const std::u32string folded = FoldedText(field.substr(blanks, 16));
  const std::size_t first = folded.find_first_not_of(kSpace);
  if (first == std::u32string::npos) return false;
  auto digit = [&](std::size_t i) { return i < folded.size() && folded[i] >= U'0' && folded[i] <= U'9'; };
  const bool mark = std::u32string_view(U"+-.,").find(folded[first]) != std::u32string_view::npos;
  // Only the beginning counts, so "12 ks" looks like a number and "x12" does not. After a sign or
  // decimal mark the digit may follow directly or one character later, which takes in "-5", "- 5"
  // and "-,5".
  return digit(first) || (mark && (digit(first + 1) || (first + 2 < folded.size() && digit(first + 2))));
}

bool HasNumber(std::span<const std::string> fields) {
  return std::any_of(fields.begin(), fields.end(), [](const std::string& field) { return LooksLikeNumber(field); });
}

// The inputs stand in the order of their enum. A label column in front moves each one to the
// right, so the first input is in column 1 instead of 0. No code column is set.
ColumnLayout DefaultLayout(bool labelled) {
  ColumnLayout layout;
  const std::size_t first = labelled ? 1 : 0;
  layout.count = EnumCount<InputField> + first;
  for (InputField field : AllOf<InputField>()) layout.input[field] = first + static_cast<std::size_t>(field);
  if (labelled) layout.label = 0;
  return layout;
}

std::variant<ColumnLayout, std::string> MatchHeader(std::span<const std::string> fields, std::size_t fieldCount) {
  // A differing count means that `fields` does not hold the whole header. Matching only a part
  // could miss inputs or repeated names, so the header is refused.
  if (fieldCount != fields.size()) {
    return Say({"the header has more than {1}", "záhlaví má víc než {1}"},
               {Count(static_cast<long>(fields.size()), {"column", "columns", "sloupec", "sloupce", "sloupců"})});
  }
  ColumnLayout layout;
  layout.count = fields.size();
  EnumArray<InputField, bool> seen{};
  std::vector<std::size_t> others;
  bool labelNamed = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<InputField> field = InputNamed(fields[i]);
    // Only the first code column is taken. A second one falls through to `others` and is treated
    // like a column that names no input.
    if (!field && !layout.code && IsCodeColumnName(fields[i])) {
      layout.code = i;
    } else if (!field) {
      // The flag is set only when the name is a label name, so the order of the two conditions
      // matters: the first such column passes and the second is refused.
      if (IsLabelColumnName(fields[i]) && std::exchange(labelNamed, true)) {
        return Say({"{1} names the label column again", "{1} je znovu sloupec s označením směn"},
                   {ColumnNamed(i, fields[i])});
      }
      others.push_back(i);
    } else if (seen[*field]) {
      return Say({"{1} names {2} again", "{1} je znovu {2}"}, {ColumnNamed(i, fields[i]), kInputs[*field].symbol});
    } else {
      seen[*field] = true;
      layout.input[*field] = i;
    }
  }
  const auto missing = static_cast<std::size_t>(std::count(seen.begin(), seen.end(), false));
  if (missing > 0) {
    // One of the columns that name nothing may be the label column, when
    // there are more of them than inputs missing.
    const std::optional<std::size_t> label = others.size() > missing ? LabelColumn(others, fields) : std::nullopt;
    // Blames the first column with an unknown name, as it may be a misspelt input. With one input
    // missing and one such column, `label` is empty, which differs from every index, so that
    // column is named. With two, the one taken as the label is passed over and the other is named.
    for (std::size_t i : others) {
      if (i != label && !IsLabelColumnName(fields[i]) && !ColumnKey(fields[i]).empty()) {
        return Say({"{1} names no input; {2}", "{1} nepatří žádné vstupní hodnotě; {2}"},
                   {ColumnNamed(i, fields[i]), Missing(seen)});
      }
    }
    return Missing(seen);
  }
  // All inputs are found here, so a column with an unknown name can serve as the label. The rest
  // are left out in ascending order.
  layout.label = LabelColumn(others, fields);
  for (std::size_t i : others) {
    if (i != layout.label) layout.leftOut.push_back(i);
  }
  return layout;
}

std::string LeftOutNote(const ColumnLayout& layout, std::span<const std::string> fields) {
  std::string note = Say(layout.leftOut.size() == 1
                             ? Text{"column left out, naming no input:", "vynechán sloupec, který nepatří žádné vstupní hodnotě:"}
                             : Text{"columns left out, naming no input:", "vynechány sloupce, které nepatří žádné vstupní hodnotě:"});
  for (std::size_t i = 0; i < layout.leftOut.size(); ++i) {
    const std::size_t column = layout.leftOut[i];
    note += (i == 0 ? " " : ", ") + std::to_string(column + 1);
    // A column without a name, or past the end of `fields`, is told by its number alone.
    if (column < fields.size() && !fields[column].empty()) note += " " + Quoted(fields[column]);
  }
  return note;
}

}  // namespace tpm::cli
