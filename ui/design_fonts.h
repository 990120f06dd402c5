#pragma once

#include <QString>

namespace tpm::ui {

// The layouts name "MS Sans Serif", which Linux lacks. FreeSans at the same
// pixel sizes keeps every caption within a few per cent of its designed
// width; at the 11-pixel size of the captions, entry fields and buttons,
// though, it draws "í" like "i" ("Využiti", "Spočitat"). There Liberation
// Sans stands in: Arial's widths, close to FreeSans's, and hinted for the
// screen, so that its acute accent stays visible.
inline constexpr auto kDesignFont = "MS Sans Serif";
inline constexpr auto kReplacementFont = "FreeSans";
inline constexpr auto kSmallReplacementFont = "Liberation Sans";
inline constexpr int kLargestSmallPixelSize = 11;

// The family that stands in for the design font at a pixel size.
inline QString ReplacementFamily(int pixelSize) {
  return QString::fromLatin1(pixelSize <= kLargestSmallPixelSize ? kSmallReplacementFont : kReplacementFont);
}

}  // namespace tpm::ui
