/*
 * Holds what the document kinds share: choosing the class for a kind, and appending long texts in
 * pieces so that output can be written in between.
 */
#include "documents/shift_document.h"

#include <algorithm>

#include "documents/answer_key.h"
#include "documents/handout.h"
#include "documents/moodle_quiz.h"
#include "documents/html_page.h"
#include "documents/outcome_csv.h"
#include "documents/worksheet.h"
#include "records/output_buffer.h"

namespace tpm::cli {

// Without an output this does nothing, and the appended text simply stays in the caller's string.
void ShiftDocument::WritePending() {
  if (output_ != nullptr) output_->Drain();
}

void ShiftDocument::AppendLongHtmlText(std::string& out, std::string_view text) {
  constexpr std::size_t kPiece = 1 << 14;
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kPiece);
    // A piece ends before a character's continuation bytes, three at most.
    const auto continues = [&] { return piece < text.size() && (static_cast<unsigned char>(text[piece]) & 0xC0) == 0x80; };
    // If a three-byte character starts at byte 16382, the cut at 16384 moves back by two. The
    // limit of three steps keeps the piece above zero even in a run of stray continuation bytes,
    // so the loop ends.
    for (int back = 0; back < 3 && continues(); ++back) --piece;
    AppendHtmlText(out, text.substr(0, piece));
    text.remove_prefix(piece);
    WritePending();
  }
}

std::unique_ptr<ShiftDocument> NewDocument(DocumentKind kind, const ReadOptions& options,
                                           const PageSettings& settings) {
  switch (kind) {
    case DocumentKind::OutcomeCsv:
      return NewOutcomeCsv(options.delimiter, settings.czechResults ? ResultsLanguage::Czech : ResultsLanguage::English);
    case DocumentKind::Handout: return NewHandout(options.separator);
    case DocumentKind::Worksheet: return NewWorksheet(settings);
    case DocumentKind::AnswerKey: return NewAnswerKey(settings.studentPerPage);
    case DocumentKind::Moodle: return NewMoodleQuiz(options.separator, settings.category, settings.moodleLanguage);
    case DocumentKind::ShiftsCsv: return NewShiftsCsv(options.delimiter);
  }
  // Reached only by a value outside the enumerators above; the caller then gets null.
  return nullptr;
}

}  // namespace tpm::cli
