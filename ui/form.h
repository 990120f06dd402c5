#pragma once

#include <QRect>
#include <QScrollArea>

class QLabel;
class QLineEdit;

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
//    The frame counts as the window manager reports it: each time it reports
//    another frame (late, or in steps), the window is placed again so, with
//    that frame, unless it is maximised, full-screen or minimised. At a
//    fractional scale the client is a pixel smaller each way, so that the
//    rounding of the frame's extents cannot push the frame off the area.
//  - Fonts: every font size in the layout is a point size at 96 pixels per
//    inch and is set as the pixel size it stands for (8 pt -> 11 px), in the
//    replacement fonts of design_fonts.h, from the window's first showing on.
//  - Labels take the size of their text, with room for the marks over
//    capitals, from the window's first showing on; they are opaque and paint
//    the window's colour behind their text; a label with a picture keeps its
//    designed box. With LabelWidths::WithinDesign a caption that the
//    replacement font draws wider than its designed width has its letters
//    set closer until it fits that width.
//  - Scrolling: scroll bars appear while controls reach beyond the client
//    area, also when a label grows. A control that takes the focus, by the
//    mouse, the keyboard or the program, is scrolled wholly into view with
//    the rest of its row (an entry field's caption and symbol, a result's
//    caption); where the row is wider or taller than the view, the control
//    shows wholly and the row as far towards its start as fits.
//  - Buttons: Enter and Space press the focused button; the arrow keys move
//    the focus like Tab and Shift+Tab.
//  - Focus: when the window first shows, the first control in tab order.
//  - Closing by the frame, Alt+F4 or close() hides the window and ends the
//    program.
//  - Screen readers: each control that shows (with the window or alone, as
//    "Spočítat" does) is a new object for them. Orca keeps what it learnt
//    of a control while it was hidden, as neither visible nor showing, and
//    Qt tells it only "showing" when it shows: without a new object, flat
//    review would leave out every label of a window made hidden while Orca
//    was running.
class TForm : public QScrollArea {
 public:
  enum class LabelWidths { FitText, WithinDesign };

  explicit TForm(QWidget* parent = nullptr);

  // Makes the window visible, brings it to the top and activates it.
  void Show();

  QWidget* Client() const { return client_; }

 protected:
  void AdoptDesign(LabelWidths widths = LabelWidths::FitText);

  // Scrolls the least that brings the box (in client coordinates) into view,
  // its top left where it is larger than the view.
  void ScrollIntoView(const QRect& box);

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AdoptFonts();
  void FitLabelsToTexts();
  void FitClientToControls();
  void ApplyFrameMargins();
  void ScrollRowIntoView(QWidget* focused);
  QRect PlacedFrame() const;

  QWidget* client_;
  QRect outerGeometry_;
  QMargins placedWithFrame_;  // the frame the window was last placed with
  bool shownBefore_ = false;
};

// Sets a label's text and lets the label take the text's size.
void SetCaption(QLabel* label, const QString& text);

// Names an entry field for screen readers by its caption and symbol
// ("Provozní čas směny [s], Tpcs"), and makes the two labels its row, which
// comes into view with it. Orca says a field's labelling caption in place of
// its name, so the caption no longer labels the field.
void NameEntryField(QLineEdit* field, QLabel* caption, QLabel* symbol);

// A group for the result rows, which screen readers know by the heading's
// text and can have read out together (AnnounceResults). Its rows keep their
// places in the window, and it reaches just as far as they do.
QWidget* MakeResultGroup(QWidget* client, const QLabel* heading);

// The part of the client that the group's rows take.
QRect ResultRowsArea(const QWidget* group);

// Makes a label a result label of the group (made by MakeResultGroup), and
// moves it and its caption into the group: its text can
// be selected with the mouse and copied (Ctrl+C or the context menu) while
// the label stays out of the Tab order. Screen readers hear the caption with
// the value, from the result label ("Operativní čas směny: 22200"; the
// caption alone while there is no value), on focus, in flat review and
// where-am-I; the caption label beside it is silent for them, so that nothing
// is read twice.
void MakeResultLabel(QLabel* label, QLabel* caption, QWidget* group);

// Sets a result label's text as SetCaption does, and what screen readers hear.
void ShowResult(QLabel* label, const QString& text);

// Has screen readers read out the group: its name, then each result with its
// caption in the order the rows stand ("Efektivita výrobního zařízení:
// Produktivní čas směny: 25200 Operativní čas směny: 22200 ..."). With Qt 6.4
// on Linux this is a notification: the group becomes a new object of that
// role, shown; Orca speaks it and keeps it among its notifications. Nothing
// happens without a screen reader.
void AnnounceResults(QWidget* group);

}  // namespace tpm::ui
