#include "exceptions.h"

namespace tpm {

std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  // Messages are UTF-8. Every byte of a multi-byte character is 0x80 or more,
  // so comparing the last byte decides as comparing the last character would.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace tpm
