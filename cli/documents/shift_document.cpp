#include "documents/shift_document.h"

#include "documents/answer_key.h"
#include "documents/handout.h"
#include "documents/outcome_csv.h"
#include "documents/worksheet.h"
#include "records/output_buffer.h"

namespace tpm::cli {

void ShiftDocument::WritePending() {
  if (output_ != nullptr) output_->Drain();
}

std::unique_ptr<ShiftDocument> NewDocument(DocumentKind kind, const ReadOptions& options) {
  switch (kind) {
    case DocumentKind::OutcomeCsv: return NewOutcomeCsv(options.delimiter);
    case DocumentKind::Handout: return NewHandout(options.separator);
    case DocumentKind::Worksheet: return NewWorksheet();
    case DocumentKind::AnswerKey: return NewAnswerKey();
  }
  return nullptr;
}

}  // namespace tpm::cli
