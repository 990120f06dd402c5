#pragma once

#include <string>
#include <vector>

#include "records/shift_table.h"

namespace tpm::cli {

// Looks at the entry texts of the first shifts for numbers that a spreadsheet
// wrote as it shows them, or with another decimal separator, and, when every
// one of them shows the same, says once what the entries hold and what would
// read them. The texts are never read otherwise than the calculator reads
// them; these are hints only. The kinds:
//  - digits grouped by a space, U+00A0 or U+202F: "28 800";
//  - a unit or currency after a number: "12,50 Kč";
//  - the other decimal separator of "." and ",": "0.5" read with ",".
class EntryHint {
 public:
  explicit EntryHint(char32_t separator) : separator_(separator) {}

  // The hints, once, when the shifts seen so far settle them.
  std::vector<std::string> See(const Shift& shift);
  // The hints at the end of the input, if fewer shifts than looked for came.
  std::vector<std::string> Finish();

 private:
  static constexpr int kShiftsLookedAt = 5;
  enum Kind { kGrouped, kUnit, kOtherMark, kKinds };

  std::vector<std::string> Decide();

  char32_t separator_;
  int seen_ = 0;
  bool decided_ = false;
  bool everyShift_[kKinds] = {true, true, true};  // every shift so far shows the kind
  std::string example_[kKinds];                   // the first entry that showed it
  char otherMark_ = '.';
};

}  // namespace tpm::cli
