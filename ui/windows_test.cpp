// The two windows through their real widgets and real dialogs.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QKeyEvent>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "calc/decimal_separator.h"
#include "calc/indicator_computation.h"
#include "calc/testing/worked_examples.h"
#include "message_dialog.h"
#include "qt_translation.h"
#include "visible_focus_style.h"

namespace {

using tpm::Indicator;
using tpm::InputField;
using tpm::ui::Application;

using Texts = tpm::test::EntryTexts;
const Texts kExampleA = tpm::test::kExampleA.entries;
const Texts kExampleD = tpm::test::kExampleD.entries;
const tpm::test::ResultTexts kResultsA = tpm::test::kExampleA.results;

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// What a message box showed before the test closed it.
struct BoxSeen {
  bool opened = false;
  QString text;
  QString caption;
  bool hasIcon = false;
  int textWidth = 0;
  QPoint centre;
  QRect frame;
  QRect button;            // the OK button, in screen coordinates
  bool buttonVisible = false;
  bool textScrolls = false;
  Qt::WindowFlags flags;
  QWindow* transientParent = nullptr;
};

// Runs an action that opens a modal message box, reads the box and closes it
// with `key` pressed on its OK button (Enter, Esc or Space).
BoxSeen AnswerBox(const std::function<void()>& action, Qt::Key key = Qt::Key_Return) {
  BoxSeen seen;
  QTimer::singleShot(0, [&seen, key] {
    auto* box = dynamic_cast<tpm::ui::MessageDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    auto* ok = box->findChild<QPushButton*>("OK");
    auto* text = box->findChild<QWidget*>("Message");
    auto* scrolling = qobject_cast<QAbstractScrollArea*>(text);
    seen = {true, box->Text(), box->windowTitle(), box->HasIcon(), text->width(), box->frameGeometry().center(),
            box->frameGeometry(), QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()), ok->isVisible(),
            scrolling != nullptr && scrolling->verticalScrollBar()->maximum() > 0, box->windowFlags(),
            box->windowHandle()->transientParent()};
    QTest::keyClick(ok, key);
  });
  action();
  return seen;
}

// Runs the message loop until the program ends, with `action` as its first
// event; returns the exit status, or -1 when the loop had to be stopped.
// The watchdog dies with the call: a pending one would stop whichever loop
// runs when it fires, in a later test.
int RunUntilEnd(const std::function<void()>& action, int patienceMs = 5000, int (*loop)() = &QApplication::exec) {
  QTimer::singleShot(0, action);
  bool stoppedByTest = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&stoppedByTest] {
    stoppedByTest = true;
    QCoreApplication::exit(-1);
  });
  watchdog.start(patienceMs);
  const int status = loop();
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
  EXPECT_FALSE(shortOne.textScrolls);
}

// A dialog of the window it blocks: the window manager keeps it above that
// window and offers a close button but no minimise or maximise.
TEST_F(Windows, MessageBoxesAreDialogsOfTheirWindow) {
  OpenCalculator();
  Type(kExampleD);
  const BoxSeen refusal = AnswerBox(Compute);
  ASSERT_TRUE(refusal.opened);
  EXPECT_EQ(refusal.transientParent, Form2->windowHandle());
  EXPECT_EQ(refusal.flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(refusal.flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(refusal.flags & Qt::WindowTitleHint);
  EXPECT_FALSE(refusal.flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(refusal.flags & Qt::WindowMaximizeButtonHint);
  QTest::keyClicks(Form2->EntryField(InputField::CV), "x");
  const BoxSeen error = AnswerBox(Compute);
  EXPECT_TRUE(error.hasIcon);
  EXPECT_EQ(error.transientParent, Form2->windowHandle());
  EXPECT_FALSE(error.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// 100,000 characters pasted into a field: the error box stays on the screen
// with its button, and its text scrolls inside it.
TEST_F(Windows, EnormousErrorTextScrollsInsideABoxOnTheScreen) {
  OpenCalculator();
  Type(kExampleA);
  Form2->EntryField(InputField::Qh)->setText(QString(100000, u'7') + "x");
  const BoxSeen box = AnswerBox(Compute);
  ASSERT_TRUE(box.opened);
  EXPECT_EQ(box.text, "'" + QString(100000, u'7') + "x' is not a valid floating point value.");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(box.frame)) << box.frame.width() << "x" << box.frame.height();
  EXPECT_TRUE(box.buttonVisible);
  EXPECT_TRUE(box.frame.contains(box.button));
  EXPECT_TRUE(box.textScrolls);
  // Long words and many of them: the same.
  QString many;
  for (int i = 0; i < 5000; ++i) many += "produktivita ";
  const BoxSeen words = AnswerBox([&] { tpm::ui::ShowMessage(many); });
  EXPECT_TRUE(screen.contains(words.frame));
  EXPECT_TRUE(words.textScrolls);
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

// The focus frame of a button, as the pixels that change when the button
// takes the focus: the colour most of them take, and how many do.
struct FocusFrameSeen {
  QColor colour;
  int pixels = 0;
  double lowestContrastToFace = 21;
};

FocusFrameSeen FocusFrameOf(QPushButton* button, QWidget* elsewhere) {
  button->setFocus(Qt::ActiveWindowFocusReason);  // as when the window comes up
  const QImage focused = button->grab().toImage();
  elsewhere->setFocus(Qt::ActiveWindowFocusReason);
  const QImage unfocused = button->grab().toImage();
  QHash<QRgb, int> counts;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) != unfocused.pixel(x, y)) ++counts[focused.pixel(x, y)];
    }
  }
  FocusFrameSeen seen;
  for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
    if (count.value() > seen.pixels) seen = {QColor(count.key()), count.value()};
  }
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) == seen.colour.rgb() && unfocused.pixel(x, y) != seen.colour.rgb()) {
        seen.lowestContrastToFace =
            std::min(seen.lowestContrastToFace, tpm::ui::ContrastRatio(seen.colour, QColor(unfocused.pixel(x, y))));
      }
    }
  }
  return seen;
}

// Every button shows its focus as a closed frame that stands out at least
// 3:1 against the button and against the teal window, also when the focus
// came with the window and not from the keyboard.
TEST_F(Windows, ButtonFocusIsVisibleOnTeal) {
  const FocusFrameSeen konec = FocusFrameOf(Form1->ui.Button1, Form1->ui.Button2);
  EXPECT_GE(konec.pixels, 2 * (Form1->ui.Button1->width() + Form1->ui.Button1->height()) - 40);
  EXPECT_GE(konec.lowestContrastToFace, 3.0);
  EXPECT_GE(tpm::ui::ContrastRatio(konec.colour, Form1->palette().color(QPalette::Window)), 3.0);
  OpenCalculator();
  Type(kExampleA);
  const std::pair<QPushButton*, QWidget*> buttons[] = {
      {Form2->ui.Button3, Form2->ui.Edit1}, {Form2->ui.Button4, Form2->ui.Edit1}, {Form2->ui.Button5, Form2->ui.Edit1}};
  for (const auto& [button, elsewhere] : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    const FocusFrameSeen frame = FocusFrameOf(button, elsewhere);
    EXPECT_GE(frame.pixels, 2 * (button->width() + button->height()) - 40);  // all round the button
    EXPECT_GE(frame.lowestContrastToFace, 3.0);
    EXPECT_GE(tpm::ui::ContrastRatio(frame.colour, QColor(0, 128, 128)), 3.0);
  }
  EXPECT_DOUBLE_EQ(tpm::ui::ContrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_EQ(tpm::ui::FocusColourFor(QColor(30, 30, 30), QColor(0, 0, 128)), QColor(Qt::white));
}

// A focused entry field is framed all round in one colour that stands out at
// least 3:1 against the teal window and against the border it replaces, with
// a line inside that stands out against the field's white.
TEST_F(Windows, EntryFieldFocusIsVisibleOnTeal) {
  OpenCalculator();
  QLineEdit* field = Form2->ui.Edit4;
  field->setFocus(Qt::MouseFocusReason);
  const QImage focused = field->grab().toImage();
  Form2->ui.Edit5->setFocus(Qt::TabFocusReason);
  const QImage unfocused = field->grab().toImage();
  const int middle = focused.height() / 2;
  const QColor frame = focused.pixelColor(0, middle);
  const QColor border = unfocused.pixelColor(0, middle);
  int ring = 0;
  int framed = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (x >= 2 && y >= 2 && x < focused.width() - 2 && y < focused.height() - 2) continue;
      ++ring;
      if (focused.pixelColor(x, y) == frame) ++framed;
    }
  }
  EXPECT_EQ(framed, ring);  // two pixels wide, all round
  EXPECT_GE(tpm::ui::ContrastRatio(frame, QColor(0, 128, 128)), 3.0);
  EXPECT_GE(tpm::ui::ContrastRatio(frame, border), 3.0) << border.name().toStdString();
  EXPECT_GE(tpm::ui::ContrastRatio(focused.pixelColor(2, middle), field->palette().color(QPalette::Base)), 3.0);
  EXPECT_EQ(unfocused.pixelColor(0, middle), border);  // and back when the focus leaves
}

// As the program starts: the calculator is made once the title window has
// drawn its first frame, or at once for a handler that runs before that.
TEST_F(Windows, TheCalculatorIsMadeAfterTheTitleWindowsFirstFrame) {
  Form1->hide();
  Application::DestroyForms();
  Application::CreateForm(Form1);
  Application::CreateFormAfterFirstFrame(Form2);
  EXPECT_EQ(Form2, nullptr);
  bool titleExposedFirst = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Form2 == nullptr) return;
    titleExposedFirst = Form1->windowHandle()->isExposed();
    EXPECT_FALSE(Form2->isVisible());
    Application::Terminate();
  });
  EXPECT_EQ(RunUntilEnd([&poll] { poll.start(1); }, 5000, &Application::Run), 0);
  EXPECT_TRUE(titleExposedFirst);

  Form1->hide();
  Application::DestroyForms();
  Application::CreateForm(Form1);
  Application::CreateFormAfterFirstFrame(Form2);
  Form1->Show();
  Form1->ui.Button2->click();  // "TPM"
  ASSERT_NE(Form2, nullptr);
  EXPECT_TRUE(Form2->isVisible());
  EXPECT_FALSE(Form1->isVisible());
}

TEST_F(Windows, EnterOnAFreshStartEndsTheProgram) {
  Form1->hide();
  Application::DestroyForms();
  Application::CreateForm(Form1);
  Application::CreateFormAfterFirstFrame(Form2);
  EXPECT_EQ(RunUntilEnd([] { QTest::keyClick(Form1->focusWidget(), Qt::Key_Return); }, 5000, &Application::Run), 0);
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
  // A Czech locale the C library cannot load: Qt's locale data gives ",",
  // and the window computes "0,5" as a Czech user types it.
  qputenv("LC_ALL", "cs_CZ.NO-SUCH-CODESET");
  QCoreApplication::sendEvent(Form2, &change);
  EXPECT_EQ(tpm::DecimalSeparator, U',');
  OpenCalculator();
  Type(kExampleA);
  Compute();
  EXPECT_EQ(Form2->ResultLabel(Indicator::ActualPerformance)->text(), "0,4505");
  qputenv("LC_ALL", "xx_NOWHERE");  // a name neither knows
  QCoreApplication::sendEvent(Form2, &change);
  EXPECT_EQ(tpm::DecimalSeparator, U'.');
  if (previous.isNull()) qunsetenv("LC_ALL");
  else qputenv("LC_ALL", previous);
}

// Screen readers name an entry field by its caption and symbol, and hear a
// result's caption with its value from the result label, the caption label
// being silent (what Orca makes of this is accessibility_test.py's).
TEST_F(Windows, ScreenReadersHearCaptionsSymbolsAndValues) {
  const auto name = [](QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
  };
  EXPECT_EQ(name(Form2->ui.Edit10), "Počet neshodných výrobků v důsledku chybného výrobního procesu [kus], Zchyb");
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(Form2->ui.Edit10)->relations(QAccessible::Label).isEmpty());
  EXPECT_EQ(name(Form2->ui.Label40), "Celková efektivita výrobního zařízení:");  // no value yet
  OpenCalculator();
  Type(kExampleA);
  Compute();
  for (Indicator indicator : tpm::AllOf<Indicator>()) {
    const tpm::IndicatorDescription& result = tpm::kIndicators[indicator];
    SCOPED_TRACE(result.name);
    EXPECT_EQ(name(Form2->ResultLabel(indicator)),
              std::string(result.caption) + " " + std::string(kResultsA[static_cast<std::size_t>(indicator)]));
    QWidget* caption = Form2->Client()->findChild<QWidget*>(Text(result.captionLabel));
    EXPECT_EQ(name(caption), "");
  }
}

// A result is selected with the mouse and copied with Ctrl+C; the labels
// stay out of the Tab order (KeyboardFocusOrderAndButtonKeys).
TEST_F(Windows, ResultsCanBeSelectedAndCopied) {
  OpenCalculator();
  Type(kExampleA);
  Compute();
  QLabel* time = Form2->ResultLabel(Indicator::ProductiveTime);
  EXPECT_FALSE(time->focusPolicy() & Qt::TabFocus);
  // A frame in the window's focus colour around the label while the click's
  // focus lasts, just outside the label.
  const auto framed = [time] {
    const QPoint above = time->mapTo(Form2->Client(), QPoint(time->width() / 2, -2));
    const QColor window = Form2->Client()->palette().color(QPalette::Window);
    return Form2->Client()->grab().toImage().pixelColor(above) == tpm::ui::FocusColourFor(window, window);
  };
  EXPECT_FALSE(framed());
  // A double click: the first click's release gives the focus, the double
  // click selects the word.
  QTest::mouseClick(time, Qt::LeftButton, Qt::NoModifier, time->rect().center());
  QTest::mouseDClick(time, Qt::LeftButton, Qt::NoModifier, time->rect().center());
  EXPECT_EQ(time->selectedText(), "25200");
  EXPECT_TRUE(time->hasFocus());
  EXPECT_TRUE(framed());
  QApplication::clipboard()->clear();
  QTest::keyClick(time, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "25200");

  QLabel* value = Form2->ResultLabel(Indicator::NetProductionValue);
  QTest::mouseClick(value, Qt::LeftButton, Qt::NoModifier, value->rect().center());
  EXPECT_FALSE(framed());
  value->setSelection(0, static_cast<int>(value->text().size()));  // as a drag over the whole text
  QTest::keyClick(value, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), " 122500");  // the label's text, blank and all
}

// Qt's own texts in Czech for a Czech user, English for anyone else.
TEST_F(Windows, QtTextsFollowTheWindowsIntoCzech) {
  const auto menuTexts = [](QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text().section(u'\t', 0, 0);  // less the shortcut
    delete menu;
    return texts;
  };
  ASSERT_TRUE(tpm::ui::InstallQtTranslation(QLocale(QLocale::Czech, QLocale::Czechia)));
  const QStringList edit = menuTexts(Form2->ui.Edit1->createStandardContextMenu());
  EXPECT_TRUE(edit.contains(QString::fromUtf8("&Kopírovat"))) << edit.join("|").toStdString();
  EXPECT_TRUE(edit.contains(QString::fromUtf8("&Vložit"))) << edit.join("|").toStdString();
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Zrušit"));

  EXPECT_FALSE(tpm::ui::InstallQtTranslation(QLocale(QLocale::German, QLocale::Germany)));
  EXPECT_TRUE(menuTexts(Form2->ui.Edit1->createStandardContextMenu()).contains("&Copy"));

  const QByteArray previous = qgetenv("LC_ALL");
  qputenv("LC_ALL", "cs_CZ.UTF-8");
  EXPECT_EQ(tpm::ui::MessagesLocale().language(), QLocale::Czech);
  qputenv("LC_ALL", "");
  qputenv("LC_MESSAGES", "en_GB.UTF-8");
  EXPECT_EQ(tpm::ui::MessagesLocale().language(), QLocale::English);
  qunsetenv("LC_MESSAGES");
  if (previous.isNull()) qunsetenv("LC_ALL");
  else qputenv("LC_ALL", previous);
}

// Qt's translation is loaded when its texts are first needed, by the first
// context menu, not at start-up.
TEST_F(Windows, QtTranslationWaitsForTheFirstContextMenu) {
  const QByteArray previous = qgetenv("LC_ALL");
  qputenv("LC_ALL", "cs_CZ.UTF-8");
  tpm::ui::InstallQtTranslation(QLocale::c());  // none
  tpm::ui::InstallQtTranslationWhenNeeded();
  OpenCalculator();
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copy");
  QLineEdit* field = Form2->ui.Edit1;
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4), field->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(field, &request);
  QMenu* menu = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<QMenu*>(window); found != nullptr && found->isVisible()) menu = found;
  }
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  EXPECT_TRUE(texts.join(u'|').contains(QString::fromUtf8("&Kopírovat"))) << texts.join(u'|').toStdString();
  menu->close();
  tpm::ui::InstallQtTranslation(QLocale::c());
  if (previous.isNull()) qunsetenv("LC_ALL");
  else qputenv("LC_ALL", previous);
}

// A message box that the window manager minimises, or whose calculator it
// minimises, comes back at once with the calculator below it.
TEST_F(Windows, MinimisedMessageBoxComesBack) {
  OpenCalculator();
  Type(kExampleD);
  for (const bool calculatorFirst : {false, true}) {
    SCOPED_TRACE(calculatorFirst ? "calculator minimised" : "box minimised");
    bool back = false;
    QTimer::singleShot(0, [&back, calculatorFirst] {
      QPointer<QWidget> box = QApplication::activeModalWidget();
      if (box.isNull()) return;
      (calculatorFirst ? static_cast<QWidget*>(Form2) : box.data())->showMinimized();
      // Waits in the box's own loop, however the restoring events are ordered.
      back = QTest::qWaitFor([&box] {
        return !box.isNull() && box->isVisible() && !box->isMinimized() && Form2->isVisible() &&
               !Form2->isMinimized();
      });
      if (!box.isNull()) QTest::keyClick(box->findChild<QPushButton*>("OK"), Qt::Key_Return);
    });
    Compute();
    EXPECT_TRUE(back);
  }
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
