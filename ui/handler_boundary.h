#pragma once

#include <QObject>

#include <functional>

namespace tpm::ui {

// Runs one event handler to its end or to its first exception. An exception
// that escapes the handler is shown by the default error report and goes no
// further: Qt's event dispatch must never see it. The rest of the handler is
// skipped; what it did before the failure stays done. The forms still
// waiting for the main window's first frame are made before the handler
// runs, so a handler never finds one missing.
void RunHandler(const std::function<void()>& handler);

// Binds a control's signal to a handler method that takes the sender, through
// the boundary above: Bind(Button5, &QPushButton::clicked, this, &TForm2::Button5Click).
template <class Control, class Signal, class Form>
void Bind(Control* control, Signal signal, Form* form, void (Form::*handler)(QObject* sender)) {
  QObject::connect(control, signal, form, [control, form, handler] {
    RunHandler([&] { (form->*handler)(control); });
  });
}

}  // namespace tpm::ui
