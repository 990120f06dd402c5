#pragma once

#include <QRect>
#include <QScrollArea>

class QLabel;

namespace tpm::ui {

// A top-level window laid out in absolute pixels, as a Qt Designer layout
// gives it: the layout is set up on Client(), and AdoptDesign() then applies
// what the layout says of the window as a whole.
//  - Caption: the layout root's windowTitle.
//  - Place: the dynamic property "outerGeometry" (a rect) is the window's
//    place and size frame included; the client area is that less the frame.
//    Where that rectangle does not lie within the screen's available area
//    (task bars excluded), the window moves by the least amount that brings
//    it inside, and is cut to the area's size where it is larger.
//  - Fonts: every font size in the layout is a point size at 96 pixels per
//    inch and is set as the pixel size it stands for (8 pt -> 11 px).
//  - Labels take the size of their text, with room for the marks over
//    capitals, from the window's first showing on; they are opaque and paint
//    the window's colour behind their text; a label with a picture keeps its
//    designed box.
//  - Scrolling: scroll bars appear while controls reach beyond the client
//    area, also when a label grows.
//  - Buttons: Enter and Space press the focused button; the arrow keys move
//    the focus like Tab and Shift+Tab.
//  - Focus: when the window first shows, the first control in tab order.
//  - Closing by the frame, Alt+F4 or close() hides the window and ends the
//    program.
class TForm : public QScrollArea {
 public:
  explicit TForm(QWidget* parent = nullptr);

  // Makes the window visible, brings it to the top and activates it.
  void Show();

  QWidget* Client() const { return client_; }

 protected:
  void AdoptDesign();

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitLabelsToTexts();
  void FitClientToControls();
  void ApplyFrameMargins();
  QRect PlacedFrame() const;

  QWidget* client_;
  QRect outerGeometry_;
  bool framePlaced_ = false;
  bool shownBefore_ = false;
};

// Sets a label's text and lets the label take the text's size.
void SetCaption(QLabel* label, const QString& text);

// Makes a label a result label: its text can be selected with the mouse and
// copied (Ctrl+C or the context menu) while the label stays out of the Tab
// order.
void MakeResultLabel(QLabel* label);

// Sets a result label's text as SetCaption does; screen readers, which name
// the label by its caption, get the text as the label's description.
void ShowResult(QLabel* label, const QString& text);

}  // namespace tpm::ui
