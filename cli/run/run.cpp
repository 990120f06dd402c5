#include "run/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "calc/decimal_separator.h"
#include "calc/utf8.h"
#include "options/cli_error.h"
#include "options/help.h"
#include "pipeline/shift_pipeline.h"
#include "records/page_file.h"
#include "records/same_file.h"
#include "records/shift_generator.h"
#include "run/input_file.h"

namespace tpm::cli {

namespace {

constexpr int kFailed = 2;

// Writes a text such as the help to standard output.
void Show(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    const int error = errno;
    throw CliError::Failure(std::string("cannot write standard output: ") + std::strerror(error));
  }
}

// Numbers in the user's regional settings cannot be read where the C library
// cannot load the locale they name: one line says which separator is used
// instead and the two ways out.
void WarnOfUnloadableLocale(char32_t separator) {
  std::string used;
  AppendUtf8(used, separator);
  std::fprintf(stderr,
               "tpm-calc: the locale \"%s\" cannot be loaded, so the decimal separator is \"%s\"; "
               "give it with --separator, or generate the locale (dpkg-reconfigure locales)\n",
               NumericLocaleName(), used.c_str());
}

void Generate(const GenerateRequest& request) {
  if (!WriteGeneratedShifts(stdout, request.generator, request.delimiter, request.separator)) {
    throw CliError::Failure("cannot write standard output");
  }
}

// Refuses when the output is the input file itself, which would destroy it
// or make it grow without end.
void RefuseWritingIntoInput(const InputFile& input, const ComputeRequest& request) {
  const int descriptor = ::fileno(input.Opened());
  if (!request.pageFile && SameRegularFile(descriptor, STDOUT_FILENO)) {
    throw CliError::Failure(input.Path() == "-"
                                ? std::string("standard output is the same file as standard input; refusing to write into it")
                                : "standard output is the input file " + input.Path() + "; refusing to write into it");
  }
  if (request.pageFile && SameRegularFile(descriptor, request.pageFile->c_str())) {
    throw CliError::Failure(*request.pageFile + " is the input file; refusing to overwrite it");
  }
}

// A page is written under a temporary name and renamed when complete.
std::optional<PageFile> CreatePage(const ComputeRequest& request) {
  if (!request.pageFile) return std::nullopt;
  std::optional<PageFile> page = PageFile::Create(*request.pageFile);
  if (!page) {
    const int error = errno;
    throw CliError::Failure("cannot write " + *request.pageFile + ": " + std::strerror(error));
  }
  return page;
}

// How reading the input into the document ended, as the error it is, if any.
void Finish(BatchEnd end, const InputFile& input, std::optional<PageFile>& page, const std::string& outputName) {
  if (end == BatchEnd::InputRead && page && !page->Commit()) {
    const int error = errno;
    throw CliError::Failure("cannot write " + outputName + ": " + std::strerror(error));
  }
  switch (end) {
    case BatchEnd::InputRead: return;
    case BatchEnd::ReadFailed: throw CliError::Failure("cannot read " + input.Name());
    case BatchEnd::WriteFailed: throw CliError::Failure("cannot write " + outputName);
    case BatchEnd::TableUnreadable: throw CliError::Told();
  }
}

void Compute(const ComputeRequest& request) {
  InputFile input(request.input);
  RefuseWritingIntoInput(input, request);
  input.Decode(request.encoding);
  std::optional<PageFile> page = CreatePage(request);
  const BatchEnd end = WriteDocument(request.document, input.Stream(), page ? page->Stream() : stdout, request.read);
  input.Close();
  Finish(end, input, page, request.pageFile.value_or("standard output"));
}

}  // namespace

void Carry(const Arguments& arguments) {
  switch (arguments.asked) {
    case Arguments::Asked::Help: return Show(HelpText());
    case Arguments::Asked::Version: return Show(std::string("tpm-calc ") + TPM_VERSION + "\n");
    case Arguments::Asked::Run: break;
  }
  if (!arguments.separator && !LocaleDecimalSeparator()) WarnOfUnloadableLocale(DecimalSeparator);
  const Request request = Resolve(arguments, DecimalSeparator);
  if (const auto* generate = std::get_if<GenerateRequest>(&request)) return Generate(*generate);
  Compute(std::get<ComputeRequest>(request));
}

int ExitStatus(const std::function<void()>& run) {
  try {
    run();
    return 0;
  } catch (const CliError& error) {
    if (error.kind == CliError::Kind::Usage) {
      std::fprintf(stderr, "tpm-calc: %s (see tpm-calc --help)\n", error.message.c_str());
    } else if (error.kind == CliError::Kind::Failure) {
      std::fprintf(stderr, "tpm-calc: %s\n", error.message.c_str());
    }
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tpm-calc: out of memory\n");
  }
  return kFailed;
}

}  // namespace tpm::cli
