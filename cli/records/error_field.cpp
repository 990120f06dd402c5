/*
 * Traces an error message back to an input by looking for each entry's quoted text in it.
 */
#include "records/error_field.h"

#include <string>

#include "records/repeated_text.h"

namespace tpm::cli {

std::optional<InputField> FieldQuotedBy(const Shift& shift, std::string_view errorText) {
  if (shift.shapeError) return std::nullopt;
  for (std::size_t i = 0; i < shift.entries.size(); ++i) {
    if (errorText.find(RepeatableMessage("'" + shift.entries[i] + "'")) != std::string_view::npos) {
      // InputField values must follow the order of the entries.
      return static_cast<InputField>(i);
    }
  }
  return std::nullopt;
}

}  // namespace tpm::cli
