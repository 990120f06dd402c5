// Renders the program's two windows to PNG files, built as the program builds
// them: the title window as it first shows, and the calculator window after
// example A of the course has been typed in and computed.
// Usage: render_windows TITLE.png CALCULATOR.png   (QT_QPA_PLATFORM=offscreen)

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cstdio>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "calc/decimal_separator.h"
#include "calc/testing/worked_examples.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_windows TITLE.png CALCULATOR.png\n");
    return 2;
  }
  tpm::ui::Application application(argc, argv);
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  Form1->Show();
  QCoreApplication::processEvents();
  const QPixmap title = Form1->grab();

  tpm::DecimalSeparator = U',';
  QTest::mouseClick(Form1->ui.Button2, Qt::LeftButton);
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    const std::string_view text = tpm::test::kExampleA.entries[static_cast<std::size_t>(field)];
    QTest::keyClicks(Form2->EntryField(field), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  QTest::mouseClick(Form2->ui.Button5, Qt::LeftButton);
  QCoreApplication::processEvents();
  const QPixmap calculator = Form2->grab();

  const bool saved = title.save(QString::fromLocal8Bit(argv[1])) &&
                     calculator.save(QString::fromLocal8Bit(argv[2]));
  return saved ? 0 : 1;
}
