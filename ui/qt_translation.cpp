/*
 * Keeps at most one translator for Qt's texts, tracked in `installed`. Loading can be deferred: an
 * event filter on the application object waits for a context menu event, then installs the
 * translation for the environment's locale.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <initializer_list>

namespace tpm::ui {

namespace {

QTranslator* installed = nullptr;  // owned by the application object

// Sees every event of the application until the first context menu event,
// installs the translation before the menu is made, and goes.
class FirstContextMenu : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      InstallQtTranslation(MessagesLocale());
      QCoreApplication::instance()->removeEventFilter(this);
      // Deferred because the filter is still running; the event then passes on, so the widget
      // builds its menu with the translation in place.
      deleteLater();
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QLocale MessagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset: with LC_ALL="" and LC_MESSAGES="en_GB.UTF-8" the result
    // is English.
    if (value != nullptr && *value != '\0') return QLocale(QString::fromLocal8Bit(value));
  }
  return QLocale::c();
}

bool InstallQtTranslation(const QLocale& language) {
  // The old translator goes before the language is checked, so a false return leaves none
  // installed.
  if (installed != nullptr) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (language.language() != QLocale::Czech) return false;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

void InstallQtTranslationWhenNeeded() {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new FirstContextMenu(application));
}

}  // namespace tpm::ui
