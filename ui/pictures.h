#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace tpm::ui {

// A PNG picture of the program's resources, e.g. ReadPng(":/images/logo.png"),
// decoded by libpng, which Qt links anyway. Qt's own image reader would first
// look through the image plug-ins (and, left to detect the format, load every
// one of them, GIF, ICO and JPEG with its library); a resource name without
// a suffix, as ":/MAINICON", would have it load its MIME database. A resource
// that is missing or not a PNG gives a null image.
QImage ReadPng(const QString& path);

// The same as a pixmap: the reader of the pictures that the layout files
// name (their pixmap function), so that opening a window loads no plug-in.
QPixmap ReadPicture(const QString& path);

}  // namespace tpm::ui
