#include "message_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "application.h"

namespace tpm::ui {

namespace {

QScreen* ScreenOf(const QWidget* widget) {
  QScreen* screen = widget->screen();
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The widest line of the text in the label's font.
int NaturalWidth(const QLabel& label) {
  int widest = 0;
  for (const QString& line : label.text().split(u'\n')) {
    widest = std::max(widest, label.fontMetrics().horizontalAdvance(line));
  }
  return widest;
}

}  // namespace

MessageDialog::MessageDialog(const QString& text, const QIcon& icon, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Application::Title());
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  textLabel_ = new QLabel(text, this);
  textLabel_->setObjectName("Message");
  textLabel_->setTextFormat(Qt::PlainText);
  textLabel_->setFont(QApplication::font("QMessageBoxLabel"));
  const int maximum = ScreenOf(this)->geometry().width() / 2;
  const int natural = NaturalWidth(*textLabel_) + 1;
  textLabel_->setWordWrap(natural > maximum);
  textLabel_->setFixedWidth(std::min(natural, maximum));

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  if (!icon.isNull()) {
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel_ = new QLabel(this);
    iconLabel_->setObjectName("Icon");
    iconLabel_->setPixmap(icon.pixmap(side, side));
    row->addWidget(iconLabel_, 0, Qt::AlignTop);
  }
  row->addWidget(textLabel_);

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
}

QString MessageDialog::Text() const { return textLabel_->text(); }

bool MessageDialog::HasIcon() const { return iconLabel_ != nullptr; }

void MessageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QRect frame = frameGeometry();
  frame.moveCenter(ScreenOf(this)->geometry().center());
  move(frame.topLeft());
}

void ShowMessage(const QString& text) {
  MessageDialog dialog(text, QIcon());
  dialog.exec();
}

void ShowErrorReport(const QString& text) {
  MessageDialog dialog(text, QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
  dialog.exec();
}

}  // namespace tpm::ui
