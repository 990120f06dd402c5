/*
 * Draws two bar charts as SVG text appended to a page: the losses of a shift along a time axis,
 * and a product with its factors on a scale from 0 to 100 %. Both functions first scan their rows
 * for the lowest and highest value, build an Axis from these, and then write a row at a time
 * through the small helpers for rectangles, texts and lines. LossParts turns the calculator state
 * into rows whose starts build on one another, so a change to one time moves the rows after it.
 * The state has to come from a computed shift, since the pieces are divided by Wjm.
 */
#include "documents/charts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "calc/float_format.h"
#include "documents/house_style.h"
#include "documents/html_page.h"

namespace tpm::cli {

namespace {

using enum InputField;
using enum Indicator;

// An SVG coordinate, with one decimal, the same in every locale.
std::string Coordinate(Extended value) {
  char buffer[64];
#if defined(__cpp_lib_to_chars)
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
#else
  // A standard library without to_chars for floating point (the WebAssembly
  // build's): the C library's conversion gives the same correctly rounded
  // digits, and its point is "." because the program never sets a locale.
  const int length = std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
#endif
}

// Maps a value of [low, high] onto [left, right] of the drawing.
class Axis {
 public:
  // A range without extent gets a span of 1, so that At does not divide by zero.
  Axis(Extended low, Extended high, Extended left, Extended right)
      : low_(low), span_(high > low ? high - low : 1), left_(left), width_(right - left) {}

  // Linear and not clamped, so callers choose a range that covers what they draw. With 0 to 28800
  // on 270 to 605, the value 3600 lands at 270 + 0.125 × 335 = 311.875.
  Extended At(Extended value) const { return left_ + (value - low_) / span_ * width_; }

 private:
  Extended low_, span_, left_, width_;
};

void AppendRect(std::string& out, Extended x1, Extended x2, Extended y, Extended height,
                std::string_view fill) {
  // The ends may come in either order, as a negative length puts x2 left of x1 and SVG allows no
  // negative width. The minimum of 0.5 keeps a loss of zero visible as a thin mark.
  out += "<rect x=\"" + Coordinate(std::min(x1, x2)) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
         Coordinate(std::max<Extended>(Abs(x2 - x1), 0.5)) + "\" height=\"" +
         Coordinate(height) + "\" fill=\"" + std::string(fill) + "\"/>";
}

void AppendText(std::string& out, Extended x, Extended y, std::string_view text,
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
    // Attributes go out as they stand, so callers must pass finished markup; the text itself
    // passes through AppendHtmlText.
    out += attributes;
  }
  out += ">";
  AppendHtmlText(out, text);
  out += "</text>";
}

// One x serves both ends: these lines are vertical.
void AppendLine(std::string& out, Extended x, Extended y1, Extended y2, std::string_view style) {
  out += "<line x1=\"" + Coordinate(x) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" + Coordinate(x) +
         "\" y2=\"" + Coordinate(y2) + "\" " + std::string(style) + "/>";
}

// The drawing's units are those of the viewBox. In the loss chart the labels take 270 and the
// values 95 on the right, which leaves 335 for the bars.
constexpr Extended kWidth = 700;
constexpr Extended kLabelWidth = 270;  // room for "Ttp  ztráta 3: krátkodobé prostoje a chod naprázdno"
constexpr Extended kFactorLabelWidth = 290;
// A bar starts 3 below the top of its row and is 5 lower than the row, so 11 high with a gap of 2
// beneath it.
constexpr Extended kRow = 16;
constexpr Extended kBaseline = 12;  // of a row's text, below its top

// One row of the loss chart: a time drawn from `start` for `length` seconds.
struct LossPart {
  // The order matters: AppendLossChart uses the kind as an index into its table of fills.
  enum class Kind { Whole, Planned, BigLoss, Remaining };
  std::string label;
  Extended start;
  Extended length;
  Kind kind;
};

// The rows of the loss chart, from the operating time down to the
// value-adding time, each loss at its place along the time axis.
std::array<LossPart, 14> LossParts(const CalculatorState& state) {
  using Kind = LossPart::Kind;
  const auto input = [&state](InputField field) { return static_cast<Extended>(state.InputValues[field]); };
  const auto indicator = [&state](Indicator which) { return static_cast<Extended>(state.IndicatorValues[which]); };
  const auto named = [](InputField field, std::string_view what) {
    return std::string(kInputs[field].symbol) + "  " + std::string(what);
  };
  // "ztráta 3: krátkodobé prostoje a chod naprázdno"
  const auto loss = [](int number) {
    // Losses are numbered from 1 to 6, the array from 0.
    return "ztráta " + std::to_string(number) + ": " + std::string(kBigLosses[number - 1]);
  };
  // Pieces as time at the nominal performance.
  const Extended netOperating = input(Qh) / input(Wjm);
  // Rejects become the time it takes to make them at nominal performance: 150 pieces at 0.5 a
  // second are 300 s.
  const Extended processDefects = input(Zchyb) / input(Wjm);
  const Extended startUpRejects = input(Znab) / input(Wjm);
  // Operative time less the time the pieces need at nominal performance: 22200 − 10000 / 0.5 =
  // 2200 s. It turns negative when the shift ran faster than nominal, and its bar then runs to the
  // left.
  const Extended speedLoss = indicator(OperativeTime) - netOperating;
  const Extended productiveStart = input(Torg) + input(Tosob);
  // The downtimes are laid end to end, so this start is their sum: 3600 + 1200 + 900 + 600 + 300 =
  // 6600 s in the same example.
  const Extended operativeStart = productiveStart + input(Tpu) + input(Tup) + input(Tps) + input(Ttp);
  // With a negative speed loss this start lies before the operative time's own start.
  const Extended netStart = operativeStart + speedLoss;
  // The rejects' two bars come first, and the value-adding time fills the rest: it starts at 8800
  // + 300 + 100 = 9200 s and lasts 19600 s, ending at 28800.
  const Extended valueStart = netStart + processDefects + startUpRejects;
  return {{
      {named(Tpcs, kInputs[Tpcs].Name()), 0, input(Tpcs), Kind::Whole},
      {named(Torg, "organizační prostoje"), 0, input(Torg), Kind::Planned},
      {named(Tosob, "odpočinek a osobní potřeba"), input(Torg), input(Tosob), Kind::Planned},
      {std::string(kIndicators[ProductiveTime].Name()), productiveStart, indicator(ProductiveTime), Kind::Remaining},
      {named(Tpu, "preventivní údržba"), productiveStart, input(Tpu), Kind::Planned},
      {named(Tup, loss(1)), productiveStart + input(Tpu), input(Tup), Kind::BigLoss},
      {named(Tps, loss(2)), productiveStart + input(Tpu) + input(Tup), input(Tps),
       Kind::BigLoss},
      {named(Ttp, loss(3)), operativeStart - input(Ttp), input(Ttp), Kind::BigLoss},
      {std::string(kIndicators[OperativeTime].Name()), operativeStart, indicator(OperativeTime), Kind::Remaining},
      {loss(4), operativeStart, speedLoss, Kind::BigLoss},
      {"Qh/Wjm  čistý operativní čas", netStart, netOperating, Kind::Remaining},
      {"Zchyb/Wjm  " + loss(5), netStart, processDefects, Kind::BigLoss},
      {"Znab/Wjm  " + loss(6), netStart + processDefects, startUpRejects, Kind::BigLoss},
      {"čas přidávající hodnotu", valueStart, netOperating - processDefects - startUpRejects, Kind::Remaining},
  }};
}

}  // namespace

void AppendLossChart(std::string& out, const CalculatorState& state, char32_t separator) {
  const std::array<LossPart, 14> parts = LossParts(state);
  // Starting both bounds at 0 keeps the zero line inside the drawing.
  Extended low = 0;
  Extended high = 0;
  for (const LossPart& part : parts) {
    // Both ends count for both bounds, because a part with negative length ends before it starts.
    low = std::min({low, part.start, part.start + part.length});
    high = std::max({high, part.start, part.start + part.length});
  }
  const Axis axis(low, high, kLabelWidth, kWidth - 95);
  // The 15 below the rows holds the tick label, whose baseline is 13 down: 14 rows give 14 × 16 +
  // 15 = 239.
  const Extended height = kRow * parts.size() + 15;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + Coordinate(kWidth) +
         " " + Coordinate(height) + "\" role=\"img\" aria-label=\"" + std::string(kLossChartTitle) + "\">";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const LossPart& part = parts[i];
    const Extended y = kRow * static_cast<Extended>(i);
    // In the order of LossPart::Kind; a new kind needs its fill at the same place.
    constexpr std::string_view kFill[] = {style::kWholeBar, style::kPlannedBar, style::kLossBar, style::kRemainingBar};
    const bool marked = part.kind == LossPart::Kind::Remaining;
    AppendText(out, 0, y + kBaseline, part.label, marked ? "class=\"marked\"" : "");
    AppendRect(out, axis.At(part.start), axis.At(part.start + part.length), y + 3, kRow - 5,
               kFill[static_cast<int>(part.kind)]);
    // The value goes 4 beyond the bar's right end, whichever end that is, so it does not cover a
    // bar drawn leftwards. The length keeps its sign.
    AppendText(out, std::max(axis.At(part.start), axis.At(part.start + part.length)) + 4, y + kBaseline,
               Format(FixedForm{0, 0}, part.length, separator) + " s", "class=\"value\"");
  }
  const Extended axisTop = kRow * parts.size();
  // Written after the bars, since SVG paints in document order and the line should lie on top.
  AppendLine(out, axis.At(0), 0, axisTop + 2, "class=\"zero\"");
  AppendText(out, axis.At(0), axisTop + 13, "0 s", "class=\"tick\"");
  out += "</svg>";
}

void AppendFactorChart(std::string& out, std::span<const FactorBar> bars) {
  // The range holds at least 0 to 1, so the lines for 0 % and 100 % have a place. A value of 1.2
  // widens it, and 100 % then moves left from 465 to about 436.
  Extended low = 0;
  Extended high = 1;
  for (const FactorBar& bar : bars) {
    low = std::min<Extended>(low, bar.value);
    high = std::max<Extended>(high, bar.value);
  }
  const Axis axis(low, high, kFactorLabelWidth, kWidth - 235);  // room for value and reference
  const Extended height = kRow * static_cast<Extended>(bars.size()) + 13;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + Coordinate(kWidth) +
         " " + Coordinate(height) + "\" role=\"img\">";
  const Extended axisTop = kRow * static_cast<Extended>(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const FactorBar& bar = bars[i];
    const Extended y = kRow * static_cast<Extended>(i);
    AppendText(out, 0, y + kBaseline, bar.isProduct ? "= " + std::string(bar.name) : "× " + std::string(bar.name),
               bar.isProduct ? "class=\"marked\"" : "");
    // Bars start at the value 0, not at the axis' left edge, so a negative value extends to the
    // left of the zero line.
    AppendRect(out, axis.At(0), axis.At(bar.value), y + 3, kRow - 5, bar.isProduct ? style::kRemainingBar : style::kWholeBar);
    // Values and references in columns right of the axis, clear of every bar.
    const Extended column = kWidth - 235 + 6;
    AppendText(out, column, y + kBaseline, bar.text, "class=\"value\"");
    if (bar.reference) {
      // The reference line runs from 1 to 15 within the row, past the bar's 3 to 14, so it shows
      // above and below a bar that it crosses.
      AppendLine(out, axis.At(*bar.reference), y + 1, y + kRow - 1, "class=\"reference\"");
      // The label stands in a second column, 48 to the right of the values; a bar without a
      // reference leaves it blank.
      AppendText(out, column + 48, y + kBaseline, bar.referenceLabel, "class=\"reference\"");
    }
  }
  AppendLine(out, axis.At(0), 0, axisTop + 2, "class=\"zero\"");
  // The values are ratios, so 1 on the axis is the 100 % of the tick label.
  AppendLine(out, axis.At(1), 0, axisTop + 2, "class=\"full\"");
  AppendText(out, axis.At(0), axisTop + 13, "0 %", "class=\"tick\"");
  AppendText(out, axis.At(1), axisTop + 13, "100 %", "class=\"tick\"");
  out += "</svg>";
}

}  // namespace tpm::cli
