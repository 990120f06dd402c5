#include "run/made_shifts.h"

#include <string_view>
#include <vector>

#include "options/cli_error.h"
#include "records/class_list.h"
#include "records/csv_writer.h"
#include "records/shift_generator.h"
#include "records/variant_code.h"
#include "run/input_file.h"
#include "texts/text.h"

namespace tpm::cli {

namespace {

void AppendRecord(std::string& out, const std::string& label, const Variant& variant, const ReadOptions& read) {
  const std::optional<DrawnShift> shift = DrawShift(variant, read.separator);
  if (!shift) {
    throw CliError::Failure(Say({"the code {1} comes from generator version {2}, and this tpm-calc knows versions up "
                                 "to {3}; a newer tpm-calc rebuilds it",
                                 "kód {1} pochází z generátoru verze {2}, tento tpm-calc zná verze jen do {3}; "
                                 "směnu sestaví novější tpm-calc"},
                                {CodeText(variant), std::to_string(variant.version),
                                 std::to_string(CurrentGeneratorVersion())}));
  }
  const std::string code = CodeText(variant);
  std::vector<std::string_view> fields{label, code};
  for (const std::string& entry : shift->entries) fields.push_back(entry);
  AppendCsvRecord(out, fields, read.delimiter);
}

std::string Header(std::string_view label, char delimiter) {
  std::vector<std::string_view> fields{label, "Kód"};
  for (InputField field : AllOf<InputField>()) fields.push_back(kInputs[field].symbol);
  std::string out;
  AppendCsvRecord(out, fields, delimiter);
  return out;
}

std::vector<Student> ClassOf(const ComputeRequest& request, SourceForm& form) {
  InputFile input(request.made->classList);
  input.Decode(request.encoding, false);
  form = input.Form();
  auto students = ReadClassList(input.Stream(), request.read.delimiter);
  if (auto* problem = std::get_if<std::string>(&students)) throw CliError::Failure(input.Name() + ": " + *problem);
  return std::get<std::vector<Student>>(std::move(students));
}

}  // namespace

std::string MadeShiftsTable(const ComputeRequest& request, SourceForm& listForm) {
  const MadeShifts& made = *request.made;
  const ReadOptions& read = request.read;
  if (made.from == MadeShifts::From::Code) {
    return Header("Směna", read.delimiter) + [&] {
      std::string record;
      AppendRecord(record, "Varianta", *ParseCode(made.code), read);
      return record;
    }();
  }
  if (made.from == MadeShifts::From::Generator) {
    std::string out = Header("Směna", read.delimiter);
    VariantSequence variants(made.generator);
    for (long i = 1; i <= made.generator.count; ++i) AppendRecord(out, "Směna " + std::to_string(i), variants.Next(), read);
    return out;
  }
  const std::vector<Student> students = ClassOf(request, listForm);
  GeneratorRequest generator = made.generator;
  generator.count = static_cast<long>(students.size());
  if (generator.refused > generator.count) {
    throw CliError::Usage(Say({"--refused cannot exceed the number of students",
                               "--refused nesmí být větší než počet studentů"}));
  }
  std::string out = Header("Jméno", read.delimiter);
  VariantSequence variants(generator);
  for (const Student& student : students) {
    AppendRecord(out, student.number.empty() ? student.name : student.name + " (" + student.number + ")",
                 variants.Next(), read);
  }
  return out;
}

}  // namespace tpm::cli
