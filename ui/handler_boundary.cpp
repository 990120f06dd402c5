/*
 * Turns either caught kind of exception into a modal error report, returning once the box closes.
 */
#include "handler_boundary.h"

#include <exception>

#include "application.h"
#include "calc/exceptions.h"
#include "message_dialog.h"

namespace tpm::ui {

void RunHandler(const std::function<void()>& handler) {
  try {
    // Stands inside the try, so a failure while making the forms is reported too and skips the
    // handler.
    Application::CreateWaitingForms();
    handler();
  } catch (const Exception& failure) {
    ShowErrorReport(QString::fromStdString(ErrorReportText(failure.Message())));
  } catch (const std::exception& failure) {
    ShowErrorReport(QString::fromStdString(ErrorReportText(failure.what())));
  }
}

}  // namespace tpm::ui
