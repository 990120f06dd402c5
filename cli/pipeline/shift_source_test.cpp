#include "pipeline/shift_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pipeline/shift_pipeline.h"
#include "variants/shift_generator.h"

namespace tpm::cli {
namespace {

// Made shifts of seed 1, "Směna N".
std::shared_ptr<const ShiftMaking> Generated(long count, int refused = 0) {
  auto making = std::make_shared<ShiftMaking>();
  making->labelColumn = "Směna";
  making->count = count;
  making->label = [](long number) { return "Směna " + std::to_string(number); };
  making->variant = [variants = VariantSequence({count, 1, refused})](long number) { return variants.At(number); };
  return making;
}

std::vector<Shift> All(ShiftSource& source) {
  std::vector<Shift> shifts;
  for (Shift shift; source.Next(shift);) shifts.push_back(shift);
  return shifts;
}

// A made shift carries its label, code, kind of machine and twelve entry
// texts, as its code rebuilds them; its table has a header with a label and
// a code column.
TEST(MadeShifts, CarryTheirLabelCodeKindAndEntries) {
  const std::unique_ptr<ShiftSource> source = MakeShifts(Generated(3), U',');
  const std::vector<Shift> shifts = All(*source);
  ASSERT_EQ(shifts.size(), 3u);
  EXPECT_EQ(shifts[0].label, "Směna 1");
  EXPECT_EQ(shifts[0].code, "23F-7A9-PKK");
  EXPECT_EQ(shifts[0].line, 0);
  for (const Shift& shift : shifts) {
    SCOPED_TRACE(shift.label);
    const std::optional<DrawnShift> drawn = DrawShift(*ParseCode(shift.code), U',');
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(shift.kind, drawn->kind);
    EXPECT_EQ(shift.entries, std::vector<std::string>(drawn->entries.begin(), drawn->entries.end()));
    EXPECT_FALSE(shift.entriesMatchCode.has_value());
  }
  EXPECT_TRUE(source->Columns().HasHeader());
  EXPECT_TRUE(source->Columns().HasLabels());
  EXPECT_EQ(source->Columns().LabelColumnName(), "Směna");
  EXPECT_EQ(source->Columns().CodeColumnName(), "Kód");
}

// In the order of their codes, the same shifts again, each with its number.
TEST(MadeShifts, GivenAgainInTheOrderOfTheirCodes) {
  const std::unique_ptr<ShiftSource> source = MakeShifts(Generated(50, 2), U',');
  const std::vector<Shift> inOrder = All(*source);
  const std::unique_ptr<ShiftSource> byCode = source->InCodeOrder();
  ASSERT_NE(byCode, nullptr);
  const std::vector<Shift> sorted = All(*byCode);
  ASSERT_EQ(sorted.size(), inOrder.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(sorted[i - 1].code, sorted[i].code);
    }
    const Shift& same = inOrder[static_cast<std::size_t>(sorted[i].number - 1)];
    EXPECT_EQ(sorted[i].label, same.label);
    EXPECT_EQ(sorted[i].entries, same.entries);
  }
}

std::vector<Shift> Read(std::string text) {
  std::FILE* in = fmemopen(text.data(), text.size(), "rb");
  const std::unique_ptr<ShiftSource> source = ReadShifts(in, ReadOptions{';', U',', HeaderMode::Auto});
  std::vector<Shift> shifts = All(*source);
  std::fclose(in);
  return shifts;
}

// A read shift whose code rebuilds a generated shift knows its kind of
// machine, and whether its entries are still that shift's: the same numbers,
// however written. The check of what that means is the documents'.
TEST(ReadShifts, AShiftWithACodeKnowsItsKindAndWhetherItWasEdited) {
  const std::string header = "Směna;Kód;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV\n";
  const std::vector<Shift> shifts = Read(header +
                                         "A;1BS-TJD-MRA;28800;600;1920;840;0;1560;240;0,023;424;0;2;532\n"
                                         "B;1bs tjd mra;28800,0;600;1920;840;0;1560;240;0,0230;424;0;2;532,00\n"
                                         "C;1BS-TJD-MRA;28800;600;1920;840;0;1560;240;0,023;424;0;2;533\n"
                                         "D;1BS-TJD-MRA;x;600;1920;840;0;1560;240;0,023;424;0;2;532\n"
                                         "E;no code;28800;600;1920;840;0;1560;240;0,023;424;0;2;532\n");
  ASSERT_EQ(shifts.size(), 5u);
  const MachineKind* lathe = DrawShift(*ParseCode("1BS-TJD-MRA"), U',')->kind;
  EXPECT_EQ(shifts[0].kind, lathe);
  EXPECT_EQ(shifts[0].entriesMatchCode, true);
  EXPECT_EQ(shifts[1].entriesMatchCode, true);
  EXPECT_EQ(shifts[2].kind, lathe);
  EXPECT_EQ(shifts[2].entriesMatchCode, false);
  EXPECT_EQ(shifts[3].entriesMatchCode, false);
  EXPECT_EQ(shifts[4].kind, nullptr);
  EXPECT_FALSE(shifts[4].entriesMatchCode.has_value());
}

// Every document of a run from one pass over the source: each shift
// computed once and handed to each, each to its own stream.
TEST(WriteDocuments, EveryDocumentFromOnePass) {
  ReadOptions options{';', U',', HeaderMode::Auto};
  PageSettings settings;
  settings.studentPerPage = true;
  std::vector<std::unique_ptr<ShiftDocument>> documents;
  std::vector<char*> texts(3, nullptr);
  std::vector<std::size_t> sizes(3, 0);
  std::vector<DocumentOutput> outputs;
  for (DocumentKind kind : {DocumentKind::OutcomeCsv, DocumentKind::AnswerKey, DocumentKind::ShiftsCsv}) {
    documents.push_back(NewDocument(kind, options, settings));
    const std::size_t i = documents.size() - 1;
    outputs.push_back({documents.back().get(), open_memstream(&texts[i], &sizes[i])});
  }
  const std::unique_ptr<ShiftSource> source = MakeShifts(Generated(4), U',');
  const PipelineEnd end = WriteDocuments(*source, outputs, U',');
  EXPECT_EQ(end.end, BatchEnd::InputRead);
  std::vector<std::string> written;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    std::fclose(outputs[i].out);
    written.emplace_back(texts[i], sizes[i]);
    std::free(texts[i]);
  }
  EXPECT_EQ(written[0].substr(0, written[0].find('\n')),
            "Směna;Kód;outcome;ProductiveTime;OperativeTime;ActualPerformance;NetProduction;NetProductionValue;"
            "OperatingTimeUse;ProductiveTimeUse;PerformanceUse;QualityFactor;OverallEffectiveness;"
            "MaintenanceEffectiveness");
  EXPECT_NE(written[0].find("\nSměna 1;23F-7A9-PKK;ok;26280;"), std::string::npos);
  EXPECT_NE(written[1].find("<h2>Podle kódu varianty</h2>"), std::string::npos);
  // The shifts themselves, as --generate writes them.
  EXPECT_EQ(written[2].substr(0, written[2].find('\n', written[2].find('\n') + 1) + 1),
            "Směna;Kód;Tpcs;Torg;Tosob;Tpu;Tup;Tps;Ttp;Wjm;Qh;Zchyb;Znab;CV\n"
            "Směna 1;23F-7A9-PKK;28800;600;1920;840;0;1560;240;0,023;424;0;2;532\n");
}

}  // namespace
}  // namespace tpm::cli
