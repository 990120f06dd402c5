#include "visible_focus_style.h"

#include <QHash>
#include <QImage>
#include <QLineEdit>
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

// The colour behind a control: its parent's window colour.
QColor Surround(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  return (parent != nullptr ? parent : control)->palette().color(QPalette::Window);
}

QColor Opposite(const QColor& blackOrWhite) {
  return blackOrWhite == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
}

// A ring `width` pixels wide along the inside of `rect`.
void FillRing(QPainter* painter, const QRect& rect, int width, const QColor& colour) {
  painter->setBrush(colour);
  painter->drawRect(rect.left(), rect.top(), rect.width(), width);
  painter->drawRect(rect.left(), rect.bottom() - width + 1, rect.width(), width);
  painter->drawRect(rect.left(), rect.top(), width, rect.height());
  painter->drawRect(rect.right() - width + 1, rect.top(), width, rect.height());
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
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  FillRing(painter, option->rect.adjusted(kInset, kInset, -kInset, -kInset), kFrameWidth, colour);
  painter->restore();
}

// An entry field's border as the base style draws it, replaced while the
// field has the focus.
void VisibleFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
  const bool focusedField = element == PE_FrameLineEdit && (option->state & State_HasFocus) &&
                            qobject_cast<const QLineEdit*>(widget) != nullptr;
  if (!focusedField) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const QColor colour = FocusColourFor(UnfocusedFieldBorder(*option), Surround(widget));
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  FillRing(painter, option->rect, kFrameWidth, colour);
  FillRing(painter, option->rect.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth), 1,
           Opposite(colour));
  painter->restore();
}

// The colour of an unfocused field's border in the base style, read from the
// middle of its left edge as drawn on the window's colour; once per palette.
QColor VisibleFocusStyle::UnfocusedFieldBorder(const QStyleOption& option) const {
  static QHash<QRgb, QColor> measured;
  const QColor window = option.palette.color(QPalette::Window);
  const auto found = measured.constFind(window.rgba());
  if (found != measured.constEnd()) return *found;
  QImage image(12, 12, QImage::Format_ARGB32);
  image.fill(window);
  QStyleOptionFrame unfocused;
  unfocused.QStyleOption::operator=(option);
  unfocused.rect = image.rect();
  unfocused.state &= ~State_HasFocus;
  unfocused.lineWidth = 1;
  {
    QPainter painter(&image);
    QProxyStyle::drawPrimitive(PE_FrameLineEdit, &unfocused, &painter, nullptr);
  }
  return *measured.insert(window.rgba(), image.pixelColor(0, image.height() / 2));
}

}  // namespace tpm::ui
