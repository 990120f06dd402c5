#pragma once

#include <optional>
#include <string>

#include "records/csv_reader.h"

namespace tpm::cli {

// Looks at the first records of a run for signs that the input uses another
// delimiter than the one given, and says once which --delimiter would fit:
//  - every record has one field, and each holds "," (or ";", a tab, "|"),
//    or breaks at a quote that would enclose a whole field if that character
//    were the delimiter (spreadsheets quote "0,5" under ","): that character
//    is the delimiter, one that makes twelve or thirteen fields first;
//  - every record has a few more than twelve fields, as many as there are
//    places where a field of digits is followed by one of digits: the
//    delimiter splits numbers, being also their decimal separator in the
//    input, and the records are to be written with ";" between fields.
class DelimiterHint {
 public:
  explicit DelimiterHint(char delimiter) : delimiter_(delimiter) {}

  // The hint, once, when the records seen so far settle it.
  std::optional<std::string> See(const CsvRecord& record);

  // The hint at the end of the input, if fewer records than looked for came.
  std::optional<std::string> Finish();

 private:
  static constexpr int kRecordsLookedAt = 5;

  std::optional<std::string> Decide();

  char delimiter_;
  int seen_ = 0;
  bool decided_ = false;
  // The candidates found in the one field of every record so far, as a bit
  // set; all of them before the first record.
  int commonCandidates_ = -1;
  // Those that would split every such field into twelve, which win.
  int twelveFieldCandidates_ = -1;
  bool allOneField_ = true;
  bool allSplitNumbers_ = true;
};

}  // namespace tpm::cli
