// The window tests run on Qt's offscreen platform inside one application
// object, as the program does.

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdlib>
#include <string_view>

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
  // The offscreen platform's own screen, 800 x 600, is smaller than the
  // calculator window; the tests stand on a 1920 x 1080 screen unless the
  // environment names one.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::string_view(platform) == "offscreen") {
    ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TPM_TEST_SCREENS "/1920x1080.json", 1);
  }
  standardHandler = qInstallMessageHandler(QuietOffscreenNotes);
  ::testing::InitGoogleTest(&argc, argv);
  tpm::ui::Application application(argc, argv);
  return RUN_ALL_TESTS();
}
