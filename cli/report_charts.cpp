/*
 * Draws the two kinds of bar chart of the report as inline SVG appended to the caller's string.
 * Both functions first find the range of their values, build an Axis from it, then write one row
 * of label, bar and value for each item and finish with the vertical guide lines. The range starts
 * from fixed bounds and grows with the values, so negative times and factors above one still fit.
 * Colours of bars are set here, while text and line styles rely on classes that the surrounding
 * page defines.
 */
#include "report_charts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "calc/float_format.h"
#include "html_text.h"

namespace tpm::cli {

namespace {

using enum InputField;
using enum Indicator;

// An SVG coordinate, with one decimal, the same in every locale.
std::string Coordinate(long double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

// Maps a value of [low, high] onto [left, right] of the drawing.
class Axis {
 public:
  Axis(long double low, long double high, long double left, long double right)
      : low_(low), span_(high > low ? high - low : 1), left_(left), width_(right - left) {}

  // Linear and not clamped: with 0 to 28800 drawn on 235 to 590, the value 14400 lands at 412.5,
  // and a value outside the range lands outside the drawing area.
  long double At(long double value) const { return left_ + (value - low_) / span_ * width_; }

 private:
  long double low_, span_, left_, width_;
};

void AppendRect(std::string& out, long double x1, long double x2, long double y, long double height,
                std::string_view fill) {
  // The ends may come in either order, as a negative length puts x2 left of x1, but an SVG width
  // must not be negative. The minimum of 0.5 keeps a zero value visible as a thin mark.
  out += "<rect x=\"" + Coordinate(std::min(x1, x2)) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
         Coordinate(std::max<long double>(std::fabs(x2 - x1), 0.5)) + "\" height=\"" +
         Coordinate(height) + "\" fill=\"" + std::string(fill) + "\"/>";
}

// `text` is escaped, `attributes` goes into the tag as it is and must be ready markup.
void AppendText(std::string& out, long double x, long double y, std::string_view text,
                std::string_view attributes = "") {
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on
  // "literal" + std::string.
  out += "<text x=\"";
  out += Coordinate(x);
  out += "\" y=\"";
  out += Coordinate(y);
  out += "\"";
  if (!attributes.empty()) {
    out += ' ';
    out += attributes;
  }
  out += ">";
  AppendHtmlText(out, text);
  out += "</text>";
}

void AppendLine(std::string& out, long double x, long double y1, long double y2, std::string_view style) {
  out += "<line x1=\"" + Coordinate(x) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" + Coordinate(x) +
         "\" y2=\"" + Coordinate(y2) + "\" " + std::string(style) + "/>";
}

constexpr long double kWidth = 700;
// The first 235 units of the width belong to the row labels; both axes start to the right of them.
constexpr long double kLabelWidth = 235;
constexpr long double kRow = 14;

}  // namespace

void AppendTimeStructureChart(std::string& out, const CalculatorState& state, char32_t separator) {
  struct Part {
    std::string_view label;
    long double start;
    long double length;
    bool marked;  // the productive and the operative time
  };
  const auto input = [&state](InputField field) { return static_cast<long double>(state.InputValues[field]); };
  // Productive time starts after Torg and Tosob, operative time after four further losses. With
  // Torg and Tosob 1800 each and losses of 1200, 900, 600 and 300, the starts are 3600 and 6600.
  const long double productiveStart = input(Torg) + input(Tosob);
  const long double operativeStart =
      productiveStart + input(Tpu) + input(Tup) + input(Tps) + input(Ttp);
  // The row order matters beyond layout, since the fill colour below is chosen partly by index.
  const std::array<Part, 9> parts = {{
      {"Tpcs  provozní čas směny", 0, input(Tpcs), false},
      {"Torg  organizační prostoje", 0, input(Torg), false},
      {"Tosob  odpočinek, osobní potřeba", input(Torg), input(Tosob), false},
      {kIndicators[ProductiveTime].Name(), productiveStart, state.IndicatorValues[ProductiveTime], true},
      {"Tpu  preventivní údržba", productiveStart, input(Tpu), false},
      {"Tup  údržba po poruše", productiveStart + input(Tpu), input(Tup), false},
      {"Tps  přestavování, seřizování", productiveStart + input(Tpu) + input(Tup), input(Tps), false},
      {"Ttp  technologické poruchy", operativeStart - input(Ttp), input(Ttp), false},
      {kIndicators[OperativeTime].Name(), operativeStart, state.IndicatorValues[OperativeTime], true},
  }};
  long double low = 0;
  long double high = 0;
  for (const Part& part : parts) {
    // Both ends of a part are compared, because a negative time ends left of its start. Starting
    // from 0 keeps the zero line within the range.
    low = std::min({low, part.start, part.start + part.length});
    high = std::max({high, part.start, part.start + part.length});
  }
  // The 110 units on the right leave room for the value written after the longest bar.
  const Axis axis(low, high, kLabelWidth, kWidth - 110);
  const long double height = kRow * parts.size() + 13;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + Coordinate(kWidth) +
         " " + Coordinate(height) + "\" role=\"img\" aria-label=\"Časová skladba směny\">";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    const long double y = kRow * static_cast<long double>(i);
    // Row 0 is the whole shift, marked rows are the two resulting times, rows 1 and 2 the losses
    // before productive time, and the rest the losses after its start.
    const std::string_view fill = i == 0 ? "#4a6fa5" : part.marked ? "#2a9d8f" : i < 3 ? "#d08c60" : "#c8553d";
    AppendText(out, 0, y + 10.5, part.label, part.marked ? "class=\"marked\"" : "");
    AppendRect(out, axis.At(part.start), axis.At(part.start + part.length), y + 3, kRow - 5, fill);
    // The value follows whichever end lies further right, so it clears the bar of a negative time
    // too.
    AppendText(out, std::max(axis.At(part.start), axis.At(part.start + part.length)) + 4, y + 10.5,
               FloatToStr(part.length, separator) + " s", "class=\"value\"");
  }
  const long double axisTop = kRow * parts.size();
  AppendLine(out, axis.At(0), 0, axisTop + 2, "class=\"zero\"");
  AppendText(out, axis.At(0), axisTop + 11, "0 s", "class=\"tick\"");
  out += "</svg>";
}

void AppendFactorChart(std::string& out, std::span<const FactorBar> bars) {
  // The range covers at least 0 to 1, so both guide lines always fit. A factor of 1.2 stretches
  // it, and the 100 % line moves from 450 to about 414.
  long double low = 0;
  long double high = 1;
  for (const FactorBar& bar : bars) {
    low = std::min<long double>(low, bar.value);
    high = std::max<long double>(high, bar.value);
  }
  const Axis axis(low, high, kLabelWidth, kWidth - 250);  // room for value and reference
  const long double height = kRow * static_cast<long double>(bars.size()) + 13;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + Coordinate(kWidth) +
         " " + Coordinate(height) + "\" role=\"img\">";
  const long double axisTop = kRow * static_cast<long double>(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const FactorBar& bar = bars[i];
    const long double y = kRow * static_cast<long double>(i);
    AppendText(out, 0, y + 10.5, bar.isProduct ? "= " + std::string(bar.name) : "× " + std::string(bar.name),
               bar.isProduct ? "class=\"marked\"" : "");
    // Bars grow from zero, so a negative factor extends to the left of the zero line.
    AppendRect(out, axis.At(0), axis.At(bar.value), y + 3, kRow - 5, bar.isProduct ? "#2a9d8f" : "#4a6fa5");
    // Values and references in columns right of the axis, clear of every bar.
    const long double column = kWidth - 250 + 6;
    AppendText(out, column, y + 10.5, bar.text, "class=\"value\"");
    if (bar.reference) {
      AppendLine(out, axis.At(*bar.reference), y + 1, y + kRow - 1, "class=\"reference\"");
      AppendText(out, column + 48, y + 10.5, bar.referenceLabel, "class=\"reference\"");
    }
  }
  // Drawn after the rows so that the guide lines lie on top of the bars.
  AppendLine(out, axis.At(0), 0, axisTop + 2, "class=\"zero\"");
  AppendLine(out, axis.At(1), 0, axisTop + 2, "class=\"full\"");
  AppendText(out, axis.At(0), axisTop + 11, "0 %", "class=\"tick\"");
  AppendText(out, axis.At(1), axisTop + 11, "100 %", "class=\"tick\"");
  out += "</svg>";
}

}  // namespace tpm::cli
