#pragma once

#include <string>
#include <vector>

#include "records/shift_table.h"

namespace tpm::cli {

// Looks at the shifts' entry texts for numbers that a spreadsheet wrote as it
// shows them, or with another decimal separator, and says once for each kind
// what the entries hold and what would read them. The texts are never read
// otherwise than the calculator reads them; these are hints only.
//  - digits grouped by a space, U+00A0 or U+202F: "28 800";
//  - a unit or currency after a number: "12,50 Kč";
//  - the other decimal separator of "." and ",": "0.5" read with ",".
class EntryHint {
 public:
  explicit EntryHint(char32_t separator) : separator_(separator) {}

  // The hints the shift's entries give that were not given before.
  std::vector<std::string> See(const Shift& shift);

 private:
  char32_t separator_;
  bool groupsTold_ = false;
  bool unitsTold_ = false;
  bool separatorTold_ = false;
};

}  // namespace tpm::cli
