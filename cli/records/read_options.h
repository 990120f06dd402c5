#pragma once

#include <cstddef>

#include "calc/enum_array.h"
#include "calc/input_field.h"
#include "records/shift_table.h"

namespace tpm::cli {

// How the input is read.
struct ReadOptions {
  char delimiter = ';';
  char32_t separator = U'.';
  HeaderMode header = HeaderMode::Auto;
};

// --bom: yes, no, or auto: a mark when the input had one or was not UTF-8
// (a file from Excel, which opens CSV without a mark as Windows-1250).
enum class MarkMode { Auto, Yes, No };

// The fields kept of each record: room for the twelve entry texts and a
// label, and as many again to make sense of a record that has too many; the
// rest are only counted.
inline constexpr std::size_t kKeptFields = 2 * EnumCount<InputField>;

}  // namespace tpm::cli
