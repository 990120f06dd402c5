/*
 * Cuts the folder off first, so dots in folder names never count.
 */
#include "application_title.h"

namespace tpm::ui {

QString ApplicationTitleFromPath(const QString& path) {
  // Without a slash, -1 + 1 = 0 keeps everything.
  QString title = path.mid(path.lastIndexOf(u'/') + 1);
  if (const qsizetype dot = title.indexOf(u'.'); dot >= 0) title.truncate(dot);
  if (title.size() > 1) title = title.left(1) + title.mid(1).toLower();
  return title;
}

}  // namespace tpm::ui
