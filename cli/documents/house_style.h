#pragma once

#include <string_view>

namespace tpm::cli {

// The house style of tpm-calc's pages (the handout, the exercise sheet, the
// answer key): its fonts and colours, each written once. The pages' style
// rules name them ($accent, see AppendPageHead); the charts, whose drawings
// carry their colours themselves, take them from here.
namespace style {

inline constexpr std::string_view kSans = R"("FreeSans", "Liberation Sans", "DejaVu Sans", sans-serif)";
inline constexpr std::string_view kMono = R"("FreeMono", "DejaVu Sans Mono", monospace)";  // numbers as entered

inline constexpr std::string_view kInk = "#111";        // text
inline constexpr std::string_view kSubdued = "#333";    // notes, per cents, the charts' values and axes
inline constexpr std::string_view kAccent = "#00605f";  // headings and marked values
inline constexpr std::string_view kHead = "#e3eeee";    // the background of table heads
inline constexpr std::string_view kStripe = "#f4f8f8";  // every other row of a long table
inline constexpr std::string_view kRule = "#c9d6d6";    // lines between table rows
inline constexpr std::string_view kBox = "#555";        // the frame of an answer box
inline constexpr std::string_view kError = "#b00020";   // the frame of an error
inline constexpr std::string_view kWarning = "#c77c00"; // the frames of refusals and notes
inline constexpr std::string_view kReference = "#8a5a00";  // a world-class reference in a chart

// The charts' bars: a whole time or a factor; a planned downtime; one of the
// six big losses; the time that remains, or the product of the factors.
inline constexpr std::string_view kWholeBar = "#4a6fa5";
inline constexpr std::string_view kPlannedBar = "#d08c60";
inline constexpr std::string_view kLossBar = "#c8553d";
inline constexpr std::string_view kRemainingBar = "#2a9d8f";

// The names the pages' style rules write them by.
struct Named {
  std::string_view name;
  std::string_view value;
};
inline constexpr Named kNames[] = {
    {"$sans", kSans},   {"$mono", kMono},     {"$ink", kInk},       {"$subdued", kSubdued},
    {"$accent", kAccent}, {"$head", kHead},   {"$stripe", kStripe}, {"$rule", kRule},
    {"$box", kBox},     {"$error", kError},   {"$warning", kWarning}, {"$reference", kReference},
};

}  // namespace style

}  // namespace tpm::cli
