#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "documents/shift_document.h"

namespace tpm::cli {

// The exercise sheet: one self-contained HTML page (UTF-8, Czech, no script), two shifts to a
// printed A4 page under a line for the student's name and the date. Each
// shift shows its label (or "Směna N"), the twelve inputs with captions,
// symbols, entry texts and units, and the eleven indicators with captions,
// units and an empty box for the answer. A record that is no shift says so.
// A shift with a variant code also shows the code, its kind of machine and a
// QR code (inline SVG) of the check page's link, CheckLink. With
// `settings.studentPerPage`, each shift has a page of its own whose name line
// holds its label, the student's name.
std::unique_ptr<ShiftDocument> NewWorksheet(const PageSettings& settings = {});

// The check page's link for a variant code: `site` (ending in "/" or given
// one) followed by "kontrola.html?kod=CODE"; without a site the relative link.
//   ("https://x.cz/tpm", "1BS-TJD-MRA") -> "https://x.cz/tpm/kontrola.html?kod=1BS-TJD-MRA"
std::string CheckLink(std::string_view site, std::string_view code);

}  // namespace tpm::cli
