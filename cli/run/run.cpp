#include "run/run.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/utf8.h"
#include "options/cli_error.h"
#include "options/help.h"
#include "pipeline/shift_pipeline.h"
#include "records/page_file.h"
#include "records/same_file.h"
#include "run/grade_run.h"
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

// Refuses when an output is the input file itself (the shifts, or the class
// list), which would destroy it or make it grow without end.
void RefuseWritingIntoInput(const InputFile& input, const ComputeRequest& request) {
  const int descriptor = ::fileno(input.Opened());
  for (const DocumentRequest& document : request.documents) {
    if (!document.file && SameRegularFile(descriptor, STDOUT_FILENO)) {
      throw CliError::Failure(
          input.Path() == "-"
              ? Say({"standard output is the same file as standard input; refusing to write into it",
                     "standardní výstup je tentýž soubor jako standardní vstup; odmítám do něj zapisovat"})
              : Say({"standard output is the input file {1}; refusing to write into it",
                     "standardní výstup je vstupní soubor {1}; odmítám do něj zapisovat"},
                    {input.Path()}));
    }
    if (document.file && SameRegularFile(descriptor, document.file->c_str())) {
      throw CliError::Failure(
          Say({"{1} is the input file; refusing to overwrite it", "{1} je vstupní soubor; odmítám ho přepsat"},
              {*document.file}));
    }
  }
}

// A document written to a file is written under a temporary name and renamed
// when complete; one to standard output is written as it goes.
struct OpenDocument {
  std::unique_ptr<ShiftDocument> document;
  std::optional<PageFile> page;
  std::optional<std::string> file;
};

std::vector<OpenDocument> OpenDocuments(const ComputeRequest& request) {
  std::vector<OpenDocument> documents;
  documents.reserve(request.documents.size());
  for (const DocumentRequest& asked : request.documents) {
    documents.push_back({NewDocument(asked.kind, request.read, request.page),
                         asked.file ? PageFile::Create(*asked.file) : std::nullopt, asked.file});
    if (asked.file && !documents.back().page) throw CannotWrite(asked.file, errno);
  }
  return documents;
}

// How the run ended, as the error it is, if any; the pages are committed
// only when every document is complete.
void Finish(const PipelineEnd& end, const std::optional<InputFile>& input, std::vector<OpenDocument>& documents) {
  switch (end.end) {
    case BatchEnd::InputRead: break;
    case BatchEnd::ReadFailed: throw CliError::Failure(Say({"cannot read {1}", "nelze přečíst {1}"}, {input->Name()}));
    case BatchEnd::WriteFailed: throw CannotWrite(documents[end.output].file, end.error);
    case BatchEnd::TableUnreadable: throw CliError::Told();
  }
  for (OpenDocument& document : documents) {
    if (document.page && !document.page->Commit()) throw CannotWrite(document.file, errno);
  }
}

// The one way a run goes: the input (the shifts, or a class list) guarded
// and decoded, the shifts handed by their source through the pipeline into
// every document asked for.
void Compute(const ComputeRequest& request, bool warnOfLocale) {
  const bool readsFile = !request.made || request.made->from == MadeShifts::From::ClassList;
  std::optional<InputFile> input;
  if (readsFile) {
    input.emplace(request.made ? request.made->classList : request.input);
    RefuseTellingIntoInput(*input);
  }
  if (warnOfLocale) WarnOfUnloadableLocale(DecimalSeparator);
  if (input) {
    RefuseWritingIntoInput(*input, request);
    // Each record shows as soon as its line is complete when the output is a terminal.
    const bool toOutput = std::any_of(request.documents.begin(), request.documents.end(),
                                      [](const DocumentRequest& document) { return !document.file; });
    const bool promptly = !request.made && toOutput && ::isatty(STDOUT_FILENO) == 1;
    // A class list is read whole and decoded as it is (ReadClassList).
    if (!request.made) input->Decode(request.encoding, promptly);
  }
  SourceForm listForm;
  const std::unique_ptr<ShiftSource> source =
      request.made ? MadeShiftSource(request, input ? input->Opened() : nullptr, input ? input->Name() : "", listForm)
                   : ReadShifts(input->Stream(), request.read);
  std::vector<OpenDocument> documents = OpenDocuments(request);
  std::vector<DocumentOutput> outputs;
  for (const OpenDocument& document : documents) {
    outputs.push_back({document.document.get(), document.page ? document.page->Stream() : stdout});
  }
  // The results go back to the spreadsheet the input came from: with a byte
  // order mark when it had one or was not UTF-8.
  const SourceForm form = request.made ? listForm : input->Form();
  const bool mark = request.bom == MarkMode::Yes || (request.bom == MarkMode::Auto && (form.byteOrderMark || !form.utf8));
  const PipelineEnd end = WriteDocuments(*source, outputs, request.read.separator, mark);
  if (input) input->Close();
  Finish(end, input, documents);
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
  if (const auto* grade = std::get_if<GradeRequest>(&request)) return GradeSheet(*grade);
  Compute(std::get<ComputeRequest>(request), warnOfLocale);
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
