// The window tests run on Qt's offscreen platform inside one application
// object, as the program does.

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdlib>

#include "application.h"

namespace {

// The offscreen platform reports each window operation it cannot carry out
// (raising, size hints); those reports say nothing about the program.
QtMessageHandler standardHandler = nullptr;

void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  standardHandler = qInstallMessageHandler(QuietOffscreenNotes);
  ::testing::InitGoogleTest(&argc, argv);
  tpm::ui::Application application(argc, argv);
  return RUN_ALL_TESTS();
}
