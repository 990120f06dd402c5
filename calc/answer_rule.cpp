#include "answer_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exceptions.h"
#include "float_format.h"
#include "formula_text.h"
#include "input_field.h"
#include "str_to_float.h"

namespace tpm {

namespace {

// Significant digits kept of a typed number: far beyond a double's 17, so
// that the value is the double nearest the text in all but contrived cases,
// and few enough that reading stays cheap.
constexpr std::size_t kTypedDigits = 40;
// Exponents are saturated here while reading: beyond it any digit count a
// text can have in memory decides only an infinity or a zero. (64 bits
// throughout, as long has 32 in WebAssembly.)
using Power = long long;
constexpr Power kExponentCap = 1'000'000'000;
// Powers of ten beyond these are an infinity or zero in a double (largest
// 1.8E308, smallest subnormal 4.9E-324).
constexpr Power kLargestPower = 309;
constexpr Power kSmallestPower = -324;

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";

// The length of a blank of any kind students type or paste at `at`
// (space, tab, no-break space, narrow no-break space: a word processor's
// digit grouping), or 0.
std::size_t BlankAt(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c == ' ' || c == '\t') return 1;
  if (c < 0x80) return 0;  // the common case, tested first, so that a long text is read quickly
  if (text.compare(at, kNoBreakSpace.size(), kNoBreakSpace) == 0) return kNoBreakSpace.size();
  if (text.compare(at, kNarrowNoBreakSpace.size(), kNarrowNoBreakSpace) == 0) return kNarrowNoBreakSpace.size();
  return 0;
}

bool IsBlankOnly(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t blank = BlankAt(text, i);
    if (blank == 0) return false;
    i += blank;
  }
  return true;
}

// The text without its blanks: Moodle leaves spaces out wherever they stand.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t blank = BlankAt(text, i);
    if (blank != 0) {
      i += blank;
      continue;
    }
    out += text[i++];
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double PowerOfTen(Power exponent) {
  return std::pow(10.0, static_cast<double>(std::clamp(exponent, kSmallestPower - 30, kLargestPower + 30)));
}

// 0.5 × 10^(exponent − decimals), the half unit of a number's last digit.
double HalfUnit(Power exponent, Power decimals) { return PowerOfTen(exponent - decimals) / 2; }

// A typed number taken apart: its significant digits (at most kTypedDigits),
// value = digits × 10^scale; and what the half unit needs.
struct TypedSyntax {
  bool negative = false;
  std::string digits;
  Power scale = 0;
  Power exponent = 0;  // as typed, saturated
  Power decimals = 0;  // digits typed after the decimal mark
};

std::optional<TypedSyntax> ScanTyped(std::string_view text) {
  TypedSyntax syntax;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) syntax.negative = text[i++] == '-';
  bool anyDigit = false;
  bool afterMark = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',' || c == '.') {
      if (afterMark) return std::nullopt;
      afterMark = true;
      continue;
    }
    if (!IsDigit(c)) break;
    anyDigit = true;
    if (afterMark) ++syntax.decimals;
    const bool leadingZero = c == '0' && syntax.digits.empty();
    if (leadingZero) {
      if (afterMark) --syntax.scale;
    } else if (syntax.digits.size() < kTypedDigits) {
      syntax.digits += c;
      if (afterMark) --syntax.scale;
    } else if (!afterMark) {
      ++syntax.scale;  // a digit left out of the integer part still counts ten
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t firstDigit = i;
    Power exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) exponent = std::min(kExponentCap, exponent * 10 + (text[i] - '0'));
    if (i == firstDigit) return std::nullopt;
    syntax.exponent = negativeExponent ? -exponent : exponent;
  }
  if (i != text.size()) return std::nullopt;
  syntax.scale += syntax.exponent;
  return syntax;
}

double ValueOf(const TypedSyntax& syntax) {
  const double sign = syntax.negative ? -1 : 1;
  if (syntax.digits.empty()) return sign * 0.0;
  const Power leadingPower = static_cast<Power>(syntax.digits.size()) + syntax.scale;
  if (leadingPower > kLargestPower) return sign * std::numeric_limits<double>::infinity();
  if (leadingPower < kSmallestPower) return sign * 0.0;
  try {
    return sign * NarrowToDouble(StrToFloat(syntax.digits + "E" + std::to_string(syntax.scale), U'.'));
  } catch (const Exception&) {
    return sign * std::numeric_limits<double>::infinity();
  }
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a displayed text, or none for INF and NAN.
std::optional<double> ShownValue(std::string_view shown, char32_t separator) {
  try {
    const double value = NarrowToDouble(StrToFloat(Trimmed(shown), separator));
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  } catch (const Exception&) {
    return std::nullopt;
  }
}

using Values = EnumArray<Indicator, double>;

// The displayed values of all indicators; an indicator whose text is no
// number keeps its exact value.
Values ShownValues(const CalculatorState& state, const IndicatorTexts& texts, char32_t separator) {
  Values values;
  for (Indicator indicator : AllOf<Indicator>()) {
    values[indicator] = ShownValue(texts[indicator], separator).value_or(state.IndicatorValues[indicator]);
  }
  return values;
}

// The formula over stored inputs and the given indicator values, in doubles.
double Evaluate(const Formula& formula, const CalculatorState& state, const Values& indicators) {
  std::vector<double> stack;
  for (const FormulaStep& step : formula.Steps()) {
    switch (step.kind) {
      case FormulaStep::Kind::Input: stack.push_back(state.InputValues[step.input]); continue;
      case FormulaStep::Kind::Indicator: stack.push_back(indicators[step.indicator]); continue;
      default: break;
    }
    const double right = stack.back();
    stack.pop_back();
    double& left = stack.back();
    switch (step.kind) {
      case FormulaStep::Kind::Add: left += right; break;
      case FormulaStep::Kind::Subtract: left -= right; break;
      case FormulaStep::Kind::Multiply: left *= right; break;
      case FormulaStep::Kind::Divide: left /= right; break;
      default: break;
    }
  }
  return stack.empty() ? 0 : stack.back();
}

// The indicators the formula of `indicator` reads.
bool ReadsIndicator(Indicator indicator, Indicator operand) {
  for (const FormulaStep& step : kIndicators[indicator].formula.Steps()) {
    if (step.kind == FormulaStep::Kind::Indicator && step.indicator == operand) return true;
  }
  return false;
}

void AddOnce(std::vector<RightValue>& values, RightValue value) {
  if (!std::isfinite(value.value)) return;
  if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

}  // namespace

std::optional<TypedNumber> ReadTypedNumber(std::string_view text) {
  std::string number = WithoutBlanks(text);
  const bool percent = number.ends_with('%');
  if (percent) number.pop_back();
  const std::optional<TypedSyntax> syntax = ScanTyped(number);
  if (!syntax) return std::nullopt;
  return TypedNumber{ValueOf(*syntax), HalfUnit(syntax->exponent, syntax->decimals), percent};
}

std::optional<double> HalfUnitOf(std::string_view shown, char32_t separator) {
  const NumberScan scan = ScanNumberText(Trimmed(shown), separator);
  if (!scan.syntax) return std::nullopt;
  return HalfUnit(scan.syntax->exponent, static_cast<Power>(scan.syntax->fractionDigits.size()));
}

bool Within(double typed, const RightValue& right) {
  // Moodle adds 10^-precision (PHP's precision, 14) times the larger of 1
  // and the answer, so that an answer just half a unit away is not lost to
  // the rounding of the bounds.
  const double tolerance = right.halfUnit + 1E-14 * std::max(1.0, std::fabs(right.value));
  return right.value - tolerance <= typed && typed <= right.value + tolerance;
}

double FromShownOperands(Indicator indicator, const CalculatorState& state, const IndicatorTexts& texts,
                         char32_t separator) {
  return Evaluate(kIndicators[indicator].formula, state, ShownValues(state, texts, separator));
}

std::vector<RightValue> RightValues(Indicator indicator, const CalculatorState& state, const IndicatorTexts& texts,
                                    char32_t separator, const OwnResults& own) {
  const std::optional<double> halfUnit = HalfUnitOf(texts[indicator], separator);
  const std::optional<double> shown = ShownValue(texts[indicator], separator);
  if (!halfUnit || !shown) return {};
  std::vector<RightValue> values;
  AddOnce(values, {*shown, *halfUnit});
  AddOnce(values, {state.IndicatorValues[indicator], *halfUnit});
  Values operands = ShownValues(state, texts, separator);
  const Formula& formula = kIndicators[indicator].formula;
  AddOnce(values, {Evaluate(formula, state, operands), *halfUnit});
  bool ownDiffer = false;
  for (Indicator operand : AllOf<Indicator>()) {
    if (!own[operand] || !ReadsIndicator(indicator, operand) || *own[operand] == operands[operand]) continue;
    operands[operand] = *own[operand];
    ownDiffer = true;
  }
  if (ownDiffer) AddOnce(values, {Evaluate(formula, state, operands), *halfUnit});
  return values;
}

EnumArray<Indicator, Mark> MarkResults(const CalculatorState& state, const IndicatorTexts& texts, char32_t separator,
                                       const EnumArray<Indicator, std::string_view>& typed, bool carryForward,
                                       TypedResults* read) {
  EnumArray<Indicator, Mark> marks{};
  OwnResults own;
  EnumArray<Indicator, std::optional<double>> readable;
  const Values shown = ShownValues(state, texts, separator);
  for (Indicator indicator : AllOf<Indicator>()) {
    if (IsBlankOnly(typed[indicator])) continue;  // Empty
    const std::optional<TypedNumber> number = ReadTypedNumber(typed[indicator]);
    if (!number) {
      marks[indicator] = Mark::Unreadable;
      continue;
    }
    readable[indicator] = number->value;
    if (read) (*read)[indicator] = number;
    const std::vector<RightValue> rights = RightValues(indicator, state, texts, separator, own);
    const auto within = [&](const RightValue& right) { return Within(number->value, right); };
    if (!number->percent && std::any_of(rights.begin(), rights.end(), within)) {
      marks[indicator] = Mark::Right;
      own[indicator] = number->value;
      continue;
    }
    marks[indicator] = Mark::Wrong;
    if (!carryForward || number->percent || rights.empty()) continue;
    // The formula over the student's own results, wrong ones included.
    Values operands = shown;
    bool fromWrong = false;
    for (Indicator operand : AllOf<Indicator>()) {
      if (!readable[operand] || !ReadsIndicator(indicator, operand)) continue;
      operands[operand] = *readable[operand];
      fromWrong = fromWrong || marks[operand] == Mark::Wrong || marks[operand] == Mark::CarriedForward;
    }
    const RightValue carried{Evaluate(kIndicators[indicator].formula, state, operands), rights.front().halfUnit};
    if (fromWrong && std::isfinite(carried.value) && Within(number->value, carried)) {
      marks[indicator] = Mark::CarriedForward;
    }
  }
  return marks;
}

WorkedFormula WorkFormula(Indicator indicator, const CalculatorState& state, const IndicatorTexts& texts,
                          char32_t separator) {
  const IndicatorDescription& description = kIndicators[indicator];
  WorkedFormula worked;
  worked.numbers = FormulaInNumbers(description.formula, state, separator);
  const std::string exact(Trimmed(texts[indicator]));
  const double value = FromShownOperands(indicator, state, texts, separator);
  if (!std::isfinite(value)) {
    worked.value = exact;
    return worked;
  }
  worked.value = Trimmed(Display(description.form, Extended(value), separator));
  if (worked.value != exact) worked.exact = exact;
  return worked;
}

std::string WorkedLine(const WorkedFormula& worked) {
  std::string line = worked.numbers + " = " + worked.value;
  if (!worked.exact.empty()) line += " (přesně, bez zaokrouhlování mezivýsledků, " + worked.exact + ")";
  return line;
}

}  // namespace tpm
