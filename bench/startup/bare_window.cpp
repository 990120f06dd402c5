// The reference for the start-up benchmark: a bare Qt Widgets program with
// windows like tpm's, built without its layouts, fonts, pictures or core.
// A first window of 696 × 480 ("Bare1") with eight labels and two buttons is
// shown; a second of 892 × 517 with 52 labels, 12 line edits and 3 buttons is
// created hidden, as tpm creates its calculator window.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

void AddLabels(QWidget* window, int count, int left, int top) {
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(QStringLiteral("Popisek číslo %1").arg(i), window);
    label->move(left + (i / 26) * 260, top + (i % 26) * 17);
    label->adjustSize();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);

  QWidget title;
  title.setWindowTitle("Bare1");
  title.setGeometry(175, 144, 696, 480);
  AddLabels(&title, 8, 160, 40);
  (new QPushButton("Konec", &title))->setGeometry(264, 232, 137, 57);
  (new QPushButton("TPM", &title))->setGeometry(264, 152, 137, 65);

  QWidget calculator;
  calculator.setWindowTitle("Bare2");
  calculator.setGeometry(92, 136, 892, 517);
  AddLabels(&calculator, 52, 24, 40);
  for (int i = 0; i < 12; ++i) (new QLineEdit(&calculator))->setGeometry(432, 72 + 32 * i, 57, 21);
  for (int i = 0; i < 3; ++i) (new QPushButton("Tlačítko", &calculator))->setGeometry(624, 352 + 56 * i, 97, 41);

  title.show();
  return QApplication::exec();
}
