#include "application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QLocale>
#include <QTimer>
#include <QWindow>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "application_title.h"
#include "calc/decimal_separator.h"
#include "calc/extended.h"
#include "design_fonts.h"
#include "form.h"
#include "pictures.h"
#include "qt_translation.h"
#include "visible_focus_style.h"

// The resources are compiled into a static library; this links them in.
static void InitResources() { Q_INIT_RESOURCE(resources); }

namespace tpm::ui {

namespace {

QString title;

constexpr int kLongestWaitForFirstFrameMs = 1000;

struct CreatedForm {
  TForm* form;
  std::function<void()> destroy;  // deletes it and clears its module-level reference
};
std::vector<CreatedForm> forms;  // in the order of creation; the first is the main window
std::vector<std::function<void()>> waitingForms;  // for the main window's first frame, in order

// Makes the waiting forms on the first turn of the message loop after the
// watched window has been exposed, and so drawn: Qt paints a window as it
// handles its expose event.
class FirstFrameWatcher : public QObject {
 public:
  explicit FirstFrameWatcher(QWindow* window) : QObject(window), window_(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      QTimer::singleShot(0, this, [this] {
        if (!window_->isExposed()) return;
        Application::CreateWaitingForms();
        deleteLater();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWindow* window_;
};

// DecimalSeparator from the user's regional settings. Where the C library
// cannot load the locale they name (a Czech user on a machine where
// cs_CZ.UTF-8 was never generated), Qt's own locale data for that name gives
// the separator, so that the window still takes "0,5".
void TakeDecimalSeparatorFromSettings() {
  if (const std::optional<char32_t> separator = LocaleDecimalSeparator()) {
    DecimalSeparator = *separator;
    return;
  }
  const QList<uint> point = QLocale(QString::fromLocal8Bit(NumericLocaleName())).decimalPoint().toUcs4();
  DecimalSeparator = point.size() == 1 ? static_cast<char32_t>(point.front()) : U'.';
}

// Reads the decimal separator again whenever Qt announces a locale change.
class LocaleWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LocaleChange) TakeDecimalSeparatorFromSettings();
    return QObject::eventFilter(watched, event);
  }
};

// While Qt opens the display its messages are held back: when it finds none,
// Qt would end the process with several lines and an abort; the program says
// so in one line instead and ends with status 2.
QtMessageHandler handlerBeforeStart = nullptr;
std::vector<std::pair<QtMsgType, QString>> heldBack;

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// What Qt said before it gave up, on one line: "could not connect to display
// :0" tells a missing server from one that refused the program.
std::string HeldBackReasons() {
  std::string reasons;
  for (const auto& [type, message] : heldBack) {
    if (type != QtWarningMsg && type != QtCriticalMsg) continue;
    reasons += reasons.empty() ? ": " : "; ";
    reasons += message.simplified().toStdString();
  }
  return reasons;
}

void HoldBackWhileStarting(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr,
                 "tpm: no display found (DISPLAY=\"%s\", WAYLAND_DISPLAY=\"%s\")%s; start tpm in a graphical session\n",
                 Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"), HeldBackReasons().c_str());
    std::fflush(stderr);
    std::_Exit(2);
  }
  heldBack.emplace_back(type, message);
}

// Passes the messages held back to the handler that was in place before.
void ReleaseHeldBackMessages() {
  qInstallMessageHandler(handlerBeforeStart);
  for (const auto& [type, message] : heldBack) {
    const QMessageLogger logger;
    switch (type) {
      case QtDebugMsg: logger.debug("%s", qUtf8Printable(message)); break;
      case QtInfoMsg: logger.info("%s", qUtf8Printable(message)); break;
      default: logger.warning("%s", qUtf8Printable(message)); break;
    }
  }
  heldBack.clear();
}

// fontconfig's configuration and font caches, which Qt reads when it first
// needs a font (about a quarter of the start-up's work), are read on a
// second thread while Qt connects to the display. fontconfig may be called
// from two threads at once; where no thread can be started, Qt reads them
// itself. The program's few threads share one heap, so what the second
// thread reads lies where Qt would have put it, and no second heap is kept.
std::jthread StartReadingFontConfiguration() {
  mallopt(M_ARENA_MAX, 1);
  try {
    return std::jthread([] { FcInit(); });
  } catch (const std::system_error&) {
    return {};
  }
}

// Runs before the Qt application object is built: the floating-point settings
// hold before any of the program's own computing.
int& PrepareRunTime(int& argc) {
  EstablishFloatingPointSettings();
  QFont::insertSubstitution(kDesignFont, kReplacementFont);
  handlerBeforeStart = qInstallMessageHandler(HoldBackWhileStarting);
  return argc;
}

}  // namespace

Application::Application(int& argc, char** argv)
    : fontConfiguration_(StartReadingFontConfiguration()), qt_(PrepareRunTime(argc), argv) {
  // The decimal separator is read before the first window exists, and after
  // Qt has set the C library's locale from the environment: its files are
  // loaded then, and reading them once more costs next to nothing.
  TakeDecimalSeparatorFromSettings();
  ReleaseHeldBackMessages();
  QApplication::setStyle(new VisibleFocusStyle);
  InstallQtTranslationWhenNeeded();
  InitResources();
  title = ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
  QApplication::setWindowIcon(QIcon(ReadPicture(QStringLiteral(":/MAINICON"))));
  // Lets desktops match the windows to the menu entry tpm.desktop and its
  // icon; the window captions stay "Form1" and "Form2".
  QGuiApplication::setDesktopFileName(QStringLiteral("tpm"));
  // Closing a form ends the program by the closing rule, not by Qt's count of
  // visible windows.
  QApplication::setQuitOnLastWindowClosed(false);
  qt_.installEventFilter(new LocaleWatcher(&qt_));
  if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

Application::~Application() { DestroyForms(); }

void Application::DestroyForms() {
  waitingForms.clear();
  // Newest first, and all before the application object.
  for (auto created = forms.rbegin(); created != forms.rend(); ++created) created->destroy();
  forms.clear();
}

int Application::Run() {
  if (MainForm() == nullptr) CreateWaitingForms();  // no window to wait for
  if (TForm* main = MainForm()) {
    main->Show();
    if (!waitingForms.empty()) {
      // A main window that is never exposed (minimised by the window
      // manager) does not hold the other forms back for long.
      auto* watcher = new FirstFrameWatcher(main->windowHandle());
      QTimer::singleShot(kLongestWaitForFirstFrameMs, watcher, [watcher] {
        CreateWaitingForms();
        watcher->deleteLater();
      });
    }
  }
  return QApplication::exec();
}

void Application::CreateWaitingForms() {
  // Taken first: a form's construction may run a handler, which asks again.
  for (const auto& create : std::exchange(waitingForms, {})) create();
}

void Application::Defer(std::function<void()> create) { waitingForms.push_back(std::move(create)); }

// exit() ends the loop once the event in hand is handled, without asking the
// windows to close again as quit() does.
void Application::Terminate() { QCoreApplication::exit(0); }

QString Application::Title() { return title; }

TForm* Application::MainForm() { return forms.empty() ? nullptr : forms.front().form; }

void Application::Register(TForm* form, std::function<void()> destroy) {
  forms.push_back({form, std::move(destroy)});
}

}  // namespace tpm::ui
