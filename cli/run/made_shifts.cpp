#include "run/made_shifts.h"

#include <utility>
#include <vector>

#include "options/cli_error.h"
#include "records/class_list.h"
#include "records/shift_generator.h"
#include "records/variant_code.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

std::vector<Student> ClassOf(std::FILE* list, const std::string& name, char delimiter) {
  auto students = ReadClassList(list, delimiter, kMaxClassStudents);
  if (auto* problem = std::get_if<std::string>(&students)) throw CliError::Failure(name + ": " + *problem);
  return std::get<std::vector<Student>>(std::move(students));
}

// The labels "Směna 1", "Směna 2", ... of generated shifts.
std::string Numbered(long number) { return "Směna " + std::to_string(number); }

}  // namespace

std::unique_ptr<ShiftSource> MadeShiftSource(const ComputeRequest& request, std::FILE* classList,
                                             const std::string& listName) {
  const MadeShifts& made = *request.made;
  auto making = std::make_shared<ShiftMaking>();
  making->labelColumn = kMadeLabelColumn;
  if (made.from == MadeShifts::From::Code) {
    const Variant variant = *ParseCode(made.code);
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
  GeneratorRequest generator = made.generator;
  if (made.from == MadeShifts::From::ClassList) {
    auto students = std::make_shared<const std::vector<Student>>(ClassOf(classList, listName, request.read.delimiter));
    generator.count = static_cast<long>(students->size());
    if (generator.refused > generator.count) {
      throw CliError::Usage(Say({"--refused cannot exceed the number of students",
                                 "--refused nesmí být větší než počet studentů"}));
    }
    making->labelColumn = "Jméno";
    making->label = [students](long number) {
      const Student& student = (*students)[static_cast<std::size_t>(number - 1)];
      return student.number.empty() ? student.name : student.name + " (" + student.number + ")";
    };
  } else {
    making->label = Numbered;
  }
  making->count = generator.count;
  making->variant = [variants = VariantSequence(generator)](long number) { return variants.At(number); };
  return MakeShifts(std::move(making), request.read.separator);
}

}  // namespace tpm::cli
