#pragma once

#include <string_view>

#include "calculator_window_texts.h"  // generated from ui/Unit2.ui

namespace tpm {

// The text that a widget of the calculator window's layout shows, looked up
// while compiling: a widget name the layout does not have (or whose text is
// empty) stops the build.
//   LayoutText("Label4") -> "Tpcs"
consteval std::string_view LayoutText(std::string_view widget) {
  for (const layout::WidgetText& entry : layout::kCalculatorWindowTexts) {
    if (entry.widget == widget) return entry.text;
  }
  throw "the calculator window's layout has no widget of that name with a text";
}

// A caption with its unit in brackets at the end, taken apart:
//   "Délka směny [s]" -> name "Délka směny", unit "s"
//   "Výkon stroje:"   -> name "Výkon stroje", no unit
// A closing colon belongs to the window, not to the name.
struct CaptionParts {
  std::string_view name;
  std::string_view unit;
};

constexpr CaptionParts SplitCaption(std::string_view caption) {
  if (caption.ends_with(':')) caption.remove_suffix(1);
  const std::size_t open = caption.rfind(" [");
  if (caption.ends_with(']') && open != std::string_view::npos) {
    return {caption.substr(0, open), caption.substr(open + 2, caption.size() - open - 3)};
  }
  return {caption, {}};
}

}  // namespace tpm
