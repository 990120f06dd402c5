/*
 * Turns a request for made shifts into a ShiftSource. The three origins, a variant code, a class
 * list and plain generation, each fill the same ShiftMaking with a count, a labelling function and
 * a variant function, and MakeShifts takes it over. Both functions run after this call has
 * returned, so they own or share what they use. Shifts are numbered from 1.
 */
#include "run/made_shifts.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "options/cli_error.h"
#include "variants/class_list.h"
#include "variants/shift_generator.h"
#include "variants/variant_code.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

// The class list, its notes told on standard error.
ClassList ClassOf(std::FILE* list, const std::string& name, const ComputeRequest& request) {
  auto read = ReadClassList(list, request.encoding, request.read.delimiter, kMaxClassStudents);
  if (auto* problem = std::get_if<std::string>(&read)) throw CliError::Failure(name + ": " + *problem);
  for (const std::string& note : std::get<ClassList>(read).notes) {
    std::fprintf(stderr, "tpm-calc: %s: %s\n", name.c_str(), note.c_str());
  }
  return std::get<ClassList>(std::move(read));
}

// The labels "Směna 1", "Směna 2", ... of generated shifts.
std::string Numbered(long number) { return "Směna " + std::to_string(number); }

}  // namespace

std::unique_ptr<ShiftSource> MadeShiftSource(const ComputeRequest& request, std::FILE* classList,
                                             const std::string& listName, SourceForm& listForm) {
  const MadeShifts& made = *request.made;
  auto making = std::make_shared<ShiftMaking>();
  making->labelColumn = kMadeLabelColumn;
  if (made.from == MadeShifts::From::Code) {
    // Dereferenced unchecked: the code must have been found well formed before the request gets
    // here.
    const Variant variant = *ParseCode(made.code);
    // A trial draw, made only to learn whether this generator can rebuild the variant, so that an
    // unknown version fails before any shift is handed out.
    if (!DrawShift(variant, request.read.separator)) {
      throw CliError::Failure(Say({"the code {1} comes from generator version {2}, and this tpm-calc knows versions "
                                   "up to {3}; a newer tpm-calc rebuilds it",
                                   "kód {1} pochází z generátoru verze {2}, tento tpm-calc zná verze jen do {3}; "
                                   "směnu sestaví novější tpm-calc"},
                                  {CodeText(variant), std::to_string(variant.version),
                                   std::to_string(CurrentGeneratorVersion())}));
    }
    making->count = 1;
    making->label = [](long) { return std::string("Varianta"); };
    making->variant = [variant](long) { return variant; };
    return MakeShifts(std::move(making), request.read.separator);
  }
  // A copy, because a class list replaces the count with its number of students while the request
  // stays as it was.
  GeneratorRequest generator = made.generator;
  if (made.from == MadeShifts::From::ClassList) {
    ClassList list = ClassOf(classList, listName, request);
    listForm = list.form;
    making->form.crlf = list.crlf;  // the results' line ends follow the list's
    // Shared, so that the label function below keeps the students alive once the local list is
    // gone.
    auto students = std::make_shared<const std::vector<Student>>(std::move(list.students));
    generator.count = static_cast<long>(students->size());
    if (generator.refused > generator.count) {
      throw CliError::Usage(Say({"--refused cannot exceed the number of students",
                                 "--refused nesmí být větší než počet studentů"}));
    }
    making->labelColumn = "Jméno";
    making->label = [students](long number) {
      // Numbers start at 1 and the vector at 0: shift 1 takes element 0, and the last shift, equal
      // to the count, the last element.
      return StudentLabel((*students)[static_cast<std::size_t>(number - 1)]);
    };
  } else {
    making->label = Numbered;
  }
  making->count = generator.count;
  making->variant = [variants = VariantSequence(generator)](long number) { return variants.At(number); };
  return MakeShifts(std::move(making), request.read.separator);
}

}  // namespace tpm::cli
