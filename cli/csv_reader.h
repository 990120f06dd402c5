#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tpm::cli {

// Reads CSV (RFC 4180) from `in` and hands each record's fields to
// `onRecord`, one record at a time, as they are read. Fields are taken
// exactly as they stand: no blanks are trimmed. A UTF-8 byte order mark at
// the start is skipped; blank lines are no records. False when the input
// could not be read to its end.
bool ReadCsvRecords(std::FILE* in, char delimiter,
                    const std::function<void(const std::vector<std::string>&)>& onRecord);

}  // namespace tpm::cli
