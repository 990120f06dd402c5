#include "run/run.h"

#include <fcntl.h>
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
#include "run/made_shifts.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

constexpr int kFailed = 2;

// "cannot write klic.html: No space left on device", or without a page file
// the same of standard output. The C library's reason stays as it gives it.
CliError CannotWrite(const std::optional<std::string>& pageFile, int error) {
  if (!pageFile) {
    return CliError::Failure(
        Say({"cannot write standard output: {1}", "nelze zapisovat na standardní výstup: {1}"}, {std::strerror(error)}));
  }
  return CliError::Failure(Say({"cannot write {1}: {2}", "nelze zapsat soubor {1}: {2}"}, {*pageFile, std::strerror(error)}));
}

// Writes a text such as the help to standard output.
void Show(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) throw CannotWrite(std::nullopt, errno);
}

// Numbers in the user's regional settings cannot be read where the C library
// cannot load the locale they name: one line says which separator is used
// instead and the two ways out.
void WarnOfUnloadableLocale(char32_t separator) {
  std::string used;
  AppendUtf8(used, separator);
  const std::string warning =
      Say({"the locale \"{1}\" cannot be loaded, so the decimal separator is \"{2}\"; "
           "give it with --separator, or generate the locale (dpkg-reconfigure locales)",
           "národní prostředí \"{1}\" nelze načíst, desetinný oddělovač je proto \"{2}\"; "
           "zadejte ho přepínačem --separator, nebo toto prostředí vygenerujte (dpkg-reconfigure locales)"},
          {NumericLocaleName(), used});
  std::fprintf(stderr, "tpm-calc: %s\n", warning.c_str());
}

void Generate(const GenerateRequest& request) {
  if (!WriteGeneratedShifts(stdout, request.generator, request.delimiter, request.separator, request.byteOrderMark)) {
    throw CannotWrite(std::nullopt, errno);
  }
}

// A standard descriptor that was closed is opened on /dev/null the wrong way
// round, so that reading or writing it fails as it would have, and no file
// that the run opens takes its number (and is then taken for it).
void OccupyClosedStandardDescriptors() {
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened != descriptor && opened >= 0) ::close(opened);
  }
}

// Standard error is the input file: no message can be told without writing
// into the input, so they all go nowhere and the run stops.
void RefuseTellingIntoInput(const InputFile& input) {
  if (!SameRegularFile(::fileno(input.Opened()), STDERR_FILENO)) return;
  const int nowhere = ::open("/dev/null", O_WRONLY);
  if (nowhere >= 0) {
    ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
  } else {
    ::close(STDERR_FILENO);
  }
  throw CliError::Failure(Say({"standard error is the input file {1}; refusing to write into it",
                               "standardní chybový výstup je vstupní soubor {1}; odmítám do něj zapisovat"},
                              {input.Name()}));
}

// Refuses when the output is the input file itself, which would destroy it
// or make it grow without end.
void RefuseWritingIntoInput(const InputFile& input, const ComputeRequest& request) {
  const int descriptor = ::fileno(input.Opened());
  if (!request.pageFile && SameRegularFile(descriptor, STDOUT_FILENO)) {
    throw CliError::Failure(
        input.Path() == "-"
            ? Say({"standard output is the same file as standard input; refusing to write into it",
                   "standardní výstup je tentýž soubor jako standardní vstup; odmítám do něj zapisovat"})
            : Say({"standard output is the input file {1}; refusing to write into it",
                   "standardní výstup je vstupní soubor {1}; odmítám do něj zapisovat"},
                  {input.Path()}));
  }
  if (request.pageFile && SameRegularFile(descriptor, request.pageFile->c_str())) {
    throw CliError::Failure(
        Say({"{1} is the input file; refusing to overwrite it", "{1} je vstupní soubor; odmítám ho přepsat"},
            {*request.pageFile}));
  }
}

// A page is written under a temporary name and renamed when complete.
std::optional<PageFile> CreatePage(const ComputeRequest& request) {
  if (!request.pageFile) return std::nullopt;
  std::optional<PageFile> page = PageFile::Create(*request.pageFile);
  if (!page) throw CannotWrite(request.pageFile, errno);
  return page;
}

// How reading the input into the document ended, as the error it is, if any.
void Finish(BatchEnd end, const InputFile& input, std::optional<PageFile>& page,
            const std::optional<std::string>& pageFile) {
  if (end == BatchEnd::InputRead && page && !page->Commit()) throw CannotWrite(pageFile, errno);
  switch (end) {
    case BatchEnd::InputRead: return;
    case BatchEnd::ReadFailed: throw CliError::Failure(Say({"cannot read {1}", "nelze přečíst {1}"}, {input.Name()}));
    case BatchEnd::WriteFailed: throw CannotWrite(pageFile, errno);
    case BatchEnd::TableUnreadable: throw CliError::Told();
  }
}

void Compute(const ComputeRequest& request, bool warnOfLocale) {
  InputFile input(request.input);
  RefuseTellingIntoInput(input);
  if (warnOfLocale) WarnOfUnloadableLocale(DecimalSeparator);
  RefuseWritingIntoInput(input, request);
  // Each record shows as soon as its line is complete when the output is a terminal.
  input.Decode(request.encoding, !request.pageFile && ::isatty(STDOUT_FILENO) == 1);
  std::optional<PageFile> page = CreatePage(request);
  const SourceForm& form = input.Form();
  const bool mark = request.bom == MarkMode::Yes || (request.bom == MarkMode::Auto && (form.byteOrderMark || !form.utf8));
  const BatchEnd end = WriteDocument(request.document, input.Stream(), page ? page->Stream() : stdout, request.read, mark);
  const int error = errno;
  input.Close();
  errno = error;
  Finish(end, input, page, request.pageFile);
}

// Made shifts go through the same pipeline as read ones, from their table in memory.
void ComputeMade(ComputeRequest request, bool warnOfLocale) {
  if (warnOfLocale) WarnOfUnloadableLocale(DecimalSeparator);
  SourceForm listForm;
  std::string table = MadeShiftsTable(request, listForm);
  // The results go back to the spreadsheet the class list came from: with a
  // byte order mark when the list had one or was not UTF-8, as for shift files.
  const bool mark = request.bom == MarkMode::Yes ||
                    (request.bom == MarkMode::Auto && (listForm.byteOrderMark || !listForm.utf8));
  if (request.made->from == MadeShifts::From::ClassList && request.pageFile) {
    InputFile list(request.made->classList);
    if (SameRegularFile(::fileno(list.Opened()), request.pageFile->c_str())) {
      throw CliError::Failure(
          Say({"{1} is the class list; refusing to overwrite it", "{1} je seznam třídy; odmítám ho přepsat"},
              {*request.pageFile}));
    }
  }
  std::FILE* in = ::fmemopen(table.data(), table.size(), "r");
  if (in == nullptr) throw std::bad_alloc();
  std::optional<PageFile> page = CreatePage(request);
  request.read.header = HeaderMode::Yes;
  const BatchEnd end =
      WriteDocument(request.document, in, page ? page->Stream() : stdout, request.read, mark, request.page);
  const int error = errno;
  std::fclose(in);
  errno = error;
  if (end == BatchEnd::InputRead && page && !page->Commit()) throw CannotWrite(request.pageFile, errno);
  if (end == BatchEnd::WriteFailed) throw CannotWrite(request.pageFile, error);
  if (end != BatchEnd::InputRead) throw CliError::Told();  // what went wrong is told already
}

}  // namespace

void Carry(const Arguments& arguments) {
  switch (arguments.asked) {
    case Arguments::Asked::Help: return Show(HelpText());
    case Arguments::Asked::Version: return Show(std::string("tpm-calc ") + TPM_VERSION + "\n");
    case Arguments::Asked::Run: break;
  }
  OccupyClosedStandardDescriptors();
  const bool warnOfLocale = !arguments.separator && !LocaleDecimalSeparator();
  const Request request = Resolve(arguments, DecimalSeparator);
  if (const auto* generate = std::get_if<GenerateRequest>(&request)) {
    if (warnOfLocale) WarnOfUnloadableLocale(DecimalSeparator);
    return Generate(*generate);
  }
  const ComputeRequest& compute = std::get<ComputeRequest>(request);
  if (compute.made) return ComputeMade(compute, warnOfLocale);
  Compute(compute, warnOfLocale);
}

int ExitStatus(const std::function<void()>& run) {
  try {
    run();
    return 0;
  } catch (const CliError& error) {
    if (error.kind == CliError::Kind::Usage) {
      const std::string see = Say({"(see tpm-calc --help)", "(viz tpm-calc --help)"});
      std::fprintf(stderr, "tpm-calc: %s %s\n", error.message.c_str(), see.c_str());
    } else if (error.kind == CliError::Kind::Failure) {
      std::fprintf(stderr, "tpm-calc: %s\n", error.message.c_str());
    }
  } catch (const std::bad_alloc&) {
    // Told without taking memory.
    const std::string_view told = Pick({"out of memory", "nedostatek paměti"});
    std::fprintf(stderr, "tpm-calc: %.*s\n", static_cast<int>(told.size()), told.data());
  }
  return kFailed;
}

}  // namespace tpm::cli
