#pragma once

#include <span>
#include <string_view>

namespace tpm::cli {

// A closed range of whole numbers, both ends included.
struct WholeRange {
  long low;
  long high;
};

// A kind of machine whose generated shifts share one scale: how fast it
// makes pieces, what a piece is worth, how much of it is lost. Every range
// is in whole units, so that drawing from it needs no floating point.
struct MachineKind {
  std::string_view name;             // in Czech, as the worksheet names it: "lis"
  WholeRange performance;            // Wjm, pieces a second, in thousandths
  WholeRange price;                  // CV, Kč a piece, in hundredths
  long priceStep;                    // CV is a multiple of this many hundredths
  WholeRange grossPerMille;          // Qh against Wjm × operative time, in per mille
  WholeRange processRejects;         // Zchyb against Qh, in hundredths of a per cent
  WholeRange startUpRejects;         // Znab against Qh, in hundredths of a per cent
  WholeRange changeoverMinutes;      // Tps
  WholeRange technologicalMinutes;   // Ttp
};

// The kinds a generated shift is drawn from, each with equal chance; the
// manual page's table of them is written from this one. A change here is a
// new generator version (variant_code.h), so that printed codes keep their
// shifts.
inline constexpr MachineKind kMachineKinds[] = {
    // A stamping press: a stroke every 0,7 to 2,5 s, small cheap parts.
    {"lis", {400, 1500}, {150, 1500}, 10, {800, 980}, {0, 150}, {0, 100}, {10, 40}, {0, 20}},
    // A CNC lathe: 40 to 200 s a part, turned parts of some value.
    {"soustruh", {5, 25}, {8000, 60000}, 100, {750, 950}, {0, 200}, {0, 100}, {20, 60}, {0, 15}},
    // An injection-moulding machine: a 20 to 60 s cycle of a multi-cavity mould.
    {"vstřikovací stroj", {100, 600}, {300, 3000}, 10, {800, 970}, {0, 300}, {50, 250}, {20, 60}, {0, 30}},
    // An assembly line: a product every 12,5 to 67 s, assembled units of value.
    {"montážní linka", {15, 80}, {20000, 150000}, 100, {850, 980}, {0, 100}, {0, 50}, {0, 30}, {0, 20}},
};

inline std::span<const MachineKind> MachineKinds() { return kMachineKinds; }

}  // namespace tpm::cli
