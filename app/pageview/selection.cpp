// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/selection.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "app/core/errorlog.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/pageview/imaging.h"
#include "app/pageview/keyselection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"

namespace Selection {
namespace {

using pageview::PageViewSite;
using pageview::PageWindow;
using zt::ocr::OcrRect;

// Turns mouse positions and keys over a page picture into a word selection, which the window keeps
// as a 1-based start word and a length, length 0 being a caret before the start word. GetWordXY
// translates a point into a position, even on a word and odd in a gap, and MouseSelection derives
// start and length from the anchor of the press and the current position. Keys go through
// ImageKeyDown to Move, which works on a copy of the selection. Both routes end in
// SetImageSelectionCommon, which stores the selection, draws it and updates the edit commands. The
// state between calls is one MouseState, shared by the windows of a host.
int32_t Round(double v) { return static_cast<int32_t>(zt::vb::RoundHalfEven(v)); }

// The point in recognised-page pixels.
void ScaleUp(PageWindow& w, int32_t& x, int32_t& y) {
  // The shown picture has half the resolution of the recognised page, so point (100, 50) becomes
  // (200, 100). The point is changed in place, so each caller must scale it just once.
  if (Imaging::ShowsHalfResolution(w)) {
    x *= 2;
    y *= 2;
  }
}

// Both edges count as inside, so y 40 lies in a line from 20 to 40.
bool InsideY(int32_t y, const OcrRect& r) { return r.top <= y && y <= r.bottom; }

}  // namespace

MouseState& State(PageViewSite& site) { return site.Ports().State().selection; }

// Start must be at least 1 and length at least 0; other values are reported. Callers that derive a
// start from stored state raise it to 1 first.
void SetImageSelectionCommon(PageViewSite& site, PageWindow& w, int16_t mode, int32_t start,
                             int32_t length) {
  if (start <= 0) LexicalModule::ErrorReporter(false, "SetImageSelectionCommon: Start <= 0");
  if (length < 0) LexicalModule::ErrorReporter(false, "SetImageSelectionCommon: Length < 0");
  w.EditView([&](pageview::WindowViewState& v) {
    v.gSelectStartWord = start;
    v.gSelectLength = length;
  });
  // This call carries just the scroll mode, so the view must hold the new start and length before
  // it.
  w.HighlightImageSelection(mode);
  site.Ports().State().selectionDocTag = w.Tag();
  // A new selection drops the column that vertical key moves keep. Move writes its own value back
  // after this call.
  State(site).GoalColumn = -1;
  site.Ports().UpdateEditCommands(w.Tag());
}

void SetImageSelection(PageViewSite& site, PageWindow& w, int32_t start, int32_t length) {
  SetImageSelectionCommon(site, w, kScrollNone, start, length);
}
void SetImageSelectionAndScroll(PageViewSite& site, PageWindow& w, int32_t start, int32_t length) {
  SetImageSelectionCommon(site, w, kScrollIntoView, start, length);
}

// The caret stays at the old start word. The start is raised to 1 where needed, to meet the
// precondition of SetImageSelectionCommon.
void CollapseImageSelection(PageViewSite& site, PageWindow& w) {
  int32_t start = w.View().gSelectStartWord;
  if (start < 1) start = 1;
  SetImageSelectionCommon(site, w, kScrollNone, start, 0);
}

void SelectAllImageWords(PageViewSite& site) {
  int16_t tag = 0;
  PageWindow* w = site.ActiveWindow(&tag);
  if (!w || w->IsDisplayingText()) return;
  // Reading is stopped before the page is looked at, so this happens even when the window has no
  // recognised page.
  site.Ports().StopReadingOnUserAction();
  const std::shared_ptr<zt::ocr::OcrPage> page = w->OcrPage();
  if (!page) return;
  site.Ports().State().selectionDocTag = tag;
  const int32_t n = site.Ports().VirGetNumWords(tag, page);
  // A page without words keeps the selection it had.
  if (n > 0) SetImageSelection(site, *w, 1, n);
}

void SelectAllNoteText(PageViewSite& site) {
  PageWindow* w = site.ActiveWindow();
  if (w && w->HasSelectedNote()) w->SelectAllNoteText();
}

// Vertical distance weighs 20 times as much as horizontal, so that a point prefers a line at its
// own height. A point 3 above and 5 left of the rectangle is 3 * 20 + 5 = 65 away, farther than
// one 50 to the side. Inside or on the edge it is 0.
int32_t DistanceToRect(int32_t x, int32_t y, const OcrRect& r) {
  int64_t d = 0;
  if (y < r.top) d = (int64_t{r.top} - y) * 20;
  else if (y > r.bottom) d = (int64_t{y} - r.bottom) * 20;
  if (x < r.left) d += int64_t{r.left} - x;
  else if (x > r.right) d += int64_t{x} - r.right;
  // The sum is kept in 64 bits so that this test sees the true value before it is narrowed.
  if (d > std::numeric_limits<int32_t>::max()) throw std::overflow_error("Overflow");
  return static_cast<int32_t>(d);
}

// The strict search: the point must lie in a region, or just beside one. It leaves the word null
// when no region matches or the point is past the last word of the last line, and GetWordXY then
// turns to FindClosestOCRLineWord.
OCR::ClosestWord FindClosestOCRWord(PageWindow* w, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                    int32_t x, int32_t y) {
  OCR::ClosestWord found;
  if (!page) return found;
  zt::Guard("FindClosestOCRWord", [&] {
    if (w) ScaleUp(*w, x, y);
    std::shared_ptr<zt::ocr::Region> region;
    // The first pass accepts no slack, the second 10 pixels on the left and right. With separate
    // passes a region that holds the point wins over a neighbour listed earlier that is merely
    // near it.
    for (int32_t t : {0, 10}) {
      for (const auto& r : page->Regions()) {
        const OcrRect& rc = r->Rect();
        if (InsideY(y, rc) && rc.left - t <= x && x <= rc.right + t) {
          region = r;
          break;
        }
      }
      if (region) break;
    }
    if (!region) return;
    for (const auto& line : region->Lines()) {
      const OcrRect& lr = line->Rect();
      // With the lines in order from the top, the first one that starts below the point ends the
      // search. The point is then in the gap above it or past the end of the line before, and the
      // caret goes before this line's first word.
      if (y < lr.top) {
        if (line->Words().Count() > 0) {
          found.word = line->Words().Item(1);
          found.before = true;
        }
        return;
      }
      if (y <= lr.bottom) {
        found.inLine = true;
        for (const auto& word : line->Words()) {
          // The space in front of a word belongs to that word. Past the last word nothing matches
          // and the loop goes on to the next line.
          if (x <= word->Rect().right) {
            found.word = word;
            found.before = true;
            return;
          }
        }
      }
    }
  });
  return found;
}

// The tolerant search: it takes the nearest line at any distance. The word stays null just where
// there is no page, no line, or the nearest line holds no words.
OCR::ClosestWord FindClosestOCRLineWord(PageWindow* w,
                                        const std::shared_ptr<zt::ocr::OcrPage>& page, int32_t x,
                                        int32_t y) {
  OCR::ClosestWord found;
  if (!page) return found;
  zt::Guard("FindClosestOCRLineWord", [&] {
    if (w) ScaleUp(*w, x, y);
    const auto& regions = page->Regions();
    const int32_t count = regions.Count();
    // All regions are candidates until the loop below narrows them to one, or to the two around a
    // gap.
    int32_t first = 1, last = count;
    for (int32_t i = 1; i <= count; ++i) {
      const OcrRect& r = regions.Item(i)->Rect();
      if (!(r.left <= x && x <= r.right)) continue;
      if (InsideY(y, r)) {
        first = last = i;
        break;
      }
      if (i < count && r.bottom < y) {
        const OcrRect& next = regions.Item(i + 1)->Rect();
        // The point lies in the gap between this region and the next, so the lines of both compete
        // by distance.
        if (y < next.top) {
          first = i;
          last = i + 1;
          break;
        }
        // The next region starts higher and to the right of the point, as a new column does, so
        // the point is below the foot of this column. With region 1 at x 0 to 300, y 100 to 500,
        // and region 2 from x 350, y 50, the point (200, 600) keeps to region 1.
        if (next.top < r.top && x < next.left) {
          first = last = i;
          break;
        }
      }
    }
    int32_t best = 100000000;
    bool inLine = false;
    int32_t previousTop = -1000000;
    std::shared_ptr<zt::ocr::Line> bestLine;
    for (int32_t i = first; i <= last && i <= count; ++i) {
      const auto& region = regions.Item(i);
      if (region->Rect().bottom < previousTop) inLine = false;
      for (const auto& line : region->Lines()) {
        const OcrRect& lr = line->Rect();
        const int32_t d = DistanceToRect(x, y, lr);
        if (InsideY(y, lr)) {
          // The first line at the point's height resets the best distance, so it wins even over a
          // nearer line above or below: 300 to the side beats 2 pixels above, which counts 40.
          // From then on lines at other heights are passed over.
          if (!inLine) best = 10000000;
          inLine = true;
          if (d < best) {
            best = d;
            bestLine = line;
          }
        } else if (!inLine && d < best) {
          best = d;
          bestLine = line;
        }
      }
      previousTop = region->Rect().top;
    }
    found.inLine = inLine;
    if (!bestLine || bestLine->Words().Count() == 0) return;
    const auto& words = bestLine->Words();
    if (!inLine) {
      // Off the line's height the x position has no say: above the line the caret goes before its
      // first word, below it after its last.
      if (y < bestLine->Rect().top) {
        found.word = words.Item(1);
        found.before = true;
      } else {
        found.word = words.Item(words.Count());
        found.before = false;
      }
      return;
    }
    for (const auto& word : words) {
      if (x <= word->Rect().right) {
        found.word = word;
        found.before = true;
        return;
      }
    }
    // The point is right of the last word, so the caret goes after it, not to the next line as in
    // FindClosestOCRWord.
    found.word = words.Item(words.Count());
    found.before = false;
  });
  return found;
}

// Returns -1 without a position, else twice the word index on a word and an odd number in a gap:
// word 4 gives 8, the gap before it 7, the gap after it 9. A footnote anchor is tried first, then
// the word under the point, an invisible note, and the closest word. The three mark results are -1
// where nothing is hit.
int32_t GetWordXY(PageViewSite& site, PageWindow& window, int32_t x, int32_t y, int32_t& footnote,
                  int32_t& sound, int32_t& bookmark, bool& approximate) {
  PageWindow* w = &window;
  const int16_t tag = w->Tag();
  int32_t result = -1;
  approximate = false;
  footnote = sound = bookmark = -1;
  site.Ports().State().selectionDocTag = tag;
  zt::Guard("GetWordXY", [&] {
    footnote = site.Ports().FootnoteAnchorAtXY(tag, x, y);
    if (footnote >= 0) {
      // The sign of the stored position is dropped, and the anchor counts as a hit on its word.
      // Voice notes and bookmarks are not looked up after this.
      result = 2 * site.Ports().WordNumberToVirIndex(std::abs(w->GetNotePosition(footnote)), tag);
      return;
    }
    sound = site.Ports().SoundAtXY(tag, x, y);
    bookmark = site.Ports().BookmarkAtXY(tag, x, y);
    const std::shared_ptr<zt::ocr::OcrPage> page = w->OcrPage();
    if (!page) return;
    int32_t sx = x, sy = y;
    ScaleUp(*w, sx, sy);
    const std::shared_ptr<zt::ocr::Word> hit = page->GetWordXY(sx, sy);
    // With a voice note or bookmark at the point, the exact hit is passed over. The closest-word
    // search below then gives an odd position, so the caret lands in a gap beside the mark.
    if (sound == -1 && bookmark == -1) {
      if (hit && page->Error() == 0) {
        result = 2 * site.Ports().VirGetIndexOfWord(tag, page, hit);
        footnote = -1;
        return;
      }
      const int32_t n = site.Ports().InvisNoteAnchorAtXY(tag, x, y);
      if (n > 0) {
        // Halving rounds ties to even, so 5 gives 2 and 7 gives 4. The position returned is that
        // of the word after the one found.
        const int32_t g = Round(std::abs(w->GetNotePosition(n)) / 2.0);
        result = 2 * (site.Ports().WordNumberToVirIndex(g, tag) + 1);
        footnote = -1;
        return;
      }
    }
    // The unscaled point is passed, as both searches scale it themselves; sx and sy would be
    // doubled twice.
    OCR::ClosestWord c = FindClosestOCRWord(w, page, x, y);
    if (!c.word) {
      c = FindClosestOCRLineWord(w, page, x, y);
      if (!c.word) return;
      // Tells MouseSelection that the point is merely near the text, so a press there does not
      // begin a drag and a double click selects no word.
      approximate = true;
    }
    const int32_t v = site.Ports().VirGetIndexOfWord(tag, page, c.word);
    result = c.before ? 2 * v - 1 : 2 * v + 1;
  });
  return result;
}

// A press sets the anchor, and moves and the release extend from it, so the press must come first.
// Without recognised text, or while reading aloud, the selection is left alone. A non-zero force
// lets the selection follow the pointer over note, voice-note and bookmark marks, and scrolls to a
// bare caret.
void MouseSelection(PageViewSite& site, PageWindow& window, int16_t kind, int16_t shift, int32_t x,
                    int32_t y, int16_t force) {
  PageWindow* w = &window;
  const int16_t tag = w->Tag();
  zt::Guard("MouseSelection", [&] {
    site.Ports().State().selectionDocTag = tag;
    if (!w->OcrPage() || site.Ports().IsReading()) return;
    int32_t footnote = -1, sound = -1, bookmark = -1;
    bool approximate = false;
    const int32_t pos = GetWordXY(site, *w, x, y, footnote, sound, bookmark, approximate);
    MouseState& s = State(site);
    const pageview::WindowViewState v = w->View();
    switch (kind) {
      case kMousePress:
        s.PressShiftState = shift;
        s.DoubleClickSeen = false;
        s.DragStartX = -1;
        s.CurrentPosition = -1;
        // A press away from any word clears the anchor and leaves the selection; the next move
        // that finds a position becomes the anchor.
        if (pos == -1) {
          s.AnchorPosition = -1;
          return;
        }
        // With Shift the old anchor stays, so the press extends the selection to the point.
        if ((shift & 1) == 0) {
          s.AnchorPosition = pos;
          const int32_t word = (pos + 1) / 2;
          // A press inside the selection may begin a drag of its words, so the selection is kept
          // for now. Positions 7 and 8 both count as word 4 here. If the button is released at the
          // same position without a drag, the release collapses the selection to a caret.
          if (v.gSelectLength > 0 && !approximate && v.gSelectStartWord <= word &&
              word < v.gSelectStartWord + v.gSelectLength) {
            s.DragStartX = x;
            s.DragStartY = y;
            return;
          }
        }
        break;
      case kMouseMove:
        if (s.DragStartX != -1) {
          // While a drag is pending, a copy-protected document neither drags its words out nor
          // changes the selection.
          if (w->CopyProtected()) return;
          // Movement of up to 20 in both directions counts as an unsteady hand; 21 in either
          // begins the drag.
          if (std::abs(x - s.DragStartX) <= 20 && std::abs(y - s.DragStartY) <= 20) return;
          s.DragStartX = -1;
          s.DraggingSelection = true;
          try {
            w->DragOutText(w->ImageSelString());
          } catch (...) {
            s.DraggingSelection = false;
            throw;
          }
          s.DraggingSelection = false;
          site.Ports().State().rubberBandMode = 0;
          w->EndSelectionDrag();
          site.Ports().UpdateNoteTools(tag);
          return;
        }
        break;
      case kMouseRelease:
        // After a Shift press or a double click the selection is already final; going on would
        // replace it with one derived from the positions.
        if ((s.PressShiftState & 1) != 0 || s.DoubleClickSeen) return;
        site.Ports().UpdateNoteTools(tag);
        break;
      case kMouseDoubleClick:
        // Makes the release that follows leave the word selected. The next press clears the mark.
        s.DoubleClickSeen = true;
        // The press before has put the caret at the word, so the stored start is used and the
        // length grows from 0 to 1.
        if (v.gSelectLength == 0 && !approximate)
          SetImageSelection(site, *w, v.gSelectStartWord, 1);
        return;
      default:
        break;
    }
    if (force == 0 && (footnote != -1 || sound != -1 || bookmark != -1)) return;
    // Off the text the last position stays, so the selection holds while the pointer crosses empty
    // space.
    if (pos != -1) s.CurrentPosition = pos;
    if (s.AnchorPosition == -1) s.AnchorPosition = s.CurrentPosition;
    s.SelectionExtendsForward = true;
    const int32_t a = s.AnchorPosition, c = s.CurrentPosition;
    int32_t start = 0, length = 0;
    int16_t mode = kScrollNone;
    if (a == c) {
      // Without any position the caret goes to word 1. Otherwise 7 and 8 both give a caret at word
      // 4, and 9 one at word 5.
      start = c == -1 ? 1 : (c + 1) / 2;
      length = 0;
      mode = force != 0 ? kScrollToStart : kScrollNone;
    } else if (a < c) {
      // Going forward, a word under the pointer is included. Anchor 5, before word 3, and current
      // 8, on word 4, give start 3 and length 4 + 1 - 3 = 2; current 7, in the gap before word 4,
      // gives length 1.
      start = (a + 1) / 2;
      length = c / 2 + 1 - start;
      mode = kScrollToEnd;
    } else {
      // Going backward, the selection ends before an anchor that is on a word. Current 5 with
      // anchor 9, after word 4, gives start 3 and length 5 - 3 = 2; with anchor 8, on word 4, the
      // length is 1.
      start = (c + 1) / 2;
      length = (a + 1) / 2 - start;
      mode = kScrollToStart;
      s.SelectionExtendsForward = false;
    }
    // Moves within the same word change nothing, so they cost no redraw and no scroll.
    if (start != v.gSelectStartWord || length != v.gSelectLength) {
      SetImageSelectionCommon(site, *w, mode, start, length);
    }
  });
}

ScreenOrigin WindowScreenOrigin(const pageview::MainWindowPlace& main, int32_t windowLeft, int32_t windowTop,
                                int16_t windowState) {
  ScreenOrigin o;
  o.x = std::abs(windowLeft) + main.left;
  o.y = main.top + (main.toolbarsAtTop ? main.toolbarArea : main.nonClientTop);
  // A normal window adds its own place, caption and border; in other states these are left out.
  // With the main top at 100, a toolbar area of 900, a window top of 300 and a caption of 400, y
  // becomes 1700.
  if (windowState == pageview::kWindowNormal) {
    o.y += windowTop + main.captionAndFrame;
    o.x += main.borderAndFrame;
  }
  return o;
}

pageview::Rect getImageSelectionRect(PageViewSite& site, PageWindow& window) {
  return getImageWordRect(site, window, window.View().gSelectStartWord);
}

// The result is in screen twips. The word's edges are halved if the picture is, zoomed, moved by
// the scroll position, turned into twips and then shifted by the window's origin. The scroll
// position is in zoomed units, so it must be subtracted after the zoom.
pageview::Rect getImageWordRect(PageViewSite& site, PageWindow& window, int32_t n) {
  PageWindow* w = &window;
  pageview::Rect r;
  zt::Guard("getImageSelectionRect", [&] {
    const auto page = w->OcrPage();
    const pageview::Rect word = site.Ports().VirGetWordRect(w->Tag(), page, n);
    const bool half = Imaging::ShowsHalfResolution(*w);
    const double f = site.Zoom().factor;
    auto zoomed = [&](int32_t e) {
      // Halving is rounded before the zoom: edge 201 becomes 100, and at factor 1.5 it is 150.
      const double shown = half ? zt::vb::RoundHalfEven(e / 2.0) : e;
      return Round(shown * f);
    };
    Imaging::ImageControl& c = w->Image();
    const int32_t sx = Imaging::GetImageControlXScroll(site, c);
    const int32_t sy = Imaging::GetImageControlYScroll(site, c);
    const int16_t dpi = Imaging::GetPictureOriginalDPI(c);
    // The divisions below are in floating point and would give infinity instead of an error, so
    // zero is refused here.
    if (dpi == 0) throw zt::Error(11, "Division by zero");
    const pageview::ScreenMetrics m = site.Ports().Metrics();
    // With 15 twips per pixel, a distance of 100 in a 150-dpi picture becomes 15 * 100 * 75 / 150
    // = 750.
    auto twipsX = [&](int32_t e) { return Round(m.twipsPerPixelX * e * 75.0 / dpi); };
    auto twipsY = [&](int32_t e) { return Round(m.twipsPerPixelY * e * 75.0 / dpi); };
    const ScreenOrigin o =
        WindowScreenOrigin(site.Frame().MainPlace(), w->Left(), w->Top(), w->WindowState());
    const int32_t ox = o.x, oy = o.y;
    r.left = twipsX(zoomed(word.left) - sx) + ox;
    r.right = twipsX(zoomed(word.right) - sx) + ox;
    r.top = twipsY(zoomed(word.top) - sy) + oy;
    r.bottom = twipsY(zoomed(word.bottom) - sy) + oy;
  });
  return r;
}

}  // namespace Selection

namespace Selection {
namespace {

constexpr int16_t kKeyTab = 9, kKeyEnter = 13, kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37,
                  kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyInsert = 45;

// One move of the window's selection, written back and drawn.
void Move(PageViewSite& site, PageWindow& window, const char* name, int16_t key, int16_t shift) {
  PageWindow* w = &window;
  const int16_t tag = w->Tag();
  zt::Guard(name, [&] {
    if (w->IsDisplayingText()) return;
    site.Ports().StopReadingOnUserAction();
    const std::shared_ptr<zt::ocr::OcrPage> page = w->OcrPage();
    // Without a recognised page the moves work with a word count of 0.
    const int32_t n = page ? site.Ports().VirGetNumWords(tag, page) : 0;
    const pageview::WindowViewState v = w->View();
    KeySelection s{.start = std::max(v.gSelectStartWord, int32_t{1}),
                   .length = std::max(v.gSelectLength, int32_t{0}),
                   .extendsForward = State(site).SelectionExtendsForward,
                   .goalColumn = State(site).GoalColumn};
    // The moves ask for the boxes of the words they look at by index, so the whole page need not
    // be measured. The lambda holds references to locals and must not outlive this call.
    const KeyWords words = [&](int32_t i) {
      const pageview::PageViewPorts::WordPlace p = site.Ports().VirGetWordPlace(tag, page, i);
      return KeyWordBox{p.left, p.right, p.lineTop, p.lineBottom, p.regionLeft};
    };
    // Bit 1 is Shift and bit 2 is Ctrl, tested separately, so both may be held at once.
    const bool withShift = (shift & 1) != 0, ctrl = (shift & 2) != 0;
    switch (key) {
      case kKeyRight: KeyRight(s, n, withShift); break;
      case kKeyLeft: KeyLeft(s, n, withShift); break;
      case kKeyUp: KeyUpDown(s, n, words, true, false, withShift); break;
      case kKeyDown: KeyUpDown(s, n, words, false, false, withShift); break;
      case kKeyEnd: KeyEnd(s, n, words, ctrl, withShift); break;
      case kKeyHome: KeyHome(s, n, words, ctrl, withShift); break;
      // Another key leaves the stored selection as it is, without a redraw.
      default: return;
    }
    State(site).SelectionExtendsForward = s.extendsForward;
    SetImageSelectionCommon(site, *w, s.scrollMode, s.start, s.length);
    State(site).GoalColumn = s.goalColumn;  // the redraw forgot it
  });
}

// Tab and Shift+Tab: the caret to the next (previous) note or voice-note
// anchor of the page, which becomes the selected one; a voice note wins a
// tie.  A sticky or text note takes the keyboard, so that typing goes
// into it.  False when the page has no anchor that way.
bool StepToAnchor(PageViewSite& site, PageWindow& window, bool back) {
  pageview::PageViewPorts& p = site.Ports();
  const int16_t tag = window.Tag();
  const int32_t from = window.View().gSelectStartWord;
  int16_t note = -1, sound = -1;
  const int32_t notePos = p.NoteAnchorFrom(tag, from, back, note);
  // The next voice note is looked for at or after the word: past the one
  // selected now.
  const int32_t soundFrom = !back && p.SelectedSound() > 0 ? from + 1 : from;
  const int32_t soundPos = p.SoundAnchorFrom(tag, soundFrom, back, sound);
  bool toSound = soundPos >= 0;
  // Where both kinds exist, the nearer one wins: forward, a note at 12 beats a voice note at 15;
  // backward, a voice note at 7 beats a note at 4.
  if (notePos >= 0 && soundPos >= 0) toSound = back ? soundPos >= notePos : soundPos <= notePos;
  const int32_t position = toSound ? soundPos : notePos;
  // Words count from 1, so 0 and the -1 of a failed search both mean no anchor, and the selection
  // is untouched.
  if (position <= 0) return false;
  if (toSound) {
    // This deselects notes and voice notes alike, so it must come before the new one is selected.
    p.RestorePendingSelection(tag);
    SetImageSelectionAndScroll(site, window, position, 0);
    p.SelectSound(tag, window.SoundIdent(sound));
  } else if (window.NoteType(note) == app::notetype::kFootnote) {
    p.RestorePendingSelection(tag);
    SetImageSelectionAndScroll(site, window, position, 0);
    p.SelectFootnote(tag, window.NoteIdent(note), 1);
  } else {
    // The picture takes the focus first and the note then takes it over; in the other order typing
    // would not reach the note. The caret is not moved here.
    Imaging::SetImageControlFocus(window.Image());
    window.FocusNote(note);
  }
  return true;
}

// Enter: the selected footnote opens in its pane, else the selected voice
// note plays.  False when neither is selected.
bool OpenSelectedAnchor(PageViewSite& site, PageWindow& window) {
  pageview::PageViewPorts& p = site.Ports();
  if (const int32_t footnote = p.SelectedFootnote(); footnote > 0) {
    p.OpenFootnote(window.Tag(), footnote);
    return true;
  }
  if (const int32_t sound = p.SelectedSound(); sound > 0) {
    p.PlayOrEditSound(window.Tag(), sound);
    return true;
  }
  return false;
}

}  // namespace

void LeadRightArrowKey(PageViewSite& site, PageWindow& window, int16_t shift) {
  zt::Guard("LeadRightArrowKey", [&] { Imaging::SetImageControlFocus(window.Image()); });
  Move(site, window, "LeadRightArrowKey", kKeyRight, shift);
}

void LeadLeftArrowKey(PageViewSite& site, PageWindow& window, int16_t shift) {
  Move(site, window, "LeadLeftArrowKey", kKeyLeft, shift);
}

void LeadUpDownArrowKey(PageViewSite& site, PageWindow& window, bool up, int16_t shift) {
  Move(site, window, "LeadUpDownArrowKey", up ? kKeyUp : kKeyDown, shift);
}

// True means the key is used up, even when a move leaves the selection as it was; false leaves it
// to others. Tab and Enter are used up just when they find an anchor.
bool ImageKeyDown(PageViewSite& site, PageWindow& window, int16_t key, int16_t shift) {
  PageWindow* w = &window;
  // A sticky or text note being typed in keeps its keys.
  if (site.Windows().noteHasFocus) return false;
  switch (key) {
    case kKeyTab:
      // Shift alone steps back; other combinations, Ctrl with Shift included, step forward.
      return zt::GuardValue("ImageKeyDown", false, [&] { return StepToAnchor(site, *w, shift == 1); });
    case kKeyEnter:
      return zt::GuardValue("ImageKeyDown", false, [&] { return OpenSelectedAnchor(site, *w); });
    case kKeyPageUp:
      zt::Guard("ImageKeyDown", [&] {
        // Shift alone turns the page scroll sideways.
        shift == 1 ? Imaging::ScrollPageLeft(site, 0) : Imaging::ScrollPageUp(site, 0);
      });
      return true;
    case kKeyPageDown:
      zt::Guard("ImageKeyDown", [&] {
        shift == 1 ? Imaging::ScrollPageRight(site, 0) : Imaging::ScrollPageDown(site, 0);
      });
      return true;
    case kKeyEnd:
      Move(site, *w, "LeadEndKeyCommand", key, shift);
      return true;
    case kKeyHome:
      Move(site, *w, "LeadHomeKeyCommand", key, shift);
      return true;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
      if (site.Ports().CommandMenusOpen()) return false;
      zt::Guard("ImageKeyDown", [&] { Imaging::SetImageControlFocus(w->Image()); });
      Move(site, *w,
           key == kKeyLeft    ? "LeadLeftArrowKey"
           : key == kKeyRight ? "LeadRightArrowKey"
                              : "LeadUpDownArrowKey",
           key, shift);
      return true;
    case kKeyInsert:
      // Only Ctrl+Insert copies; Insert with other modifiers, or none, is left to others.
      if (shift != 2) return false;
      zt::Guard("ImageKeyDown", [&] { viewerModule::CopyCommand(site); });
      return true;
    default:
      // Ctrl+A too: the key is Select All's, which the key capture sees
      // before the menus' keys; taking it here would stop the command.
      return false;
  }
}

}  // namespace Selection
