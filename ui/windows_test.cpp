// The two windows through their real widgets and real dialogs.

#include <QAccessible>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "calc/decimal_separator.h"
#include "calc/indicator_computation.h"
#include "calc/worked_examples.h"
#include "message_dialog.h"

namespace {

using tpm::Indicator;
using tpm::InputField;
using tpm::ui::Application;

using Texts = tpm::test::EntryTexts;
constexpr Texts kExampleA = tpm::test::kExampleA.entries;
constexpr Texts kExampleD = tpm::test::kExampleD.entries;
constexpr tpm::test::ResultTexts kResultsA = tpm::test::kExampleA.results;

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// What a message box showed before the test closed it.
struct BoxSeen {
  bool opened = false;
  QString text;
  QString caption;
  bool hasIcon = false;
  int textWidth = 0;
  QPoint centre;
};

// Runs an action that opens a modal message box, reads the box and closes it
// with `key` pressed on its OK button (Enter, Esc or Space).
BoxSeen AnswerBox(const std::function<void()>& action, Qt::Key key = Qt::Key_Return) {
  BoxSeen seen;
  QTimer::singleShot(0, [&seen, key] {
    auto* box = dynamic_cast<tpm::ui::MessageDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {true, box->Text(), box->windowTitle(), box->HasIcon(),
            box->findChild<QLabel*>("Message")->width(), box->frameGeometry().center()};
    QTest::keyClick(box->findChild<QPushButton*>("OK"), key);
  });
  action();
  return seen;
}

// Runs the message loop until the program ends, with `action` as its first
// event; returns the exit status, or -1 when the loop had to be stopped.
int RunUntilEnd(const std::function<void()>& action, int patienceMs = 5000) {
  QTimer::singleShot(0, action);
  bool stoppedByTest = false;
  QTimer::singleShot(patienceMs, [&stoppedByTest] {
    stoppedByTest = true;
    QCoreApplication::exit(-1);
  });
  const int status = QApplication::exec();
  return stoppedByTest ? -1 : status;
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    tpm::TheCalculatorState() = {};
    previousSeparator_ = tpm::DecimalSeparator;
    tpm::DecimalSeparator = U',';
    Application::CreateForm(Form1);
    Application::CreateForm(Form2);
    Form1->Show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
  }
  void TearDown() override {
    Application::DestroyForms();
    tpm::DecimalSeparator = previousSeparator_;
  }

  static void OpenCalculator() {
    QTest::mouseClick(Form1->ui.Button2, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form2));
  }

  static void Type(const Texts& texts) {
    for (InputField field : tpm::AllOf<InputField>()) {
      QTest::keyClicks(Form2->EntryField(field), Text(texts[static_cast<std::size_t>(field)]));
    }
  }

  static std::array<QString, tpm::EnumCount<Indicator>> Results() {
    std::array<QString, tpm::EnumCount<Indicator>> texts;
    for (Indicator indicator : tpm::AllOf<Indicator>()) {
      texts[static_cast<std::size_t>(indicator)] = Form2->ResultLabel(indicator)->text();
    }
    return texts;
  }

  static void Compute() { QTest::mouseClick(Form2->ui.Button5, Qt::LeftButton); }

  static bool ComputeShown() { return Form2->ui.Button5->isVisibleTo(Form2); }

 private:
  char32_t previousSeparator_ = U'.';
};

TEST_F(Windows, ComputeButtonFollowsEveryKeystroke) {
  OpenCalculator();
  EXPECT_FALSE(ComputeShown());
  for (InputField field : tpm::AllOf<InputField>()) {
    if (field == InputField::CV) break;
    QTest::keyClicks(Form2->EntryField(field), "12");
    EXPECT_FALSE(ComputeShown());
  }
  QLineEdit* last = Form2->EntryField(InputField::CV);
  QTest::keyClick(last, Qt::Key_5);
  EXPECT_TRUE(ComputeShown());  // the last empty field's first character
  QTest::keyClick(last, Qt::Key_Backspace);
  EXPECT_FALSE(ComputeShown());  // empty again
  QTest::keyClick(last, Qt::Key_Space);
  EXPECT_TRUE(ComputeShown());   // a blank counts as filled
  EXPECT_EQ(tpm::TheCalculatorState().InputTexts[InputField::CV], " ");
}

TEST_F(Windows, ComputesExampleAIntoTheResultLabels) {
  OpenCalculator();
  Type(kExampleA);
  Compute();
  const auto results = Results();
  for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], Text(kResultsA[i])) << i;
  Compute();  // again: the same texts
  EXPECT_EQ(Results(), results);
}

TEST_F(Windows, RefusalShowsTheMessageWithoutIconAndKeepsTheLabels) {
  OpenCalculator();
  Type(kExampleA);
  Compute();
  const auto before = Results();
  QTest::mouseClick(Form2->ui.Button4, Qt::LeftButton);
  Type(kExampleD);
  const BoxSeen box = AnswerBox(Compute);
  ASSERT_TRUE(box.opened);
  EXPECT_EQ(box.text, QString::fromUtf8("Pro zadané honoty nelze spočítat produktivitu údržby!"));
  EXPECT_EQ(box.caption, Application::Title());
  EXPECT_FALSE(box.hasIcon);
  EXPECT_EQ(Results(), before);
  EXPECT_TRUE(ComputeShown());
}

TEST_F(Windows, FailureReachesTheErrorReportAndChangesNoLabel) {
  OpenCalculator();
  Texts texts = kExampleA;
  texts[static_cast<std::size_t>(InputField::Tpcs)] = "12.5";
  Type(texts);
  const BoxSeen box = AnswerBox(Compute);
  ASSERT_TRUE(box.opened);
  EXPECT_EQ(box.text, "'12.5' is not a valid floating point value.");
  EXPECT_EQ(box.caption, Application::Title());
  EXPECT_TRUE(box.hasIcon);
  for (const QString& text : Results()) EXPECT_EQ(text, "");

  texts = kExampleA;
  texts[static_cast<std::size_t>(InputField::CV)] = "1E400";  // converts, but overflows the double it is stored in
  QTest::mouseClick(Form2->ui.Button4, Qt::LeftButton);
  Type(texts);
  EXPECT_EQ(AnswerBox(Compute).text, "Floating point overflow.");
  EXPECT_TRUE(Form2->isVisible());  // the program goes on
}

TEST_F(Windows, MessageBoxWrapsAtHalfTheScreenAndStandsCentred) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QString longText;
  for (int i = 0; i < 60; ++i) longText += QString::fromUtf8("produktivita ");
  const BoxSeen wide = AnswerBox([&] { tpm::ui::ShowMessage(longText); });
  ASSERT_TRUE(wide.opened);
  EXPECT_LE(wide.textWidth, screen.width() / 2);
  EXPECT_LE((wide.centre - screen.center()).manhattanLength(), 2);
  const BoxSeen shortOne = AnswerBox([] { tpm::ui::ShowMessage("OK?"); }, Qt::Key_Escape);
  ASSERT_TRUE(shortOne.opened);  // Esc closes it as OK does
  EXPECT_LT(shortOne.textWidth, 60);
}

TEST_F(Windows, SmazatEmptiesTheFieldsAndKeepsTheResults) {
  OpenCalculator();
  Type(kExampleA);
  Compute();
  const auto results = Results();
  QTest::mouseClick(Form2->ui.Button4, Qt::LeftButton);
  for (InputField field : tpm::AllOf<InputField>()) {
    EXPECT_EQ(Form2->EntryField(field)->text(), "");
    EXPECT_EQ(tpm::TheCalculatorState().InputTexts[field], "");
  }
  EXPECT_FALSE(ComputeShown());
  EXPECT_EQ(Results(), results);
  QTest::mouseClick(Form2->ui.Button4, Qt::LeftButton);  // already empty: nothing changes
  EXPECT_EQ(Results(), results);
}

TEST_F(Windows, BackAndForthKeepsEntriesResultsAndComputeButton) {
  OpenCalculator();
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_TRUE(Form2->isVisible());
  Type(kExampleA);
  Compute();
  const auto results = Results();
  QTest::mouseClick(Form2->ui.Button3, Qt::LeftButton);  // "Zpět"
  EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_EQ(Form1->focusWidget(), Form1->ui.Button2);  // the focus is back on "TPM"
  OpenCalculator();
  EXPECT_EQ(Results(), results);
  EXPECT_TRUE(ComputeShown());
  EXPECT_EQ(Form2->EntryField(InputField::CV)->text(), "12,5");
}

TEST_F(Windows, KeyboardFocusOrderAndButtonKeys) {
  EXPECT_EQ(Form1->focusWidget(), Form1->ui.Button1);  // "Konec" first
  QTest::keyClick(Form1->ui.Button1, Qt::Key_Tab);
  EXPECT_EQ(Form1->focusWidget(), Form1->ui.Button2);
  QTest::keyClick(Form1->ui.Button2, Qt::Key_Left);   // arrows move like Shift+Tab
  EXPECT_EQ(Form1->focusWidget(), Form1->ui.Button1);
  QTest::keyClick(Form1->ui.Button1, Qt::Key_Down);
  EXPECT_EQ(Form1->focusWidget(), Form1->ui.Button2);
  QTest::keyClick(Form1->ui.Button2, Qt::Key_Return);  // Enter presses "TPM"
  EXPECT_TRUE(QTest::qWaitForWindowActive(Form2));
  EXPECT_EQ(Form2->focusWidget(), Form2->ui.Button3);  // "Zpět" first

  // Tab order: "Zpět", Edit1..Edit7, "Smazat", Edit8..Edit12, then "Spočítat" while shown.
  Type(kExampleA);
  std::vector<QWidget*> order;
  Form2->ui.Button3->setFocus();
  for (int i = 0; i < 15; ++i) {
    order.push_back(QApplication::focusWidget() ? QApplication::focusWidget() : Form2->focusWidget());
    QTest::keyClick(order.back(), Qt::Key_Tab);
  }
  const std::vector<QWidget*> expected = {
      Form2->ui.Button3, Form2->ui.Edit1, Form2->ui.Edit2,  Form2->ui.Edit3,  Form2->ui.Edit4,
      Form2->ui.Edit5,   Form2->ui.Edit6, Form2->ui.Edit7,  Form2->ui.Button4, Form2->ui.Edit8,
      Form2->ui.Edit9,   Form2->ui.Edit10, Form2->ui.Edit11, Form2->ui.Edit12, Form2->ui.Button5};
  EXPECT_EQ(order, expected);
  // A field reached with the keyboard has its whole text selected.
  Form2->ui.Button3->setFocus();
  QTest::keyClick(Form2->ui.Button3, Qt::Key_Tab);
  EXPECT_EQ(Form2->ui.Edit1->selectedText(), "28800");
  QTest::keyClick(Form2->ui.Button5, Qt::Key_Space);  // Space presses a button
  EXPECT_EQ(Form2->ResultLabel(Indicator::ProductiveTime)->text(), "25200");
}

TEST_F(Windows, EnterOnAFreshStartEndsTheProgram) {
  Form1->hide();
  Application::DestroyForms();
  Application::CreateForm(Form1);
  Application::CreateForm(Form2);
  QTimer::singleShot(0, [] { QTest::keyClick(Form1->focusWidget(), Qt::Key_Return); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(-1); });
  EXPECT_EQ(Application::Run(), 0);
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
}

TEST_F(Windows, EveryWayOfClosingEndsTheProgram) {
  struct Case {
    const char* how;
    bool calculatorShowing;
    std::function<void()> close;
    bool calculatorVisibleAtTheEnd;  // the title window never is
  };
  const Case cases[] = {
      {"Konec",                       false, [] { QTest::mouseClick(Form1->ui.Button1, Qt::LeftButton); }, false},
      {"title window's frame",        false, [] { Form1->close(); },                                       false},
      {"calculator window's frame",   true,  [] { Form2->close(); },                                       false},
      {"main window while hidden",    true,  [] { Form1->close(); },                                       true},  // the task bar's close
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (c.calculatorShowing) OpenCalculator();
    EXPECT_EQ(RunUntilEnd(c.close), 0);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Form2->isVisible(), c.calculatorVisibleAtTheEnd);
    Form2->hide();
    Form1->Show();
  }
  // Hiding the title window by "TPM" does not end the program.
  OpenCalculator();
  EXPECT_EQ(RunUntilEnd([] { QTest::mouseClick(Form2->ui.Button3, Qt::LeftButton); }, 300), -1);
  EXPECT_TRUE(Form1->isVisible());
}

TEST_F(Windows, EntryFieldsTakeAnyTextOfAnyLength) {
  OpenCalculator();
  const QString huge(100000, u'7');
  Form2->ui.Edit5->setText(huge);
  EXPECT_EQ(Form2->ui.Edit5->text().size(), 100000);
  EXPECT_EQ(tpm::TheCalculatorState().InputTexts[InputField::Tup].size(), 100000u);
  QTest::keyClicks(Form2->ui.Edit6, "ab ");
  QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ž"));
  QApplication::sendEvent(Form2->ui.Edit6, &letter);
  EXPECT_EQ(tpm::TheCalculatorState().InputTexts[InputField::Tps], "ab ž");
}

TEST_F(Windows, ResultWiderThanTheWindowBringsTheScrollBar) {
  OpenCalculator();
  EXPECT_FALSE(Form2->horizontalScrollBar()->isVisible());
  tpm::ui::SetCaption(Form2->ResultLabel(Indicator::NetProductionValue), QString(60, u'9'));
  QCoreApplication::processEvents();  // the scroll area lays out its bars on the next turn
  EXPECT_GT(Form2->ResultLabel(Indicator::NetProductionValue)->width(), 300);
  EXPECT_TRUE(Form2->horizontalScrollBar()->isVisible());
}

TEST_F(Windows, LocaleChangeRereadsTheSeparator) {
  const QByteArray previous = qgetenv("LC_ALL");
  qputenv("LC_ALL", "C.UTF-8");
  tpm::DecimalSeparator = U',';
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(Form2, &change);
  EXPECT_EQ(tpm::DecimalSeparator, U'.');
  if (previous.isNull()) qunsetenv("LC_ALL");
  else qputenv("LC_ALL", previous);
}

TEST_F(Windows, ScreenReadersHearTheCaptions) {
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Form2->ui.Edit10);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(QAccessible::Name),
            QString::fromUtf8("Počet neshodných výrobků v důsledku chybného výrobního procesu [kus]"));
  QAccessibleInterface* result = QAccessible::queryAccessibleInterface(Form2->ui.Label40);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->text(QAccessible::Name), QString::fromUtf8("Celková efektivita výrobního zařízení:"));
}

TEST_F(Windows, CaptionsAndIcon) {
  EXPECT_EQ(Form1->windowTitle(), "Form1");
  EXPECT_EQ(Form2->windowTitle(), "Form2");
  EXPECT_EQ(Application::Title(), "ui_tests");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "tpm");  // matched to tpm.desktop
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  const QImage icon(":/MAINICON");
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_LE(icon.colorCount(), 16);
  EXPECT_GT(icon.colorCount(), 0);
}

}  // namespace
