#include "handler_boundary.h"

#include <exception>

#include "calc/exceptions.h"
#include "message_dialog.h"

namespace tpm::ui {

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& failure) {
    ShowErrorReport(QString::fromStdString(ErrorReportText(failure.Message())));
  } catch (const std::exception& failure) {
    ShowErrorReport(QString::fromStdString(ErrorReportText(failure.what())));
  }
}

}  // namespace tpm::ui
