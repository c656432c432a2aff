// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_SELECTION_H
#define APP_PAGEVIEW_SELECTION_H

// The word selection on a page image: where Read starts on the page, which
// word a click chooses, where reading puts the caret back when it stops.
//
// The selection belongs to the document window: a 1-based start word in
// the virtual word layer of the shown page (note words included) and a
// length in words, 0 for a caret standing before the start word (so the
// start runs up to the word count + 1).  SetImageSelectionCommon is the one
// setter: it checks, stores, lets the window draw and scroll, and refreshes
// the commands that follow the selection.
//
// A HalfWordPosition is a place between or on words: for word w, 2w - 1 is
// before it (after word w - 1), 2w on it, 2w + 1 after it; -1 is none.  The
// word of a position p is (p + 1) / 2.
//
// Points are pixels of the shown picture; the recognised page's rectangles
// are at twice that while the window shows its colour picture at 150 dpi,
// and the hit tests scale the point up for it.  Each procedure on one
// window takes that window's part.  UI thread only.
//
//   Selection::SetImageSelection(window, 12, 0);       // caret before word 12
//   int32_t pos = Selection::GetWordXY(window, x, y, fn, snd, bm, approx);
//   if (pos > 0) start = (pos + 1) / 2;                // the word clicked

#include <cstdint>
#include <memory>

#include "app/documents/wordlayer/wordlayerports.h"
#include "app/pageview/pageviewports.h"

namespace Selection {

// Scroll modes the window carries out.
inline constexpr int16_t kScrollNone = 0;
inline constexpr int16_t kScrollIntoView = 1;
inline constexpr int16_t kScrollToStart = 2;
inline constexpr int16_t kScrollToEnd = 3;

// MouseSelection kinds.
inline constexpr int16_t kMousePress = 0;
inline constexpr int16_t kMouseMove = 1;
inline constexpr int16_t kMouseRelease = 2;
inline constexpr int16_t kMouseDoubleClick = 3;

using pageview::PageViewSite;
using pageview::PageWindow;

void SetImageSelectionCommon(PageViewSite& site, PageWindow& window, int16_t scrollMode,
                             int32_t start, int32_t length);
void SetImageSelection(PageViewSite& site, PageWindow& window, int32_t start, int32_t length);
void SetImageSelectionAndScroll(PageViewSite& site, PageWindow& window, int32_t start,
                                int32_t length);
// A caret at the selection's start word.
void CollapseImageSelection(PageViewSite& site, PageWindow& window);
// On the active window.
void SelectAllImageWords(PageViewSite& site);
void SelectAllNoteText(PageViewSite& site);

// The hit test: the HalfWordPosition under the image point, with the
// footnote, voice-note and bookmark anchors there (-1 each when none) and
// whether the word was only the nearest by line.
int32_t GetWordXY(PageViewSite& site, PageWindow& window, int32_t x, int32_t y, int32_t& footnote,
                  int32_t& sound, int32_t& bookmark, bool& approximate);

// The region-first and the closest-line searches of the recognised page
// (the point scaled up for the window's 150-dpi colour picture; null: a
// window no longer open, the point as it is).
OCR::ClosestWord FindClosestOCRWord(PageWindow* window, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                    int32_t x, int32_t y);
OCR::ClosestWord FindClosestOCRLineWord(PageWindow* window,
                                        const std::shared_ptr<zt::ocr::OcrPage>& page, int32_t x,
                                        int32_t y);
// Distance of a point to a rectangle, vertical distance weighing 20 times.
int32_t DistanceToRect(int32_t x, int32_t y, const zt::ocr::OcrRect& rect);

// A press, move, release or double-click on the page image (kinds above);
// shift bit 0 is Shift; force lets the caret follow over anchors.
void MouseSelection(PageViewSite& site, PageWindow& window, int16_t kind, int16_t shift, int32_t x,
                    int32_t y, int16_t force);

// The screen rectangle, twips, of the first selected word.
pageview::Rect getImageSelectionRect(PageViewSite& site, PageWindow& window);
// The same of word n of the window's page.
pageview::Rect getImageWordRect(PageViewSite& site, PageWindow& window, int32_t n);
// Where a document window's contents begin on the screen, twips: below
// the main window's toolbar area (or its caption, menu and frame alone
// when the toolbars lie below), and, for a window in its normal state,
// further by the window's place and its own caption and frame.
struct ScreenOrigin {
  int32_t x = 0, y = 0;
  bool operator==(const ScreenOrigin&) const = default;
};
ScreenOrigin WindowScreenOrigin(const pageview::MainWindowPlace& main, int32_t windowLeft, int32_t windowTop,
                                int16_t windowState);

// A key pressed on the page image (key code, shift bit 0 Shift, bit 1
// Ctrl): the arrows, Home, End and the page keys move or extend the
// selection or scroll; Tab and Shift+Tab step to the next or previous note
// or voice-note anchor, Enter opens the selected footnote or plays the
// selected voice note; Ctrl+Insert copies.  A sticky or text note being
// typed in keeps every key.  True when the key was taken.
bool ImageKeyDown(PageViewSite& site, PageWindow& window, int16_t key, int16_t shift);
// The arrow keys' moves alone, as the game pad's directions make them
// (shift as above): one word right (the page image taking the focus) or
// left, one line up or down.
void LeadRightArrowKey(PageViewSite& site, PageWindow& window, int16_t shift);
void LeadLeftArrowKey(PageViewSite& site, PageWindow& window, int16_t shift);
void LeadUpDownArrowKey(PageViewSite& site, PageWindow& window, bool up, int16_t shift);
// The module's mouse state, one for all windows, kept by the page view's
// host.
using MouseState = pageview::SelectionMouseState;
MouseState& State(PageViewSite& site);

}  // namespace Selection

#endif  // APP_PAGEVIEW_SELECTION_H
