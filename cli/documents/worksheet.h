#pragma once

#include <cstddef>
#include <memory>
#include <optional>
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
// QR code (inline SVG) of the check page's link, CheckLink, when
// `settings.site` gives where the check page is published (without it no
// link could open from paper, and the code stands alone). With
// `settings.studentPerPage`, each shift has a page of its own whose name line
// holds its label, the student's name.
std::unique_ptr<ShiftDocument> NewWorksheet(const PageSettings& settings = {});

// The longest check link a worksheet's QR code is made for: what a code of
// version 10 holds in byte mode at low error correction. Beyond that its 57
// modules grow too small to read when printed 12 mm wide.
inline constexpr std::size_t kMaxCheckLinkBytes = 271;
// What a check link adds to the site: "kontrola.html?kod=" and a code.
inline constexpr std::size_t kCheckLinkTailBytes = 18 + 11;

// The folder of the check page, ending in "/", from the address a teacher
// gives: the folder's or the check page's own. http or https, a host (letters,
// digits, ".", "-", a port), then a path of URL characters without a query or
// fragment; none otherwise, or when the link would be longer than
// kMaxCheckLinkBytes.
//   "https://x.cz/tpm" -> "https://x.cz/tpm/";  "https://x.cz/tpm/kontrola.html" -> "https://x.cz/tpm/"
//   "http://127.0.0.1:8080/" -> "http://127.0.0.1:8080/";  "https://", "https://x.cz/?a=1", "ftp://x.cz/" -> none
std::optional<std::string> CheckSite(std::string_view address);

// The check page's link for a variant code under a folder of CheckSite.
//   ("https://x.cz/tpm/", "1BS-TJD-MRA") -> "https://x.cz/tpm/kontrola.html?kod=1BS-TJD-MRA"
std::string CheckLink(std::string_view site, std::string_view code);

}  // namespace tpm::cli
