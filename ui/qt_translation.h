#pragma once

#include <QLocale>

namespace tpm::ui {

// The language of the user's messages: the locale that LC_ALL, LC_MESSAGES or
// LANG names, the first that is set; "C" when none is.
QLocale MessagesLocale();

// Qt's own texts (the entry fields' context menu with Undo, Cut, Copy, Paste,
// the result labels' Copy, the standard dialog buttons) follow the windows
// into Czech when the language is Czech, from Qt's translations (Debian's
// qt6-translations-l10n); for any other language they stay English. Replaces
// the translation installed before; returns whether Czech is installed.
bool InstallQtTranslation(const QLocale& language);

// Installs the translation for MessagesLocale() when Qt's own texts are first
// needed, as the first context menu is asked for, and not at start-up, where
// no window shows any of them.
void InstallQtTranslationWhenNeeded();

}  // namespace tpm::ui
