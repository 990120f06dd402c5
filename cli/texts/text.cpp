/*
 * Fills the numbered places of two-language messages and joins counts to their noun forms. The
 * overloads of Say and Count without a language pass on MessageLanguage().
 */
#include "texts/text.h"

namespace tpm::cli {

std::string Say(Language language, Text text, std::initializer_list<std::string_view> values) {
  const std::string_view chosen = language == Language::Czech ? text.czech : text.english;
  std::string out;
  for (std::size_t at = 0; at < chosen.size(); ++at) {
    const bool placeholder = chosen[at] == '{' && at + 2 < chosen.size() && chosen[at + 1] >= '1' &&
                             chosen[at + 1] <= '9' && chosen[at + 2] == '}';
    // The size of the values marks no match, so with two values {3} is copied as written, like a
    // lone brace.
    const auto index = placeholder ? static_cast<std::size_t>(chosen[at + 1] - '1') : values.size();
    if (index < values.size()) {
      out += values.begin()[index];
      // Skips the digit, and the closing brace with the loop's own step; inserted values are never
      // searched for placeholders.
      at += 2;
    } else {
      out += chosen[at];
    }
  }
  return out;
}

std::string_view Pick(Text text) { return MessageLanguage() == Language::Czech ? text.czech : text.english; }

std::string Say(Text text, std::initializer_list<std::string_view> values) {
  return Say(MessageLanguage(), text, values);
}

std::string Count(Language language, long count, Counted noun) {
  std::string_view form = count == 1 ? noun.one : noun.other;
  if (language == Language::Czech) {
    form = count == 1 ? noun.czechOne : count >= 2 && count <= 4 ? noun.czechFew : noun.czechMany;
  }
  return std::to_string(count) + " " + std::string(form);
}

std::string Count(long count, Counted noun) { return Count(MessageLanguage(), count, noun); }

}  // namespace tpm::cli
