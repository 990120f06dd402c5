#include "visible_focus_style.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace tpm::ui {

namespace {

constexpr int kFrameWidth = 2;
constexpr int kInset = 3;  // from the button's outer edge, clear of its border

double Channel(int value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) + 0.0722 * Channel(rgb.blue());
}

// The colour behind a button: its parent's window colour.
QColor Surround(const QWidget* button) {
  const QWidget* parent = button->parentWidget();
  return (parent != nullptr ? parent : button)->palette().color(QPalette::Window);
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
  const double a = Luminance(first);
  const double b = Luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor FocusColourFor(const QColor& face, const QColor& surround) {
  const auto lowest = [&](const QColor& colour) {
    return std::min(ContrastRatio(colour, face), ContrastRatio(colour, surround));
  };
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  return lowest(black) >= lowest(white) ? black : white;
}

// The button as the base style draws it, then the frame over it while the
// button has the focus.
void VisibleFocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  const auto* button = qobject_cast<const QPushButton*>(widget);
  if (element != CE_PushButton || button == nullptr || !(option->state & State_HasFocus)) return;
  const QColor colour = FocusColourFor(option->palette.color(QPalette::Button), Surround(button));
  const QRect frame = option->rect.adjusted(kInset, kInset, -kInset, -kInset);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour);
  painter->drawRect(frame.left(), frame.top(), frame.width(), kFrameWidth);
  painter->drawRect(frame.left(), frame.bottom() - kFrameWidth + 1, frame.width(), kFrameWidth);
  painter->drawRect(frame.left(), frame.top(), kFrameWidth, frame.height());
  painter->drawRect(frame.right() - kFrameWidth + 1, frame.top(), kFrameWidth, frame.height());
  painter->restore();
}

}  // namespace tpm::ui
