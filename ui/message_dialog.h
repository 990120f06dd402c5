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
// It is a dialog of the window that was active when it opened: the window
// manager keeps it above that window and gives it a close button but no
// minimise or maximise button. A text too long for half the screen's height,
// or with a word wider than the box, wraps anywhere and scrolls inside the
// box, so the box and its button stay on the screen. Where the window manager
// minimises the box all the same (openbox offers it in the window menu, and
// takes the window below along), the box comes back at once, with its window
// shown again below it: while it is open the program never has no window on
// the screen.
class MessageDialog : public QDialog {
 public:
  MessageDialog(const QString& text, const QIcon& icon, QWidget* parent = nullptr);

  QString Text() const { return text_; }
  bool HasIcon() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeTextView(const QString& text);
  void ComeBack();

  QString text_;
  QLabel* iconLabel_ = nullptr;
};

// The window a message box belongs to: the active window, else the visible
// one of the program's windows (only one shows at a time), else none.
QWidget* MessageOwner();

// Shows a text in a message box without icon and waits for OK.
void ShowMessage(const QString& text);

// The default error report: the text with the error icon; waits for OK.
void ShowErrorReport(const QString& text);

}  // namespace tpm::ui
