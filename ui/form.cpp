#include "form.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cmath>

#include "application.h"
#include "design_fonts.h"
#include "visible_focus_style.h"

namespace tpm::ui {

namespace {

// Layout fonts are sized in points at 96 pixels per inch: 8 pt is 11 px.
int PixelSize(const QFont& font) { return qRound(font.pointSizeF() * 96 / 72); }

void FontToPixels(QWidget* widget, bool smallReplacement) {
  QFont font = widget->font();
  if (font.pointSizeF() <= 0) return;
  font.setPixelSize(PixelSize(font));
  if (font.family() == QLatin1String(kDesignFont)) {
    font.setFamily(ReplacementFamily(font.pixelSize(), smallReplacement));
  }
  // Fixed texts need no fallback fonts, and finding them costs the start-up
  // a few milliseconds; entry fields keep them for whatever the user types.
  font.setStyleStrategy(qobject_cast<QLineEdit*>(widget) != nullptr ? QFont::PreferDefault
                                                                    : QFont::NoFontMerging);
  widget->setFont(font);
}

QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return {};
}

// Whether a window's small texts take the small replacement font: where one
// of them needs it, or where entry fields take any text.
bool SmallTextsNeedSmallReplacement(const QWidget* client) {
  for (const QWidget* control : client->findChildren<QWidget*>()) {
    if (qobject_cast<const QLineEdit*>(control) != nullptr) return true;
    const QFont& font = control->font();
    if (font.pointSizeF() > 0 && PixelSize(font) <= kLargestSmallPixelSize &&
        NeedsSmallReplacement(TextOf(control))) {
      return true;
    }
  }
  return false;
}

// The dynamic property of a caption that holds its designed width.
constexpr auto kDesignedWidth = "designedWidth";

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

// The width of a label's text with its letters set `spacing` pixels closer.
int WidthAtSpacing(QLabel* label, QFont font, qreal spacing) {
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  label->setFont(font);
  return label->sizeHint().width();
}

// A caption wider than its designed width in the replacement font has its
// letters set closer, each by the same fraction of a pixel, until it fits;
// the letters themselves keep their hinted shapes (the marks stay sharp).
void NarrowToDesignedWidth(QLabel* label) {
  const int designed = label->property(kDesignedWidth).toInt();
  const int natural = label->sizeHint().width();
  if (designed <= 0 || natural <= designed) return;
  const QFont font = label->font();
  const auto letters = static_cast<qreal>(std::max<qsizetype>(label->text().size(), 1));
  qreal spacing = -(natural - designed) / letters;
  while (spacing > -2 && WidthAtSpacing(label, font, spacing) > designed) spacing -= 0.05;
}

// A text label takes the width of its text and the height that holds the
// marks over Czech capitals: many fonts put those above their ascent, where a
// label only as high as the font would cut them off. The text sits on the
// bottom edge, so every label of a font has its baseline at the same height
// (11 px below the top for the 11 px font, as in the designed layout).
void FitLabel(QLabel* label) {
  NarrowToDesignedWidth(label);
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

// The scroll value that shows the pixels first to last in a view of the
// given size, moved as little as it takes; the first wins where both cannot.
int ScrolledToShow(int value, int first, int last, int viewSize) {
  if (last >= value + viewSize) value = last - viewSize + 1;
  return std::min(value, first);
}

// The dynamic property of a control that holds the other widgets of its row.
constexpr auto kRow = "rowMates";

using Widgets = QList<QWidget*>;

QRect BoxIn(const QWidget* client, const QWidget* control) {
  return {control->mapTo(client, QPoint(0, 0)), control->size()};
}

// A control that shows becomes a new object for screen readers, which ask it
// afresh (see the class comment).
void RenewForScreenReaders(QWidget* control) {
  if (!QAccessible::isActive()) return;
  if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(control)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
  }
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
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && client_->isAncestorOf(now)) ScrollRowIntoView(now);
  });
}

void TForm::AdoptDesign(LabelWidths widths) {
  setWindowTitle(client_->windowTitle());
  setPalette(client_->palette());
  client_->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);

  for (QWidget* control : client_->findChildren<QWidget*>()) {
    control->installEventFilter(this);  // growth, and the buttons' keys
  }
  for (QLabel* label : client_->findChildren<QLabel*>()) {
    label->setAutoFillBackground(true);
    if (widths == LabelWidths::WithinDesign && !label->text().isEmpty()) {
      label->setProperty(kDesignedWidth, label->width());
    }
  }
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
  if (!shownBefore_) {
    AdoptFonts();
    FitLabelsToTexts();
  }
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
// only once it has framed the window, and may report in steps (borders first,
// the title bar later): each time it reports another frame, the window is
// placed again with that frame inside the designed place and the screen.
// A maximised, full-screen or minimised window is left to the window manager.
void TForm::ApplyFrameMargins() {
  if (!isVisible() || windowHandle() == nullptr || windowState() != Qt::WindowNoState) return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull() || frame == placedWithFrame_) return;
  placedWithFrame_ = frame;
  // At a fractional scale the frame's extents are rounded to whole pixels of
  // the layout; one pixel less each way keeps the frame inside all the same.
  const qreal ratio = windowHandle()->devicePixelRatio();
  const int rounding = ratio == std::floor(ratio) ? 0 : 1;
  const QRect placed = PlacedFrame();
  resize(placed.width() - frame.left() - frame.right() - rounding,
         placed.height() - frame.top() - frame.bottom() - rounding);
  move(placed.topLeft());
}

// The whole row where it fits; then the control wholly, moving as little as
// that takes, so that a row wider than the view shows the control and as much
// of the row's start as fits. (QScrollArea::ensureWidgetVisible would show
// only an entry field's cursor.)
void TForm::ScrollRowIntoView(QWidget* focused) {
  const QRect control = BoxIn(client_, focused);
  QRect row = control;
  for (const QWidget* mate : focused->property(kRow).value<Widgets>()) row |= BoxIn(client_, mate);
  ScrollIntoView(row);
  ScrollIntoView(control);
}

void TForm::ScrollIntoView(const QRect& box) {
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  horizontal->setValue(ScrolledToShow(horizontal->value(), box.left(), box.right(), viewport()->width()));
  vertical->setValue(ScrolledToShow(vertical->value(), box.top(), box.bottom(), viewport()->height()));
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
    RenewForScreenReaders(static_cast<QWidget*>(watched));
  }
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

// The layout's fonts are replaced when the window first shows, not when it
// is made: an entry field lays its text out again in each new font, which
// loads the font, and a window made hidden at start-up then loads none.
void TForm::AdoptFonts() {
  const bool smallReplacement = SmallTextsNeedSmallReplacement(client_);
  FontToPixels(client_, smallReplacement);
  for (QWidget* control : client_->findChildren<QWidget*>()) {
    if (control->testAttribute(Qt::WA_SetFont)) FontToPixels(control, smallReplacement);
  }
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

void NameEntryField(QLineEdit* field, QLabel* caption, QLabel* symbol) {
  caption->setBuddy(nullptr);
  field->setAccessibleName(caption->text() + QStringLiteral(", ") + symbol->text());
  field->setProperty(kRow, QVariant::fromValue(Widgets{caption, symbol}));
}

namespace {

// The properties of a result label, of its caption label and of their group.
constexpr auto kResultCaption = "resultCaption";           // the caption's text, on the result label
constexpr auto kSilentCaption = "silentForScreenReaders";  // on the caption label
constexpr auto kResultGroup = "resultGroup";               // on the group
constexpr auto kAnnouncing = "announcingResults";          // on the group, while it is announced

// A caption label as screen readers see it: static text without a name,
// which they leave out.
class SilentCaption : public QAccessibleWidget {
 public:
  explicit SilentCaption(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  QString text(QAccessible::Text) const override { return {}; }
};

// A result label as screen readers see it: a label named by its caption and
// value, which takes the focus (from a click, or from them) although Tab
// passes it by.
class ResultLabelInterface : public QAccessibleWidget {
 public:
  explicit ResultLabelInterface(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    return state;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (!names.contains(setFocusAction())) names << setFocusAction();
    return names;
  }
  void doAction(const QString& action) override {
    if (action == setFocusAction() && widget()->isEnabled()) widget()->setFocus(Qt::OtherFocusReason);
    else QAccessibleWidget::doAction(action);
  }
};

// The result group: a grouping, or, made while it is announced, a
// notification, which Orca reads out when it shows.
QAccessibleInterface* ResultInterfaces(const QString&, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (widget->property(kSilentCaption).toBool()) return new SilentCaption(widget);
  if (widget->property(kResultCaption).isValid()) return new ResultLabelInterface(widget);
  if (widget->property(kResultGroup).toBool()) {
    const bool announcing = widget->property(kAnnouncing).toBool();
    return new QAccessibleWidget(widget, announcing ? QAccessible::Notification : QAccessible::Grouping);
  }
  return nullptr;
}

void InstallResultInterfaces() {
  static const bool installed = (QAccessible::installFactory(ResultInterfaces), true);
  (void)installed;
}

// Reaches from the top left of its rows as far as its visible children, with
// room around them for a frame that it draws around a result label that has
// the focus (from a click), in the gap between the rows, where it covers no
// text.
class ResultGroup : public QWidget {
 public:
  explicit ResultGroup(QWidget* client) : QWidget(client) {
    setProperty(kResultGroup, true);
  }

  // Moves a label into the group at the place it had in the client; the
  // group's top left moves where the label lies above or left of it.
  void Adopt(QLabel* label) {
    const QPoint place = label->mapTo(parentWidget(), QPoint(0, 0));
    const QPoint corner = place - QPoint(kFocusGap + kFocusWidth, kFocusGap + kFocusWidth);  // room for the frame
    const QPoint origin = hasRows_ ? QPoint(std::min(x(), corner.x()), std::min(y(), corner.y())) : corner;
    for (QWidget* row : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) row->move(row->pos() + pos() - origin);
    move(origin);
    hasRows_ = true;
    label->setParent(this);
    label->move(place - origin);
    label->setVisible(true);
  }

 protected:
  void childEvent(QChildEvent* event) override {
    if (event->added()) event->child()->installEventFilter(this);
    QWidget::childEvent(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
        Fit();
        update();
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        update();
        break;
      case QEvent::MouseButtonRelease:
        TakeFocusOnRelease(watched, static_cast<QMouseEvent*>(event));
        break;
      default:
        break;
    }
    return QWidget::eventFilter(watched, event);
  }

  void paintEvent(QPaintEvent*) override {
    const QWidget* focused = focusWidget();
    if (focused == nullptr || !focused->hasFocus() || focused->parentWidget() != this) return;
    const QColor window = palette().color(QPalette::Window);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FocusColourFor(window, window));
    const QRect ring = focused->geometry().adjusted(-kFocusGap - kFocusWidth, -kFocusGap - kFocusWidth,
                                                    kFocusGap + kFocusWidth, kFocusGap + kFocusWidth);
    painter.drawRect(ring.left(), ring.top(), ring.width(), kFocusWidth);
    painter.drawRect(ring.left(), ring.bottom() - kFocusWidth + 1, ring.width(), kFocusWidth);
    painter.drawRect(ring.left(), ring.top(), kFocusWidth, ring.height());
    painter.drawRect(ring.right() - kFocusWidth + 1, ring.top(), kFocusWidth, ring.height());
  }

 private:
  static constexpr int kFocusWidth = 2;
  static constexpr int kFocusGap = 1;  // between the label and the frame

  // A result label takes the focus when the click ends, not as it begins:
  // Orca, which learns of the press after Qt has handled it, takes a control
  // already focused then as its locus without a word, and the focus event
  // that follows says nothing new to it.
  static void TakeFocusOnRelease(QObject* watched, const QMouseEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == nullptr || event->button() != Qt::LeftButton || !label->property(kResultCaption).isValid()) return;
    if (!label->hasFocus()) label->setFocus(Qt::MouseFocusReason);
  }

  // Room is left for the focus frame right and below the rows.
  void Fit() {
    const QRect extent = childrenRect();
    const int frame = kFocusGap + kFocusWidth;
    resize(std::max(extent.right() + 1 + frame, 0), std::max(extent.bottom() + 1 + frame, 0));
  }

  bool hasRows_ = false;
};

// An interface that Qt made for the widget before it was given its role
// (while the layout was set up with a screen reader running) goes; the next
// is made by ResultInterfaces.
template <class Interface>
void DropInterfaceUnless(QWidget* widget) {
  const QAccessible::Id made = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget));
  if (dynamic_cast<Interface*>(QAccessible::accessibleInterface(made)) == nullptr) {
    QAccessible::deleteAccessibleInterface(made);
  }
}

}  // namespace

QWidget* MakeResultGroup(QWidget* client, const QLabel* heading) {
  InstallResultInterfaces();
  auto* group = new ResultGroup(client);
  group->setObjectName(QStringLiteral("ResultGroup"));
  group->setAccessibleName(heading->text());
  return group;
}

QRect ResultRowsArea(const QWidget* group) { return group->geometry(); }

// Selectable by the mouse only: the label then takes the focus when a click
// ends (ResultGroup), for Ctrl+C, but never from Tab.
void MakeResultLabel(QLabel* label, QLabel* caption, QWidget* group) {
  InstallResultInterfaces();
  auto* rows = static_cast<ResultGroup*>(group);
  rows->Adopt(caption);
  rows->Adopt(label);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setFocusPolicy(Qt::NoFocus);
  label->setProperty(kResultCaption, caption->text());
  DropInterfaceUnless<ResultLabelInterface>(label);
  label->setProperty(kRow, QVariant::fromValue(Widgets{caption}));
  label->setAccessibleName(caption->text());
  caption->setProperty(kSilentCaption, true);
  DropInterfaceUnless<SilentCaption>(caption);
}

void ShowResult(QLabel* label, const QString& text) {
  SetCaption(label, text);
  label->setAccessibleName(label->property(kResultCaption).toString() + u' ' + text);
}

void AnnounceResults(QWidget* group) {
  if (!QAccessible::isActive() || !group->isVisible()) return;
  group->setProperty(kAnnouncing, true);
  RenewForScreenReaders(group);
  QAccessibleEvent shown(group, QAccessible::ObjectShow);  // made anew, as a notification
  QAccessible::updateAccessibility(&shown);
  group->setProperty(kAnnouncing, false);
}

}  // namespace tpm::ui
