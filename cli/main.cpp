// tpm-calc: the calculator's computation for many sets of inputs at once.

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "batch.h"
#include "report.h"
#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "separator_option.h"

namespace {

constexpr const char* kHelp = R"(Usage: tpm-calc [--separator C] [--delimiter D] [FILE]
       tpm-calc --report OUT.html [--separator C] [--delimiter D] [FILE]

Computes the TPM indicators of one machine shift per CSV record, with the
texts the TPM calculator window shows. Reads FILE, or standard input when
FILE is missing or "-". Each record holds the twelve entry texts in field
order, taken exactly as they stand: Tpcs, Torg, Tosob, Tpu, Tup, Tps, Ttp,
Wjm, Qh, Zchyb, Znab, CV. Writes one record per input record to standard
output, in the same order:
  ok;<the eleven indicator texts, ProductiveTime to MaintenanceEffectiveness>
  refused;<the refusal message>
  error;<the text of the error box, or how many fields the record had>

With --report, writes instead one HTML page, a teacher's handout in Czech
with an A4 page per record: the inputs, the indicators, the shift's time
structure and the effectiveness products drawn, and every formula with the
record's numbers (or the refusal and its reason, or the error).

Options:
  -s, --separator C  decimal separator, exactly one character; default: the
                     one of your regional settings (LC_ALL, LC_NUMERIC, LANG)
  -d, --delimiter D  CSV field delimiter, one ASCII character; default ";"
  -r, --report OUT   write the HTML handout to OUT instead of CSV output
  -h, --help         show this help

Input and output are UTF-8 CSV (RFC 4180); blank lines are skipped. Exit
status: 0 when the input was read to its end, whatever the records' outcomes;
2 on a usage error or when the input cannot be read or the output written.
)";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "tpm-calc: %s (see tpm-calc --help)\n", message.c_str());
  return 2;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "tpm-calc: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tpm::EstablishFloatingPointSettings();
  tpm::RefreshDecimalSeparator();

  char delimiter = ';';
  char32_t separator = tpm::DecimalSeparator;
  std::string reportPath;
  const option options[] = {{"separator", required_argument, nullptr, 's'},
                            {"delimiter", required_argument, nullptr, 'd'},
                            {"report", required_argument, nullptr, 'r'},
                            {"help", no_argument, nullptr, 'h'},
                            {nullptr, 0, nullptr, 0}};
  opterr = 0;
  for (int opt; (opt = getopt_long(argc, argv, "s:d:r:h", options, nullptr)) != -1;) {
    switch (opt) {
      case 's': {
        const std::optional<char32_t> parsedSeparator = tpm::cli::ParseSeparatorOption(optarg);
        if (!parsedSeparator) return UsageError("--separator takes one character that is no digit, sign, space or exponent letter");
        separator = *parsedSeparator;
        break;
      }
      case 'd': {
        const std::optional<char> parsed = tpm::cli::ParseDelimiterOption(optarg);
        if (!parsed) return UsageError("--delimiter takes one ASCII character other than a quote or a line break");
        delimiter = *parsed;
        break;
      }
      case 'r':
        reportPath = optarg;
        if (reportPath.empty()) return UsageError("--report takes a file name");
        break;
      case 'h':
        std::fputs(kHelp, stdout);
        return 0;
      default:
        return UsageError(optopt != 0 ? std::string("unknown or incomplete option -") + static_cast<char>(optopt)
                                      : std::string("unknown option ") + argv[optind - 1]);
    }
  }
  if (argc - optind > 1) return UsageError("at most one FILE");

  std::FILE* in = stdin;
  const std::string path = optind < argc ? argv[optind] : "-";
  if (path != "-") {
    in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return Failure("cannot open " + path + ": " + std::strerror(errno));
  }
  std::FILE* out = stdout;
  if (!reportPath.empty()) {
    out = std::fopen(reportPath.c_str(), "wb");
    if (out == nullptr) {
      if (in != stdin) std::fclose(in);
      return Failure("cannot write " + reportPath + ": " + std::strerror(errno));
    }
  }
  const tpm::cli::BatchEnd end = reportPath.empty() ? tpm::cli::RunBatch(in, out, delimiter, separator)
                                                    : tpm::cli::RunReport(in, out, delimiter, separator);
  if (in != stdin) std::fclose(in);
  const bool closed = out == stdout || std::fclose(out) == 0;
  switch (end) {
    case tpm::cli::BatchEnd::InputRead: return closed ? 0 : Failure("cannot write " + reportPath);
    case tpm::cli::BatchEnd::ReadFailed: return Failure("cannot read " + (path == "-" ? std::string("standard input") : path));
    case tpm::cli::BatchEnd::WriteFailed:
      return Failure("cannot write " + (reportPath.empty() ? std::string("standard output") : reportPath));
  }
  return 2;
}
