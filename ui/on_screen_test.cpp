// The windows on whatever screen the test runs on (see ui/CMakeLists.txt for
// the small and scaled screens): each stands at its designed place where it
// fits, else moved by the least amount that brings it inside the screen's
// available area, and no larger than that area, with its controls reachable
// by the scroll bars and scrolled into view as they take the focus, an entry
// field with its caption and symbol, and the results once computed. (The
// frame and what the screen shows under a real window manager:
// window_manager_test.py.)

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "calc/decimal_separator.h"
#include "calc/testing/worked_examples.h"

namespace {

using tpm::ui::Application;

class OnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::CreateForm(Form1);
    Application::CreateForm(Form2);
  }
  void TearDown() override { Application::DestroyForms(); }

  // Where the window is to stand: the designed frame where it fits, else
  // the nearest place inside the area, cut to the area's size.
  static QRect Expected(const QRect& designed, const QRect& area) {
    QRect frame(designed.topLeft(), designed.size().boundedTo(area.size()));
    frame.moveLeft(std::min(std::max(frame.left(), area.left()), area.right() + 1 - frame.width()));
    frame.moveTop(std::min(std::max(frame.top(), area.top()), area.bottom() + 1 - frame.height()));
    return frame;
  }
};

TEST_F(OnScreen, WindowsOpenWhollyOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  SCOPED_TRACE(QString("screen area %1 x %2").arg(area.width()).arg(area.height()).toStdString());
  const std::pair<tpm::ui::TForm*, QRect> windows[] = {{Form1, QRect(175, 144, 696, 480)},
                                                       {Form2, QRect(92, 136, 892, 517)}};
  for (const auto& [form, designed] : windows) {
    SCOPED_TRACE(form->windowTitle().toStdString());
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QCoreApplication::processEvents();
    const QRect frame = form->frameGeometry();
    RecordProperty(form->windowTitle().toStdString(),
                   QString("%1,%2 %3x%4 on %5x%6").arg(frame.x()).arg(frame.y()).arg(frame.width())
                       .arg(frame.height()).arg(area.width()).arg(area.height()).toStdString());
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // At a fractional scale the frame may come out a pixel short each way,
    // where the window leaves room for the rounding of its frame's extents.
    const QRect expected = Expected(designed, area);
    const qreal ratio = form->devicePixelRatio();
    const int rounding = ratio == std::floor(ratio) ? 0 : 1;
    EXPECT_EQ(frame.topLeft(), expected.topLeft());
    EXPECT_GE(frame.width(), expected.width() - rounding);
    EXPECT_LE(frame.width(), expected.width());
    EXPECT_GE(frame.height(), expected.height() - rounding);
    EXPECT_LE(frame.height(), expected.height());
    form->hide();
  }
  // "Spočítat" can be reached: the window scrolls down to it where it is cut.
  Form2->Show();
  Form2->ui.Button5->show();
  QCoreApplication::processEvents();
  Form2->ensureWidgetVisible(Form2->ui.Button5);
  const QRect button(Form2->ui.Button5->mapTo(Form2, QPoint(0, 0)), Form2->ui.Button5->size());
  EXPECT_TRUE(Form2->viewport()->geometry().contains(button));
}

// Every control that takes the focus, by the program or by a click on the
// part of it in view, is scrolled wholly into view.
TEST_F(OnScreen, FocusedControlsScrollWhollyIntoView) {
  Form2->Show();
  Form2->ui.Button5->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
  QCoreApplication::processEvents();
  const QRect view = Form2->viewport()->rect();
  const auto box = [](QWidget* control) {
    return QRect(control->mapTo(Form2->viewport(), QPoint(0, 0)), control->size());
  };
  std::vector<QWidget*> controls;
  for (QWidget* control : Form2->Client()->findChildren<QWidget*>()) {
    if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(Form2)) controls.push_back(control);
  }
  ASSERT_GE(controls.size(), 15u);  // fields and buttons
  for (tpm::Indicator indicator : tpm::AllOf<tpm::Indicator>()) controls.push_back(Form2->ResultLabel(indicator));
  std::vector<QWidget*> there = controls;
  there.insert(there.end(), controls.rbegin(), controls.rend());  // and back
  for (QWidget* control : there) {
    control->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.contains(box(control))) << control->objectName().toStdString();
  }
  // A click on the visible part of a field that is partly in view.
  Form2->ui.Button3->setFocus(Qt::OtherFocusReason);
  for (QLineEdit* field : Form2->Client()->findChildren<QLineEdit*>()) {
    const QRect part = view.intersected(box(field));
    if (part.isEmpty() || part == box(field)) continue;
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, part.center() - box(field).topLeft());
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->hasFocus()) << field->objectName().toStdString();
    EXPECT_TRUE(view.contains(box(field))) << field->objectName().toStdString();
  }
}

// An entry field reached with the keyboard shows its whole row; after
// "Spočítat" every result row is in view.
TEST_F(OnScreen, RowsOfFocusedFieldsAndTheResultsComeIntoView) {
  const char32_t separator = std::exchange(tpm::DecimalSeparator, U',');  // as example A is written
  Form2->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    Form2->EntryField(field)->setText(QString::fromUtf8(tpm::test::kExampleA.entries[static_cast<std::size_t>(field)]));
  }
  QCoreApplication::processEvents();
  const QRect view = Form2->viewport()->rect();
  const auto inView = [view](const char* name) {
    const auto* widget = Form2->Client()->findChild<QWidget*>(name);
    return widget != nullptr && view.contains(QRect(widget->mapTo(Form2->viewport(), QPoint(0, 0)), widget->size()));
  };
  Form2->ui.Button3->setFocus(Qt::OtherFocusReason);
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    const tpm::InputDescription& input = tpm::kInputs[field];
    SCOPED_TRACE(std::string(input.entryField));
    Form2->EntryField(field)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    for (std::string_view widget : {input.entryField, input.captionLabel, input.symbolLabel}) {
      EXPECT_TRUE(inView(std::string(widget).c_str())) << widget;
    }
  }
  Form2->ui.Button3->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  Form2->ui.Button5->click();
  QCoreApplication::processEvents();
  for (tpm::Indicator indicator : tpm::AllOf<tpm::Indicator>()) {
    const tpm::IndicatorDescription& result = tpm::kIndicators[indicator];
    EXPECT_FALSE(Form2->ResultLabel(indicator)->text().isEmpty()) << result.name;
    EXPECT_TRUE(inView(std::string(result.captionLabel).c_str())) << result.name;
    EXPECT_TRUE(inView(std::string(result.resultLabel).c_str())) << result.name;
  }
  tpm::DecimalSeparator = separator;
}

}  // namespace
