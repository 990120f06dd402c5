#pragma once

#include <QColor>
#include <QProxyStyle>

namespace tpm::ui {

// The application's style with a keyboard focus on push buttons that can be
// seen whatever their colours: a solid frame two pixels wide just inside the
// button's border, in black or white, whichever stands out more against both
// the button's face and the window behind the button. It is drawn whenever a
// button has the focus, also when the focus came with the window.
class VisibleFocusStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

// The contrast ratio of two colours by their relative luminance, from 1 (the
// same) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// Black or white, whichever has the higher lower contrast against both.
QColor FocusColourFor(const QColor& face, const QColor& surround);

}  // namespace tpm::ui
