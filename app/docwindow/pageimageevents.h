// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_PAGEIMAGEEVENTS_H
#define APP_DOCWINDOW_PAGEIMAGEEVENTS_H

// What the document window does with the events of its page image
// control, and the rubber band and word selection it draws on the page:
// the pointer tools (word selection, highlighter, placing notes, colour
// pick, the rectangle tools), clicks and drags on note, voice-note and
// bookmark anchors, text dropped on the page, focus and scrolling.  The
// handlers take the events' own arguments (page image pixels), so tests
// feed presses, drags and drops; what they need of the window is
// PageImagePorts, what they need of the neighbours the ports.  UI thread.

#include <cstdint>
#include <string>

#include "app/docwindow/windowstate.h"

namespace docwindow {

class DocWindowPorts;

// The window as the page image handlers see it.
class PageImagePorts {
 public:
  virtual ~PageImagePorts() = default;
  virtual int16_t DocTag() const = 0;
  virtual bool IsEditable() const = 0;
  virtual bool NoteAnchorsShown() const = 0;
  virtual bool Displaying150DPIColor() const = 0;
  virtual bool TextBox2Visible() const = 0;
  // The page image: zoom factor, picture size (image pixels), scroll
  // positions, ranges and visible client size (zoomed pixels).
  virtual double ZoomFactor() const = 0;
  // Screen pixels per picture pixel (the zoom with the picture's and the
  // screen's resolutions): the unit of the scroll positions and sizes.
  virtual double PictureScale() const = 0;
  virtual int32_t ImageWidth() const = 0;
  virtual int32_t ImageHeight() const = 0;
  virtual int32_t XScroll() const = 0;
  virtual int32_t YScroll() const = 0;
  virtual int32_t MaxXScroll() const = 0;
  virtual int32_t MaxYScroll() const = 0;
  virtual int32_t VisibleWidth() const = 0;
  virtual int32_t VisibleHeight() const = 0;
  virtual void ScrollImageToX(int32_t position) = 0;
  virtual void ScrollImageToY(int32_t position) = 0;
  // The rubber band annotation placed on the page (made when none).
  virtual void DrawRubberBand(const Rect& rect) = 0;
  virtual bool HasRubberBand() const = 0;
  // The window takes the focus; the page image captures the mouse.
  virtual void TakeFocus() = 0;
  virtual void CaptureMouse(bool on) = 0;
  // Pointers: on every document window (TextBoxModule), and the window's
  // own (99 its custom icon, 0 default).
  virtual void SetPointerOnAll(int16_t pointer) = 0;
  virtual void RestorePointers() = 0;
  virtual void SetWindowPointer(int16_t pointer) = 0;
  // The page image becomes the window's active view.
  virtual void ImageControlActivated() = 0;
  // The window becomes the active one, as the window system makes a window
  // active before a press on it goes further.
  virtual void BecomeActiveWindow() = 0;
  virtual void MarkDirty() = 0;
  // The voice-note anchor drag's scroll timer.
  virtual void EnableDragScrollTimer(bool on) = 0;
  // The anchor object of the voice note with this ident moves to a
  // rectangle of the page.
  virtual void MoveSoundAnchor(int32_t ident, const Rect& rect) = 0;
  // The window unloads itself (the reading action closed its document).
  virtual void UnloadSelf() = 0;
  // The right-button pop-up menu, on the right button's release.
  virtual void RightButtonPopup() = 0;
  // The thumbnails follow the page's scroll.
  virtual void CheckThumbnailDisplay() = 0;
};

class PageImageEvents {
 public:
  PageImageEvents(PageImagePorts& host, const DocWindowPorts& neighbours) : host_(host), n_(neighbours) {}

  // ---- events of the control
  void MouseDownImage(int16_t button, int16_t shift, int32_t x, int32_t y);
  void MouseMoveImage(int16_t button, int16_t shift, int32_t x, int32_t y);
  void MouseUpImage(int16_t button, int16_t shift, int32_t x, int32_t y);
  void DoubleClickImage(int32_t x, int32_t y);
  void DraggingStarted();
  // The selected words were dragged out of the page: the selection drag
  // that the press began is over.
  void EndSelectionDrag();
  // Text dropped or dragged over the page.  keyShift: 1 Shift, 2 Ctrl,
  // 4 Alt.  Each answers the effect (0 none, 1 copy, 2 move).
  int32_t OLEDragOver(bool hasText, int16_t shift, int32_t x, int32_t y);
  int32_t OLEDragDrop(bool hasText, const std::string& text, int16_t shift, int32_t x, int32_t y);
  void GotFocus();
  void OriginChanged();

  // ---- the rubber band and the word selection
  void ImageControlRctImageSet(bool autoScroll, int32_t dx, int32_t dy);
  void RubberBandHitTest(int32_t x, int32_t y);
  void HighlightImageSelection(int16_t scrollType);
  void RemoveImageSelection();
  const Rect& RubberBandRect() const { return rubberBandRect_; }

  // ---- state (read by the window's timer and by tests)
  int16_t LastImageMouseButton() const { return lastButton_; }
  // Where the mouse last moved over the page (page image pixels; 0, 0
  // until it has).
  Point MouseOverPoint() const { return mouseOver_; }
  int16_t FootnoteDragState() const { return footnoteDragState_; }
  int32_t DraggedSoundId() const { return draggedSoundId_; }
  Point SoundDragPoint() const { return soundDragPoint_; }
  void ResetSoundDrag() { draggedSoundId_ = -1; }
  // The voice-note anchor drag: the view's scroll, size and the anchor's
  // size taken as it starts; then every tick of the window's timer the
  // anchor follows the mouse and, at the view's edge, the page scrolls by
  // one anchor.
  void InitSoundDrag();
  void SoundScrollTick();

 private:
  bool AnnSelectionImage(int32_t x, int32_t y, bool doubleClick);
  bool DropAllowedAt(int32_t x, int32_t y) const;

  PageImagePorts& host_;
  const DocWindowPorts& n_;
  // The program's window state, which the windows share (the ports').
  WindowState& S() const;
  int16_t lastButton_ = 1;
  int16_t footnoteDragState_ = 0;
  Point footnoteDragStart_;
  int32_t footnoteDragTolerance_ = 0;
  int32_t draggedSoundId_ = -1;
  Point soundDragOffset_;
  Point soundDragPoint_;
  struct SoundDrag {
    int32_t scrollX = 0, scrollY = 0, viewWidth = 0, viewHeight = 0, anchor = 0, scaledAnchor = 1;
  } soundDrag_;
  Point mouseOver_;
  Rect rubberBandRect_;
};

// The colour of a colour number: the sixteen standard colours, the
// program's 16-24, white for anything else (0x00BBGGRR).
uint32_t ColorNumberToRGB(int32_t colourNumber);

// A word of at least three characters whose last is a hyphen or a not
// sign, with a lower-case letter before it (the first half of a word
// hyphenated at the line end).
bool HyphenatedFirstHalf(const std::string& word);

}  // namespace docwindow

#endif  // APP_DOCWINDOW_PAGEIMAGEEVENTS_H
