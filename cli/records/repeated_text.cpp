/*
 * Copies text into valid UTF-8 character by character, so that it can be written out whatever
 * bytes came in. Both public functions go through AppendValid; RepeatableMessage passes a message
 * in three pieces so that only the quoted middle is shortened.
 */
#include "records/repeated_text.h"

#include "calc/utf8.h"

namespace tpm::cli {

namespace {

// Appends `text` as valid UTF-8, at most `limit` characters of it, and "…"
// when it had more.
void AppendValid(std::string& out, std::string_view text, std::size_t limit) {
  for (std::size_t count = 0; !text.empty(); ++count) {
    // Checked only while text remains, so exactly `limit` characters pass without the mark.
    if (count == limit) {
      out += "…";
      return;
    }
    const Utf8Character character = DecodeUtf8(text);
    if (character.codePoint) {
      out += text.substr(0, character.length);
    } else {
      AppendUtf8(out, 0xFFFD);
    }
    text.remove_prefix(character.length);
  }
}

}  // namespace

std::string ValidUtf8Text(std::string_view text) {
  std::string out;
  AppendValid(out, text, std::string_view::npos);
  return out;
}

std::string RepeatableMessage(std::string_view message) {
  const std::size_t open = message.find('\'');
  const std::size_t close = message.rfind('\'');
  std::string out;
  if (open == std::string_view::npos || close == open) {
    AppendValid(out, message, std::string_view::npos);
    return out;
  }
  AppendValid(out, message.substr(0, open + 1), std::string_view::npos);
  // Searching from both ends makes apostrophes inside the quoted text part of it.
  AppendValid(out, message.substr(open + 1, close - open - 1), kRepeatedCharacters);
  AppendValid(out, message.substr(close), std::string_view::npos);
  return out;
}

}  // namespace tpm::cli
