#pragma once

#include <QApplication>
#include <QString>

#include <functional>
#include <thread>

namespace tpm::ui {

class TForm;

// The application object: it puts the floating-point unit and the decimal
// separator in order before any window exists, derives the application title
// from the executable's path, sets the program icon ("MAINICON") and the
// fonts, takes the first form created as the main window, and runs the
// message loop until a form closes.
class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates a form and sets the module-level reference to it; the first form
  // created becomes the main window.
  template <class Form>
  static void CreateForm(Form*& reference) {
    reference = new Form();
    Register(reference, [&reference] {
      delete reference;
      reference = nullptr;
    });
  }

  // Like CreateForm, for a form that stays hidden at start-up: Run makes it
  // once the main window has drawn its first frame, so that the main window
  // appears without waiting for it. Its reference is null until then; every
  // event handler finds it made (RunHandler makes it first).
  template <class Form>
  static void CreateFormAfterFirstFrame(Form*& reference) {
    Defer([&reference] { CreateForm(reference); });
  }

  // Makes at once the forms still waiting for the main window's first frame.
  static void CreateWaitingForms();

  // Destroys the forms, newest first, and clears their references; forms
  // still waiting are not made.
  static void DestroyForms();

  // Shows the main window and handles events until the program is ended.
  static int Run();

  // Ends the message loop once the event in hand has been handled.
  static void Terminate();

  // The caption of every message box and error report.
  static QString Title();

  static TForm* MainForm();

 private:
  static void Register(TForm* form, std::function<void()> destroy);
  static void Defer(std::function<void()> create);

  // Reads the font configuration while Qt connects to the display; joined
  // before the constructor returns, so before the first window is made.
  std::jthread fontConfiguration_;
  QApplication qt_;
};

}  // namespace tpm::ui
