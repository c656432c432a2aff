// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/pageimageevents.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/usersettings.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/windowrules.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/gdi/palette.h"

namespace docwindow {

namespace {

// True while either editor is open for any document, not just this window's; AnnSelectionImage
// instead compares the editors' tags with its own.
bool EditorActive(const DocWindowPorts& n_) { return n_.Ocr().ZoneEditorDocTag() != 0 || n_.Ocr().HFEditorDocTag() != 0; }

// A page point packed as its anchor corner is stored: y * 32768 + x, each
// part kept within what the packing holds.
int32_t PackTopLeft(int32_t x, int32_t y) {
  // With x at most 32767 it cannot spill into y's part, and the largest result, 65535 * 32768 +
  // 32767 = 2147483647, still fits an int32_t. A negative coordinate is stored as 0. The point
  // (100, 2) packs to 65636.
  x = std::clamp(x, 0, 32767);
  y = std::clamp(y, 0, 65535);
  return y * 32768 + x;
}

}  // namespace

uint32_t ColorNumberToRGB(int32_t n) { return zt::gdi::ColourOfNumber(n); }

// Tells whether a word ends in a hyphen or a not sign with a lower-case letter before it, so
// "exam-" counts while "USA-", "12-" and the too short "a-" do not. The text is decoded first
// because the not sign takes more than one byte in UTF-8.
bool HyphenatedFirstHalf(const std::string& word) {
  const std::u32string w = zt::text::Decode(word);
  if (w.size() < 3) return false;
  const char32_t last = w.back();
  if (last != U'-' && last != U'\u00AC') return false;
  const char32_t before = w[w.size() - 2];
  const std::string one = zt::text::Encode(std::u32string(1, before));
  // Both tests are needed: a digit or a sign also equals its own lower case, but only a letter
  // changes when put in upper case.
  return zt::text::LCase(one) == one && zt::text::UCase(one) != one;
}

// ---- press, drag, release -----------------------------------------------------

WindowState& PageImageEvents::S() const { return n_.State(); }

// The press is offered in a fixed order: colour pick, editing of the underlying text, activation
// of the window, rubber band, then word selection. The first that claims it returns, so the steps
// below it may rely on the modes above being off.
void PageImageEvents::MouseDownImage(int16_t button, int16_t shift, int32_t x, int32_t y) {
  zt::Guard("MouseDownImage", [&] {
    const int16_t doc = host_.DocTag();
    footnoteDragState_ = 0;
    if (S().colorPickMode) {
      // The pick asks in a modal dialog, which the pressed page must not
      // keep the mouse from.
      host_.CaptureMouse(false);
      n_.PageView().FinishColorPick(doc, x, y);
      return;
    }
    if (n_.Ocr().EditUnderlyingTextActive()) {
      const int32_t position = n_.PageView().GetWordXY(doc, x, y).position;
      if (position > 0) n_.Ocr().EditOCRClickedInImage(Whole(position / 2.0));
      return;
    }
    // Kept because MouseMoveImage and MouseUpImage ignore the button passed to them and go by this
    // one.
    lastButton_ = button;
    if (button == 2) {
      host_.TakeFocus();
      // Right presses are stored apart so that they cannot overwrite lastLeftPress, the point
      // DoubleClickImage works from.
      S().lastRightPress = {x, y};
    } else {
      S().lastLeftPress = {x, y};
    }
    // A press on a window that is not the active one activates it first,
    // so that the press (and a double-click after it) takes the word under
    // the mouse; a refused activation leaves the press at that.
    if (S().currentDocumentTag != doc) host_.BecomeActiveWindow();
    if (S().currentDocumentTag != doc) return;
    if (n_.Prediction().WordPredictionOn()) n_.Prediction().WPClearDialog(0);
    bool toSelection = false;
    if (button == 1 && S().imageInteractionState == kInteractionIdle) {
      n_.Modes().RestorePendingSelection(doc, true);
      // The result is not used: a press on a note or sound anchor still goes on to the selection
      // below. What matters here is the side effect, a selected note or a draggedSoundId_ that the
      // end of this method picks up.
      AnnSelectionImage(S().lastLeftPress.x, S().lastLeftPress.y, false);
    } else if (button == 1) {
      if (S().imageInteractionState == kInteractionStartRect) {
        // The rectangle starts with no size, both corners at the press, and the edges marked next
        // are the ones the drag pulls away from it.
        S().rubberBandCorners = {x, y, x, y};
        S().rubberBandEdges = {false, false, true, true};
        ImageControlRctImageSet(false, 0, 0);
        S().imageInteractionState = kInteractionDragRect;
        S().rubberBandLastPoint = {x, y};
        return;
      }
      // The hit test stores its answer in rubberBandGrab and, on a hit, reloads the corners from
      // the drawn rectangle, so a drag can begin from them at once.
      RubberBandHitTest(x, y);
      n_.ReadingAloud().StopReadingOnUserAction();
      if (S().rubberBandGrab != kGrabNothing) {
        S().imageInteractionState = kInteractionDragRect;
        S().rubberBandLastPoint = {x, y};
        return;
      }
      // A press away from the rectangle starts a new selection.
      n_.Ocr().ZoneAdjustFinish();
      n_.Ocr().HFAdjustFinish();
      n_.PageView().ImageViewChanged(doc);
      n_.Notes().SetSelectedFootnoteId(-1);
      // Reading was already stopped above, so ReadingMouseDown is left out for this press.
      toSelection = true;
    }
    if (!toSelection && !EditorActive(n_))
      n_.ReadingAloud().ReadingMouseDown(button, n_.PageView().SelectLength(doc));
    if (button == 1 && !EditorActive(n_) && n_.Notes().NotePlacementKind() == 0) {
      // The third-from-last calls of a selection are told apart by the number given to
      // MouseSelection: 0 at the press, 1 on a move, 2 at the release and 3 for a double-click.
      // The capture keeps the moves coming when the mouse leaves the window.
      S().imageDragSelecting = true;
      host_.CaptureMouse(true);
      n_.PageView().MouseSelection(doc, 0, shift, x, y, false);
      if (n_.Notes().SelectedFootnoteId() > 0) {
        // State 1 means a note is pressed but not yet moved; MouseMoveImage raises it to 2 once
        // the mouse passes the tolerance, a quarter of the anchor's zoomed size. An anchor of 32
        // at zoom 1 gives 8, so a click with a slight shake moves nothing.
        footnoteDragState_ = 1;
        footnoteDragStart_ = {x, y};
        footnoteDragTolerance_ =
            Whole(n_.PageView().FootnoteAnchorDimension(doc) * host_.ZoomFactor()) / 4;
      }
    }
    host_.ImageControlActivated();
    if (draggedSoundId_ > 0) {
      host_.SetPointerOnAll(15);
      InitSoundDrag();
    }
  });
}

// Takes the view's measures once at the press; SoundScrollTick compares against them and
// afterwards renews only the scroll positions. Each read has its own guard, so one failure does
// not stop the reads after it.
void PageImageEvents::InitSoundDrag() {
  constexpr const char* kName = "frmChildDoc::InitSoundDrag()";
  // A value that cannot be read keeps the one before.
  SoundDrag& s = soundDrag_;
  zt::Guard(kName, [&] { s.scrollX = host_.XScroll(); });
  zt::Guard(kName, [&] { s.scrollY = host_.YScroll(); });
  zt::Guard(kName, [&] { s.viewWidth = host_.VisibleWidth(); });
  zt::Guard(kName, [&] { s.viewHeight = host_.VisibleHeight(); });
  zt::Guard(kName, [&] { s.anchor = n_.PageView().FootnoteAnchorDimension(host_.DocTag()); });
  // Worked out last because it needs the anchor read just above. At least 1, so that a scroll step
  // at a tiny picture scale never becomes zero.
  zt::Guard(kName, [&] { s.scaledAnchor = std::max(1, Whole(s.anchor * host_.PictureScale())); });
}

// MouseMoveImage only records the point and starts the timer; this tick draws the dragged anchor
// and scrolls near an edge. The recorded point advances with the page, so scrolling goes on while
// the mouse is held still.
void PageImageEvents::SoundScrollTick() {
  zt::Guard("frmChildDoc::tmrSoundScroll_Timer()", [&] {
    // Only while an anchor is dragged and the mouse is over the page.
    const Point m = soundDragPoint_;
    // The timer stops itself here, also after the release has set draggedSoundId_ to -1. The next
    // move during a drag starts it again.
    if (draggedSoundId_ <= 0 || m.x <= 0 || m.y <= 0 || m.x >= host_.ImageWidth() || m.y >= host_.ImageHeight()) {
      host_.EnableDragScrollTimer(false);
      return;
    }
    SoundDrag& s = soundDrag_;
    const int32_t x = m.x + soundDragOffset_.x, y = m.y + soundDragOffset_.y;
    // The window's anchors are kept by the voice note's ident, not by its
    // place in the sound table: the two part once a note is deleted.
    host_.MoveSoundAnchor(draggedSoundId_, {x, y, x + s.anchor, y + s.anchor});
    // The edges in the view's own units (screen pixels of the picture as
    // shown); a step scrolls one anchor edge, on the page as in the view.
    const double scale = host_.PictureScale();
    const int32_t zx = Whole(x * scale), zy = Whole(y * scale);
    // Example: scale 0.5, anchor 40 (20 on screen), view 600 wide at scroll 0, anchor corner at
    // 1160. Then zx is 580 and 580 + 20 reaches 600, so the view scrolls to 20 and the point moves
    // on by 40. At the next tick zx is 600, which again reaches the edge at 620.
    if (zx + s.scaledAnchor >= s.scrollX + s.viewWidth) {
      host_.ScrollImageToX(s.scrollX + s.scaledAnchor);
      soundDragPoint_.x += s.anchor;
      // Read back from the host instead of assumed, so the next tick compares with the position
      // really in force.
      s.scrollX = host_.XScroll();
    } else if (zx - s.scaledAnchor < s.scrollX) {
      host_.ScrollImageToX(s.scrollX - s.scaledAnchor);
      soundDragPoint_.x -= s.anchor;
      s.scrollX = host_.XScroll();
    }
    if (zy + s.scaledAnchor >= s.scrollY + s.viewHeight) {
      host_.ScrollImageToY(s.scrollY + s.scaledAnchor);
      soundDragPoint_.y += s.anchor;
      s.scrollY = host_.YScroll();
    } else if (zy - s.scaledAnchor < s.scrollY) {
      host_.ScrollImageToY(s.scrollY - s.scaledAnchor);
      soundDragPoint_.y -= s.anchor;
      s.scrollY = host_.YScroll();
    }
  });
}

void PageImageEvents::MouseMoveImage(int16_t, int16_t shift, int32_t x, int32_t y) {
  // Recorded outside the guard, so the position is current even when the rest of the move fails or
  // returns early.
  mouseOver_ = {x, y};
  zt::Guard("frmChildDoc::ImageControl_MouseMoveImage()", [&] {
    const int16_t doc = host_.DocTag();
    const int16_t button = lastButton_;
    host_.SetWindowPointer(n_.Highlights().HighlighterActive() ? 99 : 0);
    // Either direction is enough. With a tolerance of 8 and a press at (200, 100), a move to (208,
    // 100) is still a click and one to (209, 100) starts the drag.
    if (footnoteDragState_ == 1 &&
        (std::abs(x - footnoteDragStart_.x) > footnoteDragTolerance_ ||
         std::abs(y - footnoteDragStart_.y) > footnoteDragTolerance_)) {
      footnoteDragState_ = 2;
      host_.SetPointerOnAll(15);
    }
    if (draggedSoundId_ > 0) {
      soundDragPoint_ = {x, y};
      host_.EnableDragScrollTimer(true);
      return;
    }
    if (S().imageInteractionState == kInteractionDragRect) {
      // The inner max keeps the upper bound from falling below 0, which std::clamp does not
      // permit. The last point is stored clamped too, so an edge waits for the mouse to come back:
      // at width 1000, moves to 1200 and then 1100 both count as 998, and the second gives dx = 0.
      x = std::clamp(x, 0, std::max(0, host_.ImageWidth() - 2));
      y = std::clamp(y, 0, std::max(0, host_.ImageHeight() - 2));
      const int32_t dx = x - S().rubberBandLastPoint.x;
      const int32_t dy = y - S().rubberBandLastPoint.y;
      Rect& k = S().rubberBandCorners;
      const Edges& e = S().rubberBandEdges;
      // Only the marked edges follow the mouse; when all four are marked the rectangle moves
      // without changing size.
      if (e.left) k.left += dx;
      if (e.right) k.right += dx;
      if (e.top) k.top += dy;
      if (e.bottom) k.bottom += dy;
      S().rubberBandLastPoint = {x, y};
      ImageControlRctImageSet(true, dx, dy);
      return;
    }
    if (S().imageInteractionState == kInteractionRectDrawn) {
      RubberBandHitTest(x, y);
      return;
    }
    if (EditorActive(n_) || button != 1 || !S().imageDragSelecting) return;
    // A dragged note begins the selection anew at each move instead of extending it, so that its
    // start word is the place MouseUpImage moves the note to.
    if (footnoteDragState_ == 2)
      n_.PageView().MouseSelection(doc, 0, shift, x, y, true);
    else
      n_.PageView().MouseSelection(doc, 1, shift, x, y, false);
  });
}

void PageImageEvents::MouseUpImage(int16_t, int16_t shift, int32_t x, int32_t y) {
  zt::Guard("ImageControl:MouseUpImage", [&] {
    const int16_t doc = host_.DocTag();
    // Finishes a note drag completely, pointers and capture included, and returns so that the
    // release is not also taken as the end of a text selection.
    if (footnoteDragState_ == 2) {
      n_.Notes().MoveNoteAnchor(doc, n_.Notes().SelectedFootnoteId(),
                                  n_.PageView().SelectStartWord(doc));
      footnoteDragState_ = 0;
      S().imageInteractionState = kInteractionIdle;
      S().imageDragSelecting = false;
      host_.RestorePointers();
      host_.CaptureMouse(false);
      return;
    }
    footnoteDragState_ = 0;
    // The mode is cleared at the release, not the press, so that this release too is kept from the
    // selection steps below.
    if (S().colorPickMode) {
      S().colorPickMode = false;
      host_.SetWindowPointer(0);
      return;
    }
    if (n_.Ocr().EditUnderlyingTextActive()) return;
    const int16_t button = lastButton_;
    if (draggedSoundId_ > 0) {
      // Stopped first, so that no later tick moves the anchor while it is being stored.
      host_.EnableDragScrollTimer(false);
      const int32_t n = n_.Notes().FindSoundIndex(doc, draggedSoundId_);
      // Adds back the distance between mouse and corner taken at the press. A large anchor of
      // dimension 40 whose corner lands at (300, 500) is stored as (320, 520), packed as 520 *
      // 32768 + 320 = 17039680.
      const Point corner{x + soundDragOffset_.x, y + soundDragOffset_.y};
      // The stored point is the one the anchor is drawn from: a large
      // anchor is centred on it, a small one hangs from it.  Stored so,
      // the anchor lands where it was dropped.
      const int32_t centre = n_.PageView().AnchorSize() == 0 ? Whole(soundDrag_.anchor / 2.0) : 0;
      zt::Guard("ImageControl:MouseUpImage", [&] {
        // Only a shift value of exactly 1 ties the note to another word; any other drop moves the
        // drawn anchor and leaves its text position alone.
        if (shift == 1) {
          const int32_t p =
              n_.Ocr().Layer().VirIndexToWordNumber(n_.PageView().SelectStartWord(doc));
          // Nothing changes when the word is the one it had, or when another annotation already
          // sits there.
          if (p != n_.Notes().SoundPosition(doc, n) && !n_.Highlights().AnnotationAtPosition(p, doc)) {
            n_.Notes().SetSoundPosition(doc, n, p);
            n_.PageView().SetStatusText("Anchor point of voice note was moved.");
          }
        } else if (n_.Notes().SoundPosition(doc, n) <= 0) {
          n_.PageView().SetStatusText("Voice note has no anchor.");
        } else {
          n_.PageView().SetImageSelection(doc, n_.Notes().SoundPosition(doc, n), 0);
          n_.PageView().SetStatusText("");
        }
      });
      // The anchor's new place is stored whatever happened above.
      n_.Notes().SetSoundTopLeft(doc, n, PackTopLeft(corner.x + centre, corner.y + centre));
      host_.RestorePointers();
      host_.MarkDirty();
      n_.Notes().CountTableChange(doc);
      n_.Notes().CacheHSN(doc, false);
      // Ends the drag for every handler that tests for an ident above 0. There is no return: the
      // same press may have begun a selection drag, which the steps below must still finish to
      // give up the capture.
      draggedSoundId_ = -1;
      soundDragOffset_ = {};
    }
    if (button == 1 && S().imageInteractionState == kInteractionDragRect) {
      S().imageInteractionState = kInteractionRectDrawn;
      n_.Modes().UpdateNoteTools(doc);
      return;
    }
    if (n_.Ocr().ZoneEditorDocTag() != 0) {
      n_.Ocr().ZoneMouseUp(button, shift, x, y);
      return;
    }
    if (n_.Ocr().HFEditorDocTag() != 0) {
      n_.Ocr().HFMouseUp(button, shift, x, y);
      return;
    }
    if (n_.Notes().NotePlacementKind() != 0) {
      n_.Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, x, y);
      return;
    }
    if (button == 1 && S().imageDragSelecting) {
      // The selection is completed before the highlighter is applied to it.
      n_.PageView().MouseSelection(doc, 2, shift, x, y, false);
      S().imageDragSelecting = false;
      host_.CaptureMouse(false);
      if (n_.Highlights().HighlighterActive())
        n_.Highlights().DoHighlight(doc, n_.Highlights().CurrentHighlighterColor(),
                                 n_.Highlights().HighlighterCircle());
    }
    n_.ReadingAloud().ReadingMouseUp(button, n_.PageView().SelectLength(doc));
    // Read anew instead of using doc, because the calls above may have cleared the tag. The window
    // is then unloaded, and nothing of it may be used afterwards.
    if (host_.DocTag() == 0) {
      host_.UnloadSelf();
      return;
    }
    if (button == 2) host_.RightButtonPopup();
  });
}

// Gives a press or double-click to what lies under it, a footnote before a sound, and tells
// whether it was taken. A failure counts as not taken, so the caller goes on with the text.
bool PageImageEvents::AnnSelectionImage(int32_t x, int32_t y, bool doubleClick) {
  return zt::GuardValue("AnnSelectionImage", false, [&] {
    const int16_t doc = host_.DocTag();
    if (n_.Ocr().ZoneEditorDocTag() == doc || n_.Ocr().HFEditorDocTag() == doc ||
        n_.Ocr().NumOcrPage(doc) == 0)
      return false;
    const WindowPageViewPorts::WordHit hit = n_.PageView().GetWordXY(doc, x, y);
    bool taken = false;
    if (hit.footnote >= 0) {
      // The hit gives a place in the table, where 0 is valid, while the calls below want the
      // note's ident. On a double-click the position is halved, and a negative one opens the note
      // at 0.
      const int32_t id = n_.Notes().NoteIdent(doc, hit.footnote);
      if (!doubleClick)
        n_.Notes().SelectFootnote(doc, id, true);
      else
        n_.Notes().OpenFootnote(doc, id, hit.position < 0 ? 0 : Whole(hit.position / 2.0));
      taken = true;
    } else if (hit.sound >= 0) {
      if (!doubleClick) {
        n_.VoiceNotes().SelectSound(doc, hit.sound, true);
        draggedSoundId_ = hit.sound;
        // Starts at the mouse, so the offset is 0 if no corner is filled in. A press at (210, 310)
        // on a corner at (200, 300) gives (-10, -10), which keeps the anchor from jumping to the
        // mouse.
        int32_t left = x, top = y;
        n_.VoiceNotes().SoundAnchorCorner(doc, hit.sound, left, top);
        soundDragOffset_ = {left - x, top - y};
      } else {
        n_.VoiceNotes().PlayOrEditSoundAnnotation(doc, hit.sound);
      }
      taken = true;
    }
    if (taken) {
      if (n_.Notes().NotePlacementKind() != 0) n_.Notes().CancelCreateNote();
      return true;
    }
    // A bookmark opens only on a double-click and still yields false, so DoubleClickImage goes on
    // to select the word.
    if (doubleClick && hit.bookmark >= 0) {
      if (n_.Notes().NotePlacementKind() != 0) n_.Notes().CancelCreateNote();
      n_.VoiceNotes().OpenClickedBookmark(doc, hit.bookmark);
    }
    return false;
  });
}

// Ignores the coordinates passed in and uses the last left press, so the word taken is the one
// that was pressed. An active highlighter marks it instead of having it read.
void PageImageEvents::DoubleClickImage(int32_t, int32_t) {
  zt::Guard("frmChildDoc::ImageControl_DoubleClickImage()", [&] {
    const int16_t doc = host_.DocTag();
    if (n_.Ocr().EditUnderlyingTextActive() || EditorActive(n_)) return;
    n_.Modes().RestorePendingSelection(doc, true);
    const Point press = S().lastLeftPress;
    if (AnnSelectionImage(press.x, press.y, true)) return;
    n_.PageView().MouseSelection(doc, 3, 0, press.x, press.y, false);
    n_.ReadingAloud().StopReadingAndClear();
    if (n_.Highlights().HighlighterActive()) {
      n_.Highlights().DoHighlight(doc, n_.Highlights().CurrentHighlighterColor(),
                               n_.Highlights().HighlighterCircle());
      return;
    }
    if (!app::Settings.ReadDoubleClick || n_.PageView().SelectLength(doc) != 1) return;
    if (n_.Ocr().NumOcrPage(doc) != 0) {
      // A word split by a hyphen is read whole from either half: with "exam-" as word 41 and "ple"
      // as word 42, a double-click on either selects two words from 41. The test for start above 1
      // keeps the look back from reaching word 0.
      const int32_t start = n_.PageView().SelectStartWord(doc);
      if (HyphenatedFirstHalf(n_.PageView().WordText(doc, start)))
        n_.PageView().SetImageSelection(doc, start, 2);
      else if (start > 1 && HyphenatedFirstHalf(n_.PageView().WordText(doc, start - 1)))
        n_.PageView().SetImageSelection(doc, start - 1, 2);
    }
    n_.ReadingAloud().ReadOneWord();
  });
}

// Reading is stopped if it runs; otherwise the selection is collapsed, never both.
void PageImageEvents::DraggingStarted() {
  zt::Guard("frmChildDoc::ImageControl_DraggingStarted()", [&] {
    if (n_.Ocr().EditUnderlyingTextActive()) return;
    S().annotationDragActive = true;
    if (n_.ReadingAloud().IsReading())
      n_.ReadingAloud().StopReading();
    else
      n_.PageView().CollapseImageSelection(host_.DocTag());
  });
}

void PageImageEvents::EndSelectionDrag() {
  S().imageDragSelecting = false;
  S().imageInteractionState = kInteractionIdle;
  host_.CaptureMouse(false);
}

// ---- drops ----------------------------------------------------------------------

bool PageImageEvents::DropAllowedAt(int32_t x, int32_t y) const {
  const int16_t doc = host_.DocTag();
  if (n_.Ocr().EditUnderlyingTextActive() || !host_.IsEditable() || !app::Settings.EnableDragDrop ||
      !host_.NoteAnchorsShown() || n_.Ocr().NumOcrPage(doc) == 0)
    return false;
  // The picture shown at 150 DPI has half the resolution the word lookup counts in, so (300, 400)
  // is looked up at (600, 800). A drop on a recognised word is refused.
  const int32_t scale = host_.Displaying150DPIColor() ? 2 : 1;
  if (n_.Ocr().OcrWordAt(doc, x * scale, y * scale)) return false;
  return x >= 0 && y >= 0 && x < host_.ImageWidth() && y < host_.ImageHeight();
}

// Scrolls before judging the drop, so the user can drag across a place that refuses it to one that
// accepts. The result is an OLE drop effect: 0 for none, 1 for copy, 2 for move.
int32_t PageImageEvents::OLEDragOver(bool hasText, int16_t shift, int32_t x, int32_t y) {
  return zt::GuardValue("ImageControl: OLDDragOver", int32_t{0}, [&] {
    const double zoom = host_.ZoomFactor();
    const bool half = host_.Displaying150DPIColor();
    // The rule counts in zoomed units; the scroll bars count screen pixels.
    const double scale = host_.PictureScale();
    // Zoom 0.5 at scale 0.25 gives 2 units per pixel, so scroll position 100 is passed as 200 and
    // an answer of 240 becomes 120. A scale of 0 falls back to 1 to avoid dividing by it.
    const double units = scale > 0 ? zoom / scale : 1.0;
    // The control's extent as the rule takes it: at the full resolution's
    // units, which it halves itself for the half-resolution picture.
    const double extentUnits = half ? 2 * units : units;
    const auto scrollTo = [&](int32_t p, int32_t position, int32_t extent, int32_t max) {
      const int32_t from = Whole(position * units);
      const int32_t z =
          DragOverScroll(p, zoom, from, Whole(extent * extentUnits), Whole(max * units), half);
      // An unchanged answer returns the original position, since rounding there and back could
      // shift it: 101 at 0.3 units becomes 30 and would return as 100, scrolling the view for no
      // reason.
      return z == from ? position : Whole(z / units);
    };
    const int32_t ny = scrollTo(y, host_.YScroll(), host_.VisibleHeight(), host_.MaxYScroll());
    if (ny != host_.YScroll()) host_.ScrollImageToY(ny);
    const int32_t nx = scrollTo(x, host_.XScroll(), host_.VisibleWidth(), host_.MaxXScroll());
    if (nx != host_.XScroll()) host_.ScrollImageToX(nx);
    if (!hasText || !DropAllowedAt(x, y)) return int32_t{0};
    return (shift & 2) || n_.PageView().InternalTextDrag() ? int32_t{1} : int32_t{2};
  });
}

int32_t PageImageEvents::OLEDragDrop(bool hasText, const std::string& text, int16_t shift,
                                     int32_t x, int32_t y) {
  return zt::GuardValue("ImageControl: OLEDragDrop", int32_t{0}, [&] {
    const int16_t doc = host_.DocTag();
    if (!hasText || !DropAllowedAt(x, y)) return int32_t{0};
    // Every no-break space becomes a space.
    std::string note;
    note.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The pair is U+00A0 in UTF-8. Both bytes must match, so other characters starting with C2
      // pass unharmed, and a lone last byte compares unequal without reading past the end.
      if (text.compare(i, 2, "\xC2\xA0") == 0) {
        note += ' ';
        ++i;
      } else {
        note += text[i];
      }
    }
    // The record must exist first, as its number is what CreateStickyOrText fills in.
    const int32_t n = n_.Notes().AddZNDLNoteRecord(doc);
    if (n < 0) return int32_t{0};  // nothing can hold the note
    n_.Notes().CreateStickyOrText(doc, (shift & 4) ? 3 : 2, n, x, y, note);
    n_.Notes().CacheHSN(doc, false);
    n_.Ocr().InvalidatePageCaches();
    // Must agree with OLEDragOver. A source told 2 may delete its text, so a drag from within the
    // program reports 1.
    return (shift & 2) || n_.PageView().InternalTextDrag() ? int32_t{1} : int32_t{2};
  });
}

void PageImageEvents::GotFocus() {
  zt::Guard("frmChildDoc::ImageControl_GotFocus()", [&] {
    if (n_.Ocr().EditUnderlyingTextActive()) return;
    if (!host_.TextBox2Visible()) host_.ImageControlActivated();
    n_.PageView().UpdateZoomDisplay(host_.DocTag());
  });
}

void PageImageEvents::OriginChanged() {
  zt::Guard("ImageControl_OriginChanged", [&] {
    if (!n_.Ocr().EditUnderlyingTextActive()) host_.CheckThumbnailDisplay();
  });
}

// ---- rubber band and selection ----------------------------------------------------

void PageImageEvents::ImageControlRctImageSet(bool autoScroll, int32_t dx, int32_t dy) {
  const ViewPort view{host_.PictureScale(), host_.XScroll(), host_.YScroll(),
                      host_.VisibleWidth(), host_.VisibleHeight()};
  const BandPlacement p = PlaceRubberBand(S().rubberBandCorners, dx, dy, autoScroll, view);
  zt::Guard("frmChildDoc::ImageControlRctImageSet()", [&] {
    // Asked before drawing, which creates the band, so that the fill tools are set up only when it
    // first appears.
    const bool made = !host_.HasRubberBand();
    host_.DrawRubberBand(p.rect);
    if (made) n_.Modes().SetImageFillUI();
    if (p.scrollY != 0) host_.ScrollImageToY(host_.YScroll() + p.scrollY);
    if (p.scrollX != 0) host_.ScrollImageToX(host_.XScroll() + p.scrollX);
  });
  // Set outside the guard, so hit tests follow the computed place even if drawing or scrolling
  // failed.
  rubberBandRect_ = p.rect;
}

void PageImageEvents::RubberBandHitTest(int32_t x, int32_t y) {
  // The qualifier picks the free function; without it the name would find this method. The grab
  // and edges stored here decide what the next press drags.
  const Grab g = docwindow::RubberBandHitTest(rubberBandRect_, x, y);
  S().rubberBandGrab = g.grab;
  S().rubberBandEdges = g.edges;
  if (g.grab != kGrabNothing) S().rubberBandCorners = rubberBandRect_;
  host_.SetPointerOnAll(S().colorPickMode ? 2 : g.grab);
}

// Marks the current selection, or the caret when its length is 0, after removing the old marks.
// Highlighter colour 15 counts as no highlighter. Three words with colour 6 and the circle on give
// colour 6 and kind 13; a caret keeps kind 4 whatever the highlighter.
void PageImageEvents::HighlightImageSelection(int16_t scrollType) {
  zt::Guard("HighlightImageSelection", [&] {
    const int16_t doc = host_.DocTag();
    S().currentDocumentTag = doc;
    n_.Notes().RemoveSelectAnnotations(doc);
    const int32_t length = n_.PageView().SelectLength(doc);
    int32_t colour = app::Settings.SelectionColorNumber;
    int16_t kind = 4;
    if (length == 0) {
      colour = app::Settings.CaretColorNumber;
    } else if (n_.Highlights().HighlighterActive() && n_.Highlights().CurrentHighlighterColor() != 15) {
      colour = n_.Highlights().CurrentHighlighterColor();
      if (n_.Highlights().HighlighterCircle()) kind = 13;
    }
    n_.ReadingAloud().HighlightImage(doc, n_.PageView().SelectStartWord(doc), length, colour, kind,
                                  scrollType, true);
    // Blinking is switched off for every selection and on again only for a caret, which is made
    // visible before the blinking starts.
    S().caretBlinking = false;
    if (length == 0) {
      S().caretVisible = true;
      S().caretBlinking = true;
      n_.Frame().StartCaretBlink();
    }
    n_.PageView().ForgetArrowKeyColumn();
  });
}

void PageImageEvents::RemoveImageSelection() {
  S().caretBlinking = false;
  S().caretVisible = false;
  n_.Notes().RemoveSelectAnnotations(host_.DocTag());
}

}  // namespace docwindow
