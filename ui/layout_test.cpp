// The windows as laid out: places, sizes, fonts, colours, and that the
// replacement font keeps every row readable as designed.

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "design_fonts.h"
#include "pictures.h"
#include "calc/indicator.h"
#include "calc/input_field.h"

namespace {

using tpm::ui::Application;

// A control of a window as its layout designs it, read by tools/ui-layout
// from the window's .ui file at build time (TPM_DESIGNED_LAYOUTS), the
// reader whose JSON the web page's tests compare the page with too.
struct DesignedControl {
  std::string name;
  QString kind;  // "label", "edit", "button" or "image"
  QRect rect;
  QString text;
  int pixelSize;  // the control's font, or else the window's
  bool bold;
  bool underline;
  std::optional<QColor> colour;  // a label's text, an entry field's text
  bool visible;
};

struct DesignedWindow {
  int width;
  QRect outerGeometry;
  QColor background;
  std::vector<DesignedControl> controls;

  const DesignedControl& Control(std::string_view name) const {
    for (const DesignedControl& control : controls) {
      if (control.name == name) return control;
    }
    throw std::out_of_range("the layout has no control " + std::string(name));
  }
};

QRect RectOf(const QJsonValue& rect) {
  return QRect(rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt());
}

std::optional<QColor> ColourOf(const QJsonValue& colour) {
  if (!colour.isArray()) return std::nullopt;
  return QColor(colour[0].toInt(), colour[1].toInt(), colour[2].toInt());
}

// The layout of "Unit1" or "Unit2".
DesignedWindow Designed(const char* form) {
  QFile file(QStringLiteral(TPM_DESIGNED_LAYOUTS "/%1.json").arg(QLatin1String(form)));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no designed layout " + file.fileName().toStdString());
  const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
  DesignedWindow window{layout["width"].toInt(), RectOf(layout["outerGeometry"]), *ColourOf(layout["background"]), {}};
  for (const QJsonValue control : layout["controls"].toArray()) {
    const QJsonValue font = control["font"].isObject() ? control["font"] : layout["font"];
    window.controls.push_back({control["name"].toString().toStdString(), control["kind"].toString(),
                               RectOf(control["rect"]), control["text"].toString(), font["pixelSize"].toInt(),
                               font["bold"].toBool(), font["underline"].toBool(), ColourOf(control["colour"]), control["visible"].toBool()});
  }
  return window;
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::CreateForm(Form1);
    Application::CreateForm(Form2);
    Form1->Show();
    Form2->Show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { Application::DestroyForms(); }

  template <class Control>
  static Control* Find(QWidget* form, std::string_view name) {
    auto* control = form->findChild<Control*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // A label stands where designed, in its font, and shows its designed
  // text. In the calculator window a text label keeps within its designed
  // width and is no more than 15 % narrower (captions in the replacement
  // font are a little narrower than in the font the layout names, or
  // narrowed to fit); the title window's labels take their texts' widths.
  // The title window has no text that needs the small replacement font.
  static void ExpectLabel(QWidget* form, const DesignedControl& designed) {
    auto* label = Find<QLabel>(form, designed.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->mapTo(form, QPoint(0, 0)), designed.rect.topLeft());
    EXPECT_EQ(label->text(), designed.text);
    const bool calculator = form == Form2->Client();
    if (calculator && !designed.text.isEmpty()) {
      EXPECT_LE(label->width(), designed.rect.width());
      EXPECT_GE(label->width(), designed.rect.width() * 0.85);
    }
    EXPECT_EQ(label->font().pixelSize(), designed.pixelSize);
    EXPECT_EQ(label->font().bold(), designed.bold);
    EXPECT_EQ(label->font().underline(), designed.underline);
    EXPECT_EQ(QFontInfo(label->font()).family(), tpm::ui::ReplacementFamily(designed.pixelSize, calculator));
    if (designed.colour) {
      EXPECT_EQ(label->palette().color(QPalette::WindowText), *designed.colour);
    }
    EXPECT_TRUE(label->autoFillBackground());  // opaque
    // No mark over a capital is cut off at the label's top edge.
    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->height() - metrics.descent() + metrics.tightBoundingRect(label->text()).top(), 0);
  }

  // Every control of a window as its layout designs it: its place, size,
  // text, font and colour, and whether it shows.
  static void ExpectAsDesigned(QWidget* form, const DesignedWindow& designed) {
    for (const DesignedControl& control : designed.controls) {
      SCOPED_TRACE(control.name);
      auto* widget = Find<QWidget>(form, control.name);
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->isVisibleTo(form->window()), control.visible);
      if (control.kind == "label") {
        ExpectLabel(form, control);
        continue;
      }
      EXPECT_EQ(widget->geometry(), control.rect);
      if (auto* button = qobject_cast<QPushButton*>(widget)) {
        EXPECT_EQ(button->text(), control.text);
      }
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (control.colour) {
          EXPECT_EQ(edit->palette().color(QPalette::Text), *control.colour);
        }
        EXPECT_EQ(edit->font().pixelSize(), control.pixelSize);
        EXPECT_EQ(QFontInfo(edit->font()).family(), tpm::ui::ReplacementFamily(control.pixelSize));
        EXPECT_NE(edit->font().styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);  // any script typed shows
      }
    }
  }
};

TEST_F(Layout, WindowsStandWhereDesigned) {
  const DesignedWindow title = Designed("Unit1");
  const DesignedWindow calculator = Designed("Unit2");
  // The offscreen platform draws no frame, so the outer size is the client's.
  EXPECT_EQ(Form1->frameGeometry(), title.outerGeometry);
  EXPECT_EQ(Form2->frameGeometry(), calculator.outerGeometry);
  EXPECT_EQ(Form1->palette().color(QPalette::Window), title.background);
  EXPECT_EQ(Form2->palette().color(QPalette::Window), calculator.background);
  Form2->resize(300, 200);  // controls keep their places; scroll bars appear
  QCoreApplication::processEvents();
  EXPECT_EQ(Form2->ui.Edit1->geometry(), calculator.Control("Edit1").rect);
  EXPECT_TRUE(Form2->verticalScrollBar()->isVisible());
  EXPECT_TRUE(Form2->horizontalScrollBar()->isVisible());
}

TEST_F(Layout, TitleWindowControlsStandAsDesigned) {
  const DesignedWindow title = Designed("Unit1");
  ExpectAsDesigned(Form1->Client(), title);
  // Every text stays inside the window.
  for (QLabel* label : Form1->Client()->findChildren<QLabel*>()) {
    EXPECT_LE(label->geometry().right(), title.width) << label->objectName().toStdString();
  }
}

TEST_F(Layout, CalculatorControlsStandAsDesigned) {
  ExpectAsDesigned(Form2->Client(), Designed("Unit2"));
}

// A glyph drawn in black on white as a label draws it, baseline at row 14.
QImage Glyph(const QFont& font, const QString& text) {
  QImage image(16, 18, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(4, 14, text);
  return image;
}

// How much of a full pixel's ink lies above the stem's top (the x-height),
// column by column, so that two marks can be compared by where they stand.
std::vector<double> MarkInk(const QImage& glyph, int xHeightTop) {
  std::vector<double> ink;
  for (int y = 0; y < xHeightTop; ++y) {
    for (int x = 0; x < glyph.width(); ++x) ink.push_back(1.0 - qGray(glyph.pixel(x, y)) / 255.0);
  }
  return ink;
}

// At the 11-pixel size of the captions "í" stays distinguishable from "i":
// the acute and the dot, compared pixel by pixel, differ by more than a
// whole pixel of ink. (FreeSans, the font of the larger sizes, draws the
// acute on the dot's place at this size, 0.5 pixels apart.)
TEST_F(Layout, AcuteOverIStaysVisibleAtCaptionSize) {
  for (QWidget* control : {static_cast<QWidget*>(Form2->ui.Label25), static_cast<QWidget*>(Form2->ui.Edit1),
                           static_cast<QWidget*>(Form2->ui.Button5)}) {
    SCOPED_TRACE(control->objectName().toStdString());
    const QFont font = control->font();
    ASSERT_EQ(font.pixelSize(), 11);
    const int xHeightTop = 14 + QFontMetrics(font).tightBoundingRect("x").top();
    const std::vector<double> acute = MarkInk(Glyph(font, QString::fromUtf8("í")), xHeightTop);
    const std::vector<double> dot = MarkInk(Glyph(font, "i"), xHeightTop);
    double difference = 0;
    for (std::size_t i = 0; i < acute.size(); ++i) difference += std::abs(acute[i] - dot[i]);
    EXPECT_GT(difference, 1.0);
  }
  EXPECT_TRUE(Form2->ui.Label25->text().contains(QString::fromUtf8("Využití")));
}

// The picture (181 x 75) is wider and lower than its designed place (177 x
// 81): its right edge is cut off, and the window shows below it.
TEST_F(Layout, LogoIsDrawnUnscaledFromTheTopLeftCorner) {
  const DesignedWindow title = Designed("Unit1");
  const QSize place = title.Control("Image1").rect.size();
  const QImage picture(":/images/logo.png");
  ASSERT_EQ(picture.size(), QSize(181, 75));
  EXPECT_EQ(picture.format(), QImage::Format_Indexed8);  // 256 colours with a palette
  const QImage shown = Form1->ui.Image1->grab().toImage();
  ASSERT_EQ(shown.size(), place);
  for (const QPoint point : {QPoint(0, 0), QPoint(place.width() - 1, 0), QPoint(90, 40),
                             QPoint(place.width() - 1, picture.height() - 1)}) {
    EXPECT_EQ(shown.pixelColor(point), picture.pixelColor(point)) << point.x() << "," << point.y();
  }
  for (int y = picture.height(); y < place.height(); ++y) EXPECT_EQ(shown.pixelColor(10, y), title.background) << y;
}

// The program decodes its pictures itself (no image plug-in is looked up at
// start-up); every pixel must be what Qt's reader gives.
TEST_F(Layout, PicturesDecodeToTheSamePixelsAsQtsReader) {
  for (const char* path : {":/MAINICON", ":/images/logo.png"}) {
    const QImage own = tpm::ui::ReadPng(path);
    const QImage qt = QImage(path, "png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(own.isNull()) << path;
    EXPECT_EQ(own, qt) << path;
  }
  EXPECT_TRUE(tpm::ui::ReadPng(":/images/missing.png").isNull());
}

// In each row of the calculator the caption, the symbol and the entry
// field, and the caption and the result, stand clear of each other.
TEST_F(Layout, CalculatorRowsDoNotOverlap) {
  QWidget* client = Form2->Client();
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    const tpm::InputDescription& input = tpm::kInputs[field];
    SCOPED_TRACE(input.symbol);
    const QRect caption = Find<QLabel>(client, input.captionLabel)->geometry();
    const QRect symbol = Find<QLabel>(client, input.symbolLabel)->geometry();
    EXPECT_LT(caption.right(), symbol.left());
    EXPECT_LT(symbol.right(), Find<QLineEdit>(client, input.entryField)->geometry().left());
  }
  for (tpm::Indicator indicator : tpm::AllOf<tpm::Indicator>()) {
    const tpm::IndicatorDescription& result = tpm::kIndicators[indicator];
    SCOPED_TRACE(result.name);
    EXPECT_LT(Find<QLabel>(client, result.captionLabel)->geometry().right(),
              Find<QLabel>(client, result.resultLabel)->geometry().left());
  }
}

// A heading (an underlined label) overlaps no other control.
TEST_F(Layout, CalculatorHeadingsOverlapNothing) {
  QWidget* client = Form2->Client();
  int headings = 0;
  for (const DesignedControl& designed : Designed("Unit2").controls) {
    if (!designed.underline) continue;
    ++headings;
    auto* label = Find<QLabel>(client, designed.name);
    const auto box = [client](const QWidget* widget) { return QRect(widget->mapTo(client, QPoint(0, 0)), widget->size()); };
    for (QWidget* other : client->findChildren<QWidget*>()) {
      if (other == label || !other->isVisibleTo(Form2)) continue;
      EXPECT_FALSE(box(label).intersects(box(other)))
          << designed.name << " overlaps " << other->objectName().toStdString();
    }
  }
  EXPECT_EQ(headings, 4);
}

// The core's descriptions name the window's widgets; its captions are the
// texts those widgets show.
TEST_F(Layout, CoreDescriptionsBindToTheWidgetsTheyName) {
  const auto text = [](std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  };
  for (tpm::InputField field : tpm::AllOf<tpm::InputField>()) {
    const tpm::InputDescription& input = tpm::kInputs[field];
    SCOPED_TRACE(input.symbol);
    EXPECT_EQ(Find<QLabel>(Form2->Client(), std::string(input.captionLabel).c_str())->text(), text(input.caption));
    EXPECT_EQ(Find<QLabel>(Form2->Client(), std::string(input.symbolLabel).c_str())->text(), text(input.symbol));
    EXPECT_EQ(Form2->EntryField(field), Find<QLineEdit>(Form2->Client(), std::string(input.entryField).c_str()));
  }
  EXPECT_EQ(Form2->EntryField(tpm::InputField::Tpcs), Form2->ui.Edit1);
  EXPECT_EQ(Form2->EntryField(tpm::InputField::CV), Form2->ui.Edit12);
  for (tpm::Indicator indicator : tpm::AllOf<tpm::Indicator>()) {
    const tpm::IndicatorDescription& result = tpm::kIndicators[indicator];
    SCOPED_TRACE(result.name);
    EXPECT_EQ(Find<QLabel>(Form2->Client(), std::string(result.captionLabel).c_str())->text(), text(result.caption));
    EXPECT_EQ(Form2->ResultLabel(indicator), Find<QLabel>(Form2->Client(), std::string(result.resultLabel).c_str()));
  }
  EXPECT_EQ(Form2->ResultLabel(tpm::Indicator::ProductiveTime), Form2->ui.Label31);
  EXPECT_EQ(Form2->ResultLabel(tpm::Indicator::MaintenanceEffectiveness), Form2->ui.Label41);
}

}  // namespace
