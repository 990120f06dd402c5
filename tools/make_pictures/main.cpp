// Draws the program's pictures:
//   RESOURCES/mainicon.png  32 × 32, 16 colours: a yellow gear on teal, the
//                           program icon;
//   RESOURCES/logo.png     181 × 75, 256 colours: the emblem of the title window;
//   ICONS/tpm-48.png, ICONS/tpm-128.png: the icon's design drawn larger, in
//                           full colour, for the desktop's menus;
//   ICONS/tpm-192.png, ICONS/tpm-512.png: the same for the web page's
//                           manifest (home screens, install dialogs).
// Usage: make_pictures RESOURCES ICONS

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

// The 16 colours of the classic VGA palette.
QList<QRgb> SixteenColours() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// A gear outline around `centre`: `teeth` teeth between radii inner and outer.
QPainterPath Gear(QPointF centre, qreal inner, qreal outer, int teeth) {
  QPainterPath path;
  const int steps = teeth * 4;
  for (int i = 0; i <= steps; ++i) {
    const qreal angle = 2 * M_PI * i / steps - M_PI / 2;
    const qreal radius = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
    const QPointF point = centre + radius * QPointF(qCos(angle), qSin(angle));
    if (i == 0) path.moveTo(point);
    else path.lineTo(point);
  }
  path.closeSubpath();
  return path;
}

// A gear with a round hole in its hub, outlined with `outline`.
struct GearShape {
  QPointF centre;
  qreal inner;
  qreal outer;
  int teeth;
  qreal hole;
};

void DrawGear(QPainter& painter, const GearShape& shape, const QPen& outline, const QColor& gear,
              const QColor& hole) {
  painter.setPen(outline);
  painter.setBrush(gear);
  painter.drawPath(Gear(shape.centre, shape.inner, shape.outer, shape.teeth));
  painter.setBrush(hole);
  painter.drawEllipse(shape.centre, shape.hole, shape.hole);
}

// The icon's design on a 32-unit square: a yellow gear with a check mark in
// its hub, on teal.
void DrawIconDesign(QPainter& painter, int side) {
  painter.scale(side / 32.0, side / 32.0);
  painter.fillRect(QRectF(0, 0, 32, 32), QColor(0, 128, 128));
  DrawGear(painter, {{15.5, 15.5}, 10.5, 14.5, 8, 4.5}, QPen(QColor(0, 0, 0), 1), QColor(255, 255, 0),
           QColor(0, 128, 128));
  painter.setPen(QPen(QColor(255, 255, 255), 2));
  painter.drawLine(QPointF(13, 16), QPointF(15, 18));
  painter.drawLine(QPointF(15, 18), QPointF(19, 13));
}

QImage LargeIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawIconDesign(painter, side);
  painter.end();
  return image;
}

QImage MainIcon() {
  QImage image(32, 32, QImage::Format_Indexed8);
  image.setColorTable(SixteenColours());
  QImage canvas(32, 32, QImage::Format_RGB32);
  QPainter painter(&canvas);  // no antialiasing: every pixel one of the 16 colours
  DrawIconDesign(painter, 32);
  painter.end();
  const QList<QRgb> colours = SixteenColours();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      image.setPixel(x, y, static_cast<uint>(colours.indexOf(canvas.pixel(x, y) | 0xFF000000)));
    }
  }
  return image;
}

QImage Logo() {
  QImage canvas(181, 75, QImage::Format_RGB32);
  canvas.fill(QColor(255, 255, 255));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, 181, 75), QColor(0, 96, 128));
  painter.fillRect(QRectF(0, 71, 181, 4), QColor(255, 220, 0));
  DrawGear(painter, {{37, 37.5}, 21, 29, 10, 9}, QPen(QColor(255, 255, 255), 1.5), QColor(255, 220, 0),
           QColor(0, 128, 128));
  painter.setPen(QColor(255, 255, 255));
  QFont title("FreeSans");
  title.setPixelSize(26);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRectF(74, 8, 104, 32), Qt::AlignLeft | Qt::AlignVCenter, "TPM");
  QFont line("FreeSans");
  line.setPixelSize(12);
  painter.setFont(line);
  painter.drawText(QRectF(74, 38, 104, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("výuka údržby"));
  painter.drawText(QRectF(74, 53, 104, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("a spolehlivosti"));
  painter.end();
  return canvas.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_pictures RESOURCES ICONS\n");
    return 2;
  }
  const QString resources = QString::fromLocal8Bit(argv[1]);
  const QString icons = QString::fromLocal8Bit(argv[2]);
  const bool written = MainIcon().save(resources + "/mainicon.png") &&
                       Logo().save(resources + "/logo.png") &&
                       LargeIcon(48).save(icons + "/tpm-48.png") &&
                       LargeIcon(128).save(icons + "/tpm-128.png") &&
                       LargeIcon(192).save(icons + "/tpm-192.png") &&
                       LargeIcon(512).save(icons + "/tpm-512.png");
  return written ? 0 : 1;
}
