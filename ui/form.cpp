#include "form.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <climits>

#include "application.h"
#include "design_fonts.h"

namespace tpm::ui {

namespace {

// Layout fonts are sized in points at 96 pixels per inch: 8 pt is 11 px.
void FontToPixels(QWidget* widget) {
  QFont font = widget->font();
  if (font.pointSizeF() <= 0) return;
  font.setPixelSize(qRound(font.pointSizeF() * 96 / 72));
  if (font.family() == QLatin1String(kDesignFont)) font.setFamily(ReplacementFamily(font.pixelSize()));
  // Fixed texts need no fallback fonts, and finding them costs the start-up
  // a few milliseconds; entry fields keep them for whatever the user types.
  font.setStyleStrategy(qobject_cast<QLineEdit*>(widget) != nullptr ? QFont::PreferDefault
                                                                    : QFont::NoFontMerging);
  widget->setFont(font);
}

// The Czech capitals whose marks reach highest above the baseline.
constexpr char16_t kTallestCapitals[] = u"ČŠŽÁÉÍÚŮÝŘĎŤŇ";

// How far the marks over Czech capitals reach above the baseline, measured
// once per font: the glyph outlines it needs cost more than the rest of a
// window's layout.
int MarksHeight(const QFont& font) {
  static QHash<QString, int> measured;
  const QString key = font.key();
  auto found = measured.constFind(key);
  if (found == measured.constEnd()) {
    const QFontMetrics metrics(font);
    found = measured.insert(key, -metrics.tightBoundingRect(QString::fromUtf16(kTallestCapitals)).top());
  }
  return *found;
}

// A text label takes the width of its text and the height that holds the
// marks over Czech capitals: many fonts put those above their ascent, where a
// label only as high as the font would cut them off. The text sits on the
// bottom edge, so every label of a font has its baseline at the same height
// (11 px below the top for the 11 px font, as in the designed layout).
void FitLabel(QLabel* label) {
  const QFontMetrics metrics(label->font());
  label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  label->resize(label->sizeHint().width(),
                std::max(metrics.ascent(), MarksHeight(label->font())) + metrics.descent());
}

// The frame no larger than the area, moved by the least amount that brings
// it inside.
QRect KeptInside(QRect frame, const QRect& area) {
  frame.setSize(frame.size().boundedTo(area.size()));
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
  return frame;
}

bool IsButtonKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

TForm::TForm(QWidget* parent) : QScrollArea(parent), client_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  setWidget(client_);
}

void TForm::AdoptDesign() {
  setWindowTitle(client_->windowTitle());
  setPalette(client_->palette());
  client_->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);

  FontToPixels(client_);
  for (QWidget* control : client_->findChildren<QWidget*>()) {
    if (control->testAttribute(Qt::WA_SetFont)) FontToPixels(control);
    control->installEventFilter(this);  // growth, and the buttons' keys
  }
  for (QLabel* label : client_->findChildren<QLabel*>()) label->setAutoFillBackground(true);
  for (QPushButton* button : client_->findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  for (QLineEdit* edit : client_->findChildren<QLineEdit*>()) edit->setMaxLength(INT_MAX);

  outerGeometry_ = client_->property("outerGeometry").toRect();
  const QRect placed = PlacedFrame();
  move(placed.topLeft());
  resize(placed.size());
}

// The designed frame, on the screen where it was designed to stand.
QRect TForm::PlacedFrame() const {
  const QScreen* screen = QGuiApplication::screenAt(outerGeometry_.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? KeptInside(outerGeometry_, screen->availableGeometry()) : outerGeometry_;
}

void TForm::Show() {
  if (isMinimized()) showNormal();
  setVisible(true);
  raise();
  activateWindow();
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();  // the window hides
  Application::Terminate();
}

void TForm::showEvent(QShowEvent* event) {
  if (!shownBefore_) FitLabelsToTexts();
  QScrollArea::showEvent(event);
  if (shownBefore_) return;
  shownBefore_ = true;
  // The first control in tab order takes the focus when the window first
  // becomes active.
  for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
    if (widget->isVisibleTo(this) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) {
      widget->setFocus(Qt::ActiveWindowFocusReason);
      break;
    }
  }
}

bool TForm::event(QEvent* event) {
  const bool handled = QScrollArea::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
      ApplyFrameMargins();
      break;
    default:
      break;
  }
  return handled;
}

// The designed size includes the frame, which the window manager reports
// only once it has framed the window: the client area then shrinks by it.
void TForm::ApplyFrameMargins() {
  if (framePlaced_ || !isVisible() || windowHandle() == nullptr) return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull()) return;
  framePlaced_ = true;
  const QRect placed = PlacedFrame();
  resize(placed.width() - frame.left() - frame.right(), placed.height() - frame.top() - frame.bottom());
  move(placed.topLeft());
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (button != nullptr && IsButtonKey(key->key()) && key->modifiers() == Qt::NoModifier) {
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          button->click();
          break;
        case Qt::Key_Left:
        case Qt::Key_Up:
          focusNextPrevChild(false);
          break;
        default:
          focusNextPrevChild(true);
          break;
      }
      return true;
    }
  }
  if (watched->parent() == client_) {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
        FitClientToControls();
        break;
      default:
        break;
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

// Labels are measured when their window first shows, not when it is made:
// a window made hidden at start-up then costs the start-up no font loading.
void TForm::FitLabelsToTexts() {
  for (QLabel* label : client_->findChildren<QLabel*>()) {
    if (label->pixmap().isNull()) FitLabel(label);
  }
  FitClientToControls();
}

// The client reaches to the right and bottom edges of its farthest visible
// control, so the scroll bars show exactly while a control lies outside.
void TForm::FitClientToControls() {
  const QRect extent = client_->childrenRect();
  client_->resize(std::max(extent.right() + 1, 0), std::max(extent.bottom() + 1, 0));
}

void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  FitLabel(label);
}

// Selectable by the mouse only: the label then takes the focus on a click,
// for Ctrl+C, but never from Tab.
void MakeResultLabel(QLabel* label) {
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setFocusPolicy(Qt::ClickFocus);
}

void ShowResult(QLabel* label, const QString& text) {
  SetCaption(label, text);
  label->setAccessibleDescription(text);
}

}  // namespace tpm::ui
