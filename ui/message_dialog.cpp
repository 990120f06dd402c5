#include "message_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "application.h"
#include "form.h"

namespace tpm::ui {

namespace {

QScreen* ScreenOf(const QWidget* widget) {
  QScreen* screen = widget->screen();
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The widest line of the text in the font.
int NaturalWidth(const QString& text, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// The widest word of the text, which word wrapping cannot break.
int WidestWord(const QString& text, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    widest = std::max(widest, metrics.horizontalAdvance(word));
  }
  return widest;
}

}  // namespace

MessageDialog::MessageDialog(const QString& text, const QIcon& icon, QWidget* parent)
    : QDialog(parent), text_(text) {
  setWindowTitle(Application::Title());
  setModal(true);
  // A dialog frame: title, system menu and close button; no minimise or
  // maximise, which would hide the box while the window below stays blocked.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  if (!icon.isNull()) {
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel_ = new QLabel(this);
    iconLabel_->setObjectName("Icon");
    iconLabel_->setPixmap(icon.pixmap(side, side));
    row->addWidget(iconLabel_, 0, Qt::AlignTop);
  }
  row->addWidget(MakeTextView(text));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("OK");
  ok->setDefault(true);  // Enter; QDialog maps Esc to reject, the same close
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);
  layout->addLayout(row);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  if (parent != nullptr) parent->window()->installEventFilter(this);
}

// A label as wide as the text, wrapped at words to half the screen's width;
// a text that does not fit that way goes into a read-only view that wraps
// anywhere and scrolls, half the screen high at most.
QWidget* MessageDialog::MakeTextView(const QString& text) {
  const QFont font = QApplication::font("QMessageBoxLabel");
  const QFontMetrics metrics(font);
  const int maximumWidth = ScreenOf(this)->geometry().width() / 2;
  const int maximumHeight = ScreenOf(this)->availableGeometry().height() / 2;
  const int natural = NaturalWidth(text, metrics) + 1;

  auto* label = new QLabel(text, this);
  label->setObjectName("Message");
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  label->setWordWrap(natural > maximumWidth);
  label->setFixedWidth(std::min(natural, maximumWidth));
  const bool fits = WidestWord(text, metrics) < maximumWidth &&
                    (!label->wordWrap() || label->heightForWidth(label->width()) <= maximumHeight);
  if (fits) return label;
  delete label;

  auto* view = new QPlainTextEdit(this);
  view->setObjectName("Message");
  view->setFont(font);
  view->setPlainText(text);
  view->setReadOnly(true);
  view->setFrameShape(QFrame::NoFrame);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->setBackgroundRole(QPalette::Window);
  view->viewport()->setBackgroundRole(QPalette::Window);
  view->setFixedSize(maximumWidth + view->verticalScrollBar()->sizeHint().width(), maximumHeight);
  return view;
}

bool MessageDialog::HasIcon() const { return iconLabel_ != nullptr; }

void MessageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QRect frame = frameGeometry();
  frame.moveCenter(ScreenOf(this)->geometry().center());
  move(frame.topLeft());
}

void MessageDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isVisible() && isMinimized()) {
    QTimer::singleShot(0, this, &MessageDialog::ComeBack);
  }
}

// The window below, minimised while the box is open, brings the box back.
bool MessageDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && isVisible() && static_cast<QWidget*>(watched)->isMinimized()) {
    QTimer::singleShot(0, this, &MessageDialog::ComeBack);
  }
  return QDialog::eventFilter(watched, event);
}

// Restores the window below and then the box, on top and active. Runs after
// the state change has been handled, so that the window manager sees a
// request of its own.
void MessageDialog::ComeBack() {
  if (!isVisible()) return;
  if (QWidget* below = parentWidget() != nullptr ? parentWidget()->window() : nullptr) {
    if (below->isMinimized()) below->showNormal();
  }
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

QWidget* MessageOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (dynamic_cast<TForm*>(window) != nullptr && window->isVisible()) return window;
  }
  return nullptr;
}

void ShowMessage(const QString& text) {
  MessageDialog dialog(text, QIcon(), MessageOwner());
  dialog.exec();
}

void ShowErrorReport(const QString& text) {
  MessageDialog dialog(text, QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical), MessageOwner());
  dialog.exec();
}

}  // namespace tpm::ui
