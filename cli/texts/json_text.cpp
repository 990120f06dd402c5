/*
 * Builds the quoted string in one pass over the bytes.
 */
#include "texts/json_text.h"

namespace tpm::cli {

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char character : text) {
    if (character == '"' || character == '\\') {
      json += '\\';
      json += character;
    } else if (static_cast<unsigned char>(character) < 0x20) {
      // The cast above keeps UTF-8 bytes, negative where char is signed, out of this branch. A
      // newline, 0x0A, gives the digits 0 and a.
      constexpr char kHex[] = "0123456789abcdef";
      json += "\\u00";
      json += kHex[character >> 4];
      json += kHex[character & 0xF];
    } else {
      json += character;
    }
  }
  return json + '"';
}

}  // namespace tpm::cli
