#pragma once

#include <optional>
#include <string_view>

#include "calc/input_field.h"
#include "records/shift_table.h"

namespace tpm::cli {

// The input whose entry text an error message quotes, as the error box
// quotes it ("'0.5' is not a valid floating point value." quotes the entry
// "0.5"): the first entry of the shift that it quotes; none for a shape error
// or a message that quotes no entry (an overflow).
std::optional<InputField> FieldQuotedBy(const Shift& shift, std::string_view errorText);

}  // namespace tpm::cli
