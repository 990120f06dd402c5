#pragma once

#include <string_view>

#include "enum_array.h"
#include "window_layout.h"

namespace tpm {

// The twelve inputs of one shift, in field order: the order of the entry
// fields Edit1 to Edit12, of the readiness test, of clearing and of conversion.
// Each enumerator's name is the symbol the calculator window shows for it.
enum class InputField : int {
  Tpcs,   // operating time of the shift
  Torg,   // organisational (production) downtime
  Tosob,  // time for rest and personal needs
  Tpu,    // downtime caused by preventive maintenance
  Tup,    // downtime caused by maintenance after a breakdown
  Tps,    // downtime caused by changeover and setting
  Ttp,    // downtime caused by removing technological faults
  Wjm,    // nominal performance of the equipment
  Qh,     // gross production in the operative time
  Zchyb,  // rejects caused by a faulty production process
  Znab,   // rejects caused by the start-up of production
  CV,     // production price of one piece
  InputCount  // the number of inputs, not an input
};

template <>
inline constexpr std::size_t EnumCount<InputField> = static_cast<std::size_t>(InputField::InputCount);

// Everything the front-ends show of an input. The texts are the calculator
// window's, read from its layout while compiling; the widget names bind the
// input to that layout.
struct InputDescription {
  std::string_view entryField;    // "Edit1"
  std::string_view symbolLabel;   // "Label4"
  std::string_view captionLabel;  // "Label3"
  std::string_view symbol;        // "Tpcs"
  std::string_view caption;       // as the window shows it, the unit in brackets at the end

  constexpr std::string_view Name() const { return SplitCaption(caption).name; }  // without the unit
  constexpr std::string_view Unit() const { return SplitCaption(caption).unit; }  // "s"
};

namespace detail {
consteval InputDescription Input(std::string_view entryField, std::string_view symbolLabel,
                                 std::string_view captionLabel) {
  return {entryField, symbolLabel, captionLabel, LayoutText(symbolLabel), LayoutText(captionLabel)};
}
}  // namespace detail

inline constexpr auto kInputs = MakeEnumTable<InputField, InputDescription>({
    {InputField::Tpcs,  detail::Input("Edit1", "Label4", "Label3")},
    {InputField::Torg,  detail::Input("Edit2", "Label5", "Label42")},
    {InputField::Tosob, detail::Input("Edit3", "Label6", "Label43")},
    {InputField::Tpu,   detail::Input("Edit4", "Label7", "Label44")},
    {InputField::Tup,   detail::Input("Edit5", "Label8", "Label45")},
    {InputField::Tps,   detail::Input("Edit6", "Label9", "Label46")},
    {InputField::Ttp,   detail::Input("Edit7", "Label10", "Label47")},
    {InputField::Wjm,   detail::Input("Edit8", "Label11", "Label48")},
    {InputField::Qh,    detail::Input("Edit9", "Label12", "Label49")},
    {InputField::Zchyb, detail::Input("Edit10", "Label13", "Label50")},
    {InputField::Znab,  detail::Input("Edit11", "Label14", "Label51")},
    {InputField::CV,    detail::Input("Edit12", "Label15", "Label52")},
});

// The symbol of an input, "Tpcs" to "CV".
constexpr std::string_view SymbolOf(InputField field) { return kInputs[field].symbol; }

}  // namespace tpm
