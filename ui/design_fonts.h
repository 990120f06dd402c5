#pragma once

#include <QString>

namespace tpm::ui {

// The layouts name "MS Sans Serif", which Linux lacks. FreeSans at the same
// pixel sizes comes close to the designed widths (where it draws a caption
// wider than its designed box, the form narrows it: see TForm); at the
// 11-pixel size of the captions, entry fields and buttons, though, it draws
// "í" like "i" ("Využiti", "Spočitat"). There DejaVu Sans Condensed stands in,
// hinted for the screen so that its acute accent stays visible, in every
// window whose small texts need it: one with an "í" among them, or with entry
// fields, which take whatever the user types. A window without either keeps
// FreeSans, and does not load the second font.
inline constexpr auto kDesignFont = "MS Sans Serif";
inline constexpr auto kReplacementFont = "FreeSans";
inline constexpr auto kSmallReplacementFont = "DejaVu Sans Condensed";
inline constexpr int kLargestSmallPixelSize = 11;

// The family that stands in for the design font at a pixel size, in a window
// that needs the small replacement or not.
inline QString ReplacementFamily(int pixelSize, bool smallReplacement = true) {
  return QString::fromLatin1(smallReplacement && pixelSize <= kLargestSmallPixelSize ? kSmallReplacementFont
                                                                                    : kReplacementFont);
}

// Whether a text has a letter whose mark FreeSans loses at small sizes.
inline bool NeedsSmallReplacement(const QString& text) {
  return text.contains(u'í') || text.contains(u'Í');
}

}  // namespace tpm::ui
