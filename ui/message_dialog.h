#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;

namespace tpm::ui {

// A modal message box: caption the application title, an optional icon, the
// text wrapped at word boundaries to at most half the screen's width, and one
// "OK" button that is both the default (Enter) and the cancel button (Esc).
// The box takes the size of its content and stands centred on the screen.
class MessageDialog : public QDialog {
 public:
  MessageDialog(const QString& text, const QIcon& icon, QWidget* parent = nullptr);

  QString Text() const;
  bool HasIcon() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* iconLabel_ = nullptr;
  QLabel* textLabel_ = nullptr;
};

// Shows a text in a message box without icon and waits for OK.
void ShowMessage(const QString& text);

// The default error report: the text with the error icon; waits for OK.
void ShowErrorReport(const QString& text);

}  // namespace tpm::ui
