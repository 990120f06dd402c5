// The windows on whatever screen the test runs on (see ui/CMakeLists.txt for
// the small and scaled screens): each stands at its designed place where it
// fits, else moved by the least amount that brings it inside the screen's
// available area, and no larger than that area, with its controls reachable
// by the scroll bars.

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"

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
    EXPECT_EQ(frame, Expected(designed, area));
    if (area.contains(designed)) {
      EXPECT_EQ(frame, designed);
    }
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

}  // namespace
