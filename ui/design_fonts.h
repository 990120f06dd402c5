#pragma once

#include <QString>

namespace tpm::ui {

// The layouts name "MS Sans Serif", which Linux lacks. FreeSans at the same
// pixel sizes keeps every caption within a few per cent of its designed
// width; at the 11-pixel size of the captions, entry fields and buttons,
// though, it draws "í" like "i" ("Využiti", "Spočitat"). There DejaVu Sans
// Condensed stands in: hinted for the screen, so that its acute accent stays
// visible, and as wide as the designed captions within 5 %.
inline constexpr auto kDesignFont = "MS Sans Serif";
inline constexpr auto kReplacementFont = "FreeSans";
inline constexpr auto kSmallReplacementFont = "DejaVu Sans Condensed";
inline constexpr int kLargestSmallPixelSize = 11;

// The family that stands in for the design font at a pixel size.
inline QString ReplacementFamily(int pixelSize) {
  return QString::fromLatin1(pixelSize <= kLargestSmallPixelSize ? kSmallReplacementFont : kReplacementFont);
}

}  // namespace tpm::ui
