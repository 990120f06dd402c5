// The windows as laid out: places, sizes, fonts, colours, and that the
// replacement font keeps every row readable as designed.

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "design_fonts.h"
#include "pictures.h"
#include "calc/indicator.h"
#include "calc/input_field.h"

namespace {

using tpm::ui::Application;

struct DesignedLabel {
  const char* name;
  int left, top, width;
  int pixelSize;
};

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
  static Control* Find(QWidget* form, const char* name) {
    auto* control = form->findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // A label stands where designed, in its font, within its designed width
  // and no more than 15 % narrower (captions in the replacement font are a
  // little narrower than in the font the layout names, or narrowed to fit).
  // The title window has no text that needs the small replacement font.
  static void ExpectLabel(QWidget* form, const DesignedLabel& designed) {
    SCOPED_TRACE(designed.name);
    auto* label = Find<QLabel>(form, designed.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), QPoint(designed.left, designed.top));
    if (designed.width > 0) {
      EXPECT_LE(label->width(), designed.width);
      EXPECT_GE(label->width(), designed.width * 0.85);
    }
    EXPECT_EQ(label->font().pixelSize(), designed.pixelSize);
    const bool smallReplacement = form != Form1->Client();
    EXPECT_EQ(QFontInfo(label->font()).family(), tpm::ui::ReplacementFamily(designed.pixelSize, smallReplacement));
    EXPECT_TRUE(label->autoFillBackground());  // opaque
    // No mark over a capital is cut off at the label's top edge.
    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->height() - metrics.descent() + metrics.tightBoundingRect(label->text()).top(), 0);
  }
};

TEST_F(Layout, WindowsStandWhereDesigned) {
  // The offscreen platform draws no frame, so the outer size is the client's.
  EXPECT_EQ(Form1->frameGeometry(), QRect(175, 144, 696, 480));
  EXPECT_EQ(Form2->frameGeometry(), QRect(92, 136, 892, 517));
  EXPECT_EQ(Form1->palette().color(QPalette::Window), QColor(0, 128, 128));
  EXPECT_EQ(Form2->palette().color(QPalette::Window), QColor(0, 128, 128));
  Form2->resize(300, 200);  // controls keep their places; scroll bars appear
  QCoreApplication::processEvents();
  EXPECT_EQ(Form2->ui.Edit1->geometry(), QRect(432, 72, 57, 21));
  EXPECT_TRUE(Form2->verticalScrollBar()->isVisible());
  EXPECT_TRUE(Form2->horizontalScrollBar()->isVisible());
}

TEST_F(Layout, TitleWindowControls) {
  const DesignedLabel labels[] = {
      {"Label1", 160, 40, 0, 32}, {"Label2", 248, 432, 0, 11}, {"Label3", 160, 112, 0, 19},
      {"Label4", 256, 312, 0, 15}, {"Label5", 256, 336, 0, 15}, {"Label6", 256, 360, 0, 15},
      {"Label7", 256, 384, 0, 15},
  };
  for (const DesignedLabel& label : labels) ExpectLabel(Form1->Client(), label);
  EXPECT_EQ(Form1->ui.Label1->text(), "Tavrelin");
  EXPECT_EQ(Form1->ui.Label3->text(), QString::fromUtf8("Kapitola TPM  - komplexní produktivní údržba"));
  EXPECT_TRUE(Form1->ui.Label5->text().startsWith(QString::fromUtf8("Operační program ")));
  EXPECT_TRUE(Form1->ui.Label6->text().startsWith(QString::fromUtf8("Název: ")));
  EXPECT_TRUE(Form1->ui.Label7->text().startsWith(QString::fromUtf8("Číslo:\t")));
  EXPECT_EQ(Form1->ui.Label1->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(Form1->ui.Button1->geometry(), QRect(264, 232, 137, 57));
  EXPECT_EQ(Form1->ui.Button2->geometry(), QRect(264, 152, 137, 65));
  EXPECT_EQ(Form1->ui.Button1->text(), "Konec");
  EXPECT_EQ(Form1->ui.Button2->text(), "TPM");
  // Every text stays inside the window.
  for (QLabel* label : Form1->Client()->findChildren<QLabel*>()) {
    EXPECT_LE(label->geometry().right(), 696) << label->objectName().toStdString();
  }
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

TEST_F(Layout, LogoIsDrawnUnscaledFromTheTopLeftCorner) {
  QLabel* image = Form1->ui.Image1;
  EXPECT_EQ(image->geometry(), QRect(56, 312, 177, 81));
  const QImage picture(":/images/logo.png");
  ASSERT_EQ(picture.size(), QSize(181, 75));
  EXPECT_EQ(picture.format(), QImage::Format_Indexed8);  // 256 colours with a palette
  const QImage shown = image->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(177, 81));
  for (const QPoint point : {QPoint(0, 0), QPoint(176, 0), QPoint(90, 40), QPoint(176, 74)}) {
    EXPECT_EQ(shown.pixelColor(point), picture.pixelColor(point)) << point.x() << "," << point.y();
  }
  for (int y = 75; y < 81; ++y) EXPECT_EQ(shown.pixelColor(10, y), QColor(0, 128, 128)) << y;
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

TEST_F(Layout, CalculatorRowsReadAsDesigned) {
  struct Row {
    DesignedLabel caption;
    DesignedLabel symbol;
    const char* edit;
    int editTop;
  };
  const Row rows[] = {
      {{"Label3", 24, 80, 109, 11},  {"Label4", 392, 80, 24, 11},   "Edit1", 72},
      {{"Label42", 24, 112, 155, 11}, {"Label5", 392, 112, 22, 11},  "Edit2", 104},
      {{"Label43", 24, 144, 184, 11}, {"Label6", 392, 144, 30, 11},  "Edit3", 136},
      {{"Label44", 24, 176, 191, 11}, {"Label7", 392, 176, 19, 11},  "Edit4", 168},
      {{"Label45", 24, 208, 185, 11}, {"Label8", 392, 208, 19, 11},  "Edit5", 200},
      {{"Label46", 24, 240, 228, 11}, {"Label9", 392, 240, 18, 11},  "Edit6", 236},
      {{"Label47", 24, 272, 282, 11}, {"Label10", 392, 272, 16, 11}, "Edit7", 264},
      {{"Label48", 24, 328, 283, 11}, {"Label11", 392, 328, 21, 11}, "Edit8", 320},
      {{"Label49", 24, 360, 220, 11}, {"Label12", 392, 352, 14, 11}, "Edit9", 352},
      {{"Label50", 24, 392, 352, 11}, {"Label13", 392, 392, 30, 11}, "Edit10", 384},
      {{"Label51", 24, 424, 284, 11}, {"Label14", 392, 424, 25, 11}, "Edit11", 416},
      {{"Label52", 24, 456, 189, 11}, {"Label15", 392, 456, 14, 11}, "Edit12", 448},
  };
  QWidget* client = Form2->Client();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.edit);
    ExpectLabel(client, row.caption);
    ExpectLabel(client, row.symbol);
    auto* caption = Find<QLabel>(client, row.caption.name);
    auto* symbol = Find<QLabel>(client, row.symbol.name);
    auto* edit = Find<QLineEdit>(client, row.edit);
    EXPECT_EQ(edit->geometry(), QRect(432, row.editTop, 57, 21));
    EXPECT_LT(caption->geometry().right(), symbol->geometry().left());  // no overlap in the row
    EXPECT_LT(symbol->geometry().right(), edit->geometry().left());
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(QFontInfo(edit->font()).family(), "DejaVu Sans Condensed");
    EXPECT_NE(edit->font().styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);  // any script typed shows
  }
}

TEST_F(Layout, CalculatorHeadingsResultsAndButtons) {
  QWidget* client = Form2->Client();
  const DesignedLabel headings[] = {
      {"Label1", 280, 8, 294, 19}, {"Label2", 168, 48, 145, 15},
      {"Label18", 144, 296, 142, 15}, {"Label19", 536, 40, 167, 15}};
  for (const DesignedLabel& heading : headings) {
    ExpectLabel(client, heading);
    auto* label = Find<QLabel>(client, heading.name);
    EXPECT_TRUE(label->font().underline());
    for (QWidget* other : client->findChildren<QWidget*>()) {
      if (other == label || !other->isVisibleTo(Form2)) continue;
      EXPECT_FALSE(label->geometry().intersects(other->geometry()))
          << heading.name << " overlaps " << other->objectName().toStdString();
    }
  }
  EXPECT_TRUE(Form2->ui.Label1->font().bold());
  EXPECT_EQ(Form2->ui.Label1->text(), QString::fromUtf8("Výpočet  ukazatelů produktivity:"));

  const DesignedLabel captions[] = {
      {"Label20", 528, 64, 110, 11},  {"Label21", 528, 88, 105, 11},  {"Label22", 528, 112, 192, 11},
      {"Label23", 528, 136, 191, 11}, {"Label24", 528, 160, 147, 11}, {"Label25", 528, 184, 146, 11},
      {"Label26", 528, 208, 158, 11}, {"Label27", 528, 232, 122, 11}, {"Label28", 528, 256, 130, 11},
      {"Label29", 528, 280, 179, 11}, {"Label30", 528, 304, 228, 11}};
  for (const DesignedLabel& caption : captions) {
    ExpectLabel(client, caption);
    EXPECT_LT(Find<QLabel>(client, caption.name)->geometry().right(), 768);  // clear of the results
  }
  for (int i = 31; i <= 41; ++i) {
    const std::string name = "Label" + std::to_string(i);
    auto* result = Find<QLabel>(client, name.c_str());
    EXPECT_EQ(result->pos(), QPoint(768, 64 + 24 * (i - 31))) << name;
    EXPECT_EQ(result->text(), "") << name;
    EXPECT_EQ(result->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  }
  EXPECT_EQ(Form2->ui.Button3->geometry(), QRect(736, 352, 97, 41));
  EXPECT_EQ(Form2->ui.Button4->geometry(), QRect(624, 352, 97, 41));
  EXPECT_EQ(Form2->ui.Button5->geometry(), QRect(624, 408, 209, 41));
  EXPECT_EQ(Form2->ui.Button3->text(), QString::fromUtf8("Zpět"));
  EXPECT_EQ(Form2->ui.Button4->text(), "Smazat");
  EXPECT_EQ(Form2->ui.Button5->text(), QString::fromUtf8("Spočítat"));
  EXPECT_FALSE(Form2->ui.Button5->isVisibleTo(Form2));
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
