#pragma once

#include <QColor>
#include <QProxyStyle>

namespace tpm::ui {

// The application's style with a keyboard focus that can be seen whatever the
// colours, drawn whenever a control has the focus, also when the focus came
// with the window:
//  - push buttons: a solid frame two pixels wide just inside the button's
//    border, in black or white, whichever stands out more against both the
//    button's face and the window behind the button;
//  - entry fields: their border replaced by a solid frame two pixels wide, in
//    black or white, whichever stands out more against both the window behind
//    the field and the field's unfocused border, lined inside by one pixel of
//    the other, which stands out against the field's background.
class VisibleFocusStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  QColor UnfocusedFieldBorder(const QStyleOption& option) const;
};

// The contrast ratio of two colours by their relative luminance, from 1 (the
// same) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// Black or white, whichever has the higher lower contrast against both.
QColor FocusColourFor(const QColor& face, const QColor& surround);

}  // namespace tpm::ui
