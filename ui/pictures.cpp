/*
 * Decodes a PNG from the Qt resources with libpng's simplified API, writing the pixels straight
 * into the QImage's own buffer.
 */
#include "pictures.h"

#include <QResource>
#include <QtEndian>

#include <png.h>

namespace tpm::ui {

QImage ReadPng(const QString& path) {
  const QByteArray bytes = QResource(path).uncompressedData();
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.constData(), static_cast<size_t>(bytes.size()))) return {};
  // QImage::Format_ARGB32 holds each pixel as one 32-bit word, 0xAARRGGBB.
  png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
  // The image is null when its size cannot be allocated; libpng's state from the successful begin
  // is then still held, so it is freed here.
  if (image.isNull() ||
      !png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
    png_image_free(&png);
    return {};
  }
  return image;
}

QPixmap ReadPicture(const QString& path) { return QPixmap::fromImage(ReadPng(path)); }

}  // namespace tpm::ui
