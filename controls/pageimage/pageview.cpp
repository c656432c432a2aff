// Zandrel Tessaly - GPL-3.0-or-later
// Drawing the page: coordinates and scales, the zoomed view cache, the
// composition of page, highlight, annotations and reading cursor, the
// scroll bars and their requests, zoom and the colour properties.
#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/pageimage/docuvantctrl_p.h"
#include "controls/pageimage/image/namedcolors.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/graphics.h"

namespace Docuvant {

using zt::forms::ScrollBarKind;

namespace {

// Drops the fraction toward zero and holds the result inside 32 bits: 2.9 gives 2, -2.9 gives -2,
// 1e12 gives 2147483647. The clamp must come before the cast, because casting a double that does
// not fit int32_t is undefined behaviour.
int32_t Trunc(double v) {
  if (!(v == v)) return 0;  // not a number
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(std::trunc(v), lo, hi));
}

// The drawing target wants its brush as 0xRRGGBB.
uint32_t BrushOf(uint32_t colorRef) {
  // Swaps the lowest and third bytes and drops the top one: red as a COLORREF, 0x0000FF, becomes
  // 0xFF0000.
  return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

// The page drawn with a colour pair: black source pixels take fore, white
// ones back; other colours mix bit by bit.
void DrawWithColours(ZNDImage::CImage& source, ZNDImage::DrawTarget& target, const gdi::Rect& dest,
                     gdi::Point origin, uint32_t fore, uint32_t back) {
  const ZNDImage::Rect d{dest.left, dest.top, dest.right, dest.bottom};
  const ZNDImage::Point o{origin.x, origin.y};
  // The top byte is cleared so that the complement test and the comparisons with black and white
  // below see colour bits alone.
  fore &= 0xFFFFFF;
  back &= 0xFFFFFF;
  // When the two colours differ in every bit, one is the complement of the other, so a single pass
  // and at most one brush settle both. Black on white and white on black need no brush at all.
  if ((fore ^ back) == 0xFFFFFF) {
    if (fore == 0) {
      source.Draw(target, d, o, ZNDImage::kSrcCopy);
    } else if (fore == 0xFFFFFF) {
      source.Draw(target, d, o, 0x00330008);  // inverted copy
    } else {
      target.brush = BrushOf(back);
      source.Draw(target, d, o, 0x00C3006A);
    }
    return;
  }
  // Any other pair takes two passes, each with its own brush, so the brush has to be set before
  // each Draw. The fore pass works on what the back pass left in the target; the order matters.
  target.brush = BrushOf(back);
  source.Draw(target, d, o, 0x00C000CA);
  target.brush = BrushOf(fore);
  source.Draw(target, d, o, 0x00BA0B09);
}

gdi::Rect FromWord(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// ---- coordinates

double CDocuvantCtrl::Impl::RenderDpi() const {
  // A render target set for this thread wins, but only when it names this control: its explicit
  // dpi first, then that of its device context. Otherwise the window decides, and without a window
  // the screen. Every scale below goes through here, so rendering to another device uses the same
  // conversions as painting.
  const RenderTarget& t = ThisThreadRenderTarget();
  if (t.control == this) {
    if (t.dpi > 0) return t.dpi;
    if (t.dc) return t.dc->LogPixelsY();
  }
  if (window) return window->LogicalDpiY();
  return zt::gdi::ScreenDpiY();
}

// A scale of 0 stands for every zoom or resolution that cannot show the
// page (0 or below): nothing is drawn and no conversion divides by it.
double CDocuvantCtrl::Impl::PictureScale() const {
  // The result is a percentage of picture pixels: a 300 dpi picture drawn at 96 dpi with zoom 100
  // gives 96 * 100 / 300 = 32.
  if (pictureDpi <= 0 || zoom <= 0) return 0;
  return RenderDpi() * zoom / pictureDpi;
}

// Word boxes have a resolution of their own, so they must not be converted with PictureScale.
// Boxes at 200 dpi, drawn at 96 dpi with zoom 100, give 48.
double CDocuvantCtrl::Impl::TextScale() const {
  if (textDpi <= 0 || zoom <= 0) return 0;
  return RenderDpi() * zoom / textDpi;
}

gdi::Rect CDocuvantCtrl::Impl::ClientRect() const {
  if (!window) return {};
  return {0, 0, window->ClientWidth(), window->ClientHeight()};
}

// The corner is truncated but the size is rounded up, so thin boxes do not vanish. At scale 32 a
// box from 10 to 11 starts at 3, and its width is (32 + 99) * 0.01 = 1.31, that is 1 pixel. Scroll
// positions come off last, since they count screen pixels.
gdi::Rect CDocuvantCtrl::Impl::ToClient(const gdi::Rect& r, double s) const {
  gdi::Rect out = r;
  if (s != 100) {
    out.left = Trunc(s * r.left * 0.01);
    out.top = Trunc(s * r.top * 0.01);
    // The difference is taken in double because right minus left of two extreme 32-bit values can
    // overflow.
    out.right = out.left + Trunc((s * (static_cast<double>(r.right) - r.left) + 99) * 0.01);
    out.bottom = out.top + Trunc((s * (static_cast<double>(r.bottom) - r.top) + 99) * 0.01);
  }
  return out.Offset(-hRange.pos, -vRange.pos);
}

// Undoes ToClient for a point: the scroll position is added back before dividing. At scale 32 with
// the view scrolled by 16, client x 16 gives 32 * 100 / 32 = 100.
gdi::Point CDocuvantCtrl::Impl::ClientToSource(gdi::Point p, double scale) const {
  const float s = static_cast<float>(scale);
  // Written as a negated comparison so that a scale that is not a number is caught along with 0.
  if (!(s > 0)) return {0, 0};
  return {Trunc((static_cast<double>(p.x) + hRange.pos) * 100 / s),
          Trunc((static_cast<double>(p.y) + vRange.pos) * 100 / s)};
}

// Rounds outward, so the picture area covers every client pixel asked for. At scale 32,
// unscrolled, a left edge of 5 gives 15.625 and becomes 15, while a right edge of 5 becomes 16.
gdi::Rect CDocuvantCtrl::Impl::ClientToPicture(const gdi::Rect& r) const {
  const float s = static_cast<float>(PictureScale());
  if (!(s > 0)) return {};
  auto down = [&](int32_t v, int32_t pos) { return Trunc((static_cast<double>(v) + pos) * 100 / s); };
  auto up = [&](int32_t v, int32_t pos) {
    return Trunc(std::ceil((static_cast<double>(v) + pos) * 100 / s));
  };
  return {down(r.left, hRange.pos), down(r.top, vRange.pos), up(r.right, hRange.pos),
          up(r.bottom, vRange.pos)};
}

// Rounds up with the same formula as the sizes in ToClient: at scale 32 a width of 1001 gives 321.
zt::gdi::Size CDocuvantCtrl::Impl::PictureSizeToScreen(int w, int h) const {
  const double s = PictureScale();
  if (s == 100) return {w, h};
  return {Trunc((s * w + 99) * 0.01), Trunc((s * h + 99) * 0.01)};
}

gdi::Rect CDocuvantCtrl::Impl::PageRect() const {
  if (!image) return {};
  return PictureToClient({0, 0, image->GetWidth(), image->GetHeight()});
}

gdi::Rect CDocuvantCtrl::ImageToClient(const gdi::Rect& r) const { return d_->PictureToClient(r); }

// The fraction is cut off, so 32.9 is reported as 32.
int32_t CDocuvantCtrl::PictureScalePercent() const { return Trunc(d_->PictureScale()); }

// ---- the zoomed view cache

void CDocuvantCtrl::Impl::DropCache() {
  // Picture and covered area are cleared together, as one describes the other. Whatever the zoomed
  // picture depends on (zoom, quality, picture resolution, the image) has to drop the cache when
  // it changes, because EnsureCache compares areas only.
  cache.reset();
  cacheCovers = {};
}

// Needs an image; DrawPage returns earlier without one. The visible area is in page pixels,
// counted from the page's corner, not the client's.
void CDocuvantCtrl::Impl::EnsureCache(const gdi::Rect& visible, const gdi::Rect& page) {
  if (cache && cacheCovers.Covers(visible)) return;
  DropCache();
  // The whole part of the page in the client area is zoomed, not just the piece being painted, so
  // later paints of other pieces find it ready.
  const gdi::Rect c = ClientRect().Intersect(page);
  if (c.IsEmpty()) return;
  const gdi::Rect area = ClientToPicture(c);
  cache.reset(image->Zoom({area.left, area.top, area.right, area.bottom},
                          static_cast<float>(PictureScale()), imageQuality));
  // Kept relative to the page so that it stays true after scrolling. With page.left at -100 and a
  // client part from 0 to 500, it covers 100 to 600.
  cacheCovers = c.Offset(-page.left, -page.top);
}

// ---- drawing

std::vector<gdi::Rect> CDocuvantCtrl::Impl::SentenceLineBoxes(int32_t sentence) const {
  // Merges the word boxes of a sentence into one box per text line, in text coordinates. Empty
  // when there are no words or none belong to the sentence.
  std::vector<gdi::Rect> boxes;
  if (!HasWords()) return boxes;
  bool open = false;
  gdi::Rect line;
  for (int32_t w = words->GetFirstWord(); w <= words->GetLastWord(); ++w) {
    if (words->GetWordSentence(w) != sentence) {
      // The words of a sentence are taken to be consecutive, so the first foreign word after them
      // ends the walk.
      if (open) break;
      continue;
    }
    for (const auto& wr : words->GetWordRects(w)) {
      const gdi::Rect r = FromWord(wr);
      if (!open) {
        line = r;
        open = true;
        continue;
      }
      // A box joins the line when it spans from the line's top or above to its middle, or from its
      // middle to its bottom or below. With a line from 10 to 30 the middle is 20: a box from 18
      // to 32 joins and stretches the line to 10 to 32, while one from 40 to 60 starts a new line.
      const int32_t middle = (line.top + line.bottom) / 2;
      const bool joins = (line.top >= r.top && r.bottom >= middle) ||
                         (r.bottom >= line.bottom && r.top <= middle);
      if (joins) {
        line = {std::min(line.left, r.left), std::min(line.top, r.top),
                std::max(line.right, r.right), std::max(line.bottom, r.bottom)};
      } else {
        boxes.push_back(line);
        line = r;
      }
    }
  }
  // The loop stores a line only when the next one starts, so the last is still open here.
  if (open) boxes.push_back(line);
  return boxes;
}

// Client rectangles of the reading cursor as it is now; painting and invalidating share them and
// so agree on the area. Empty when cursorPos is not a word.
std::vector<gdi::Rect> CDocuvantCtrl::Impl::CursorRects() const {
  std::vector<gdi::Rect> out;
  if (!IsWord(cursorPos)) return out;
  const auto& rects = words->GetWordRects(cursorPos);
  if (rects.empty()) return out;
  // With this bit set the cursor is the word's own boxes; otherwise it is a bar just left of the
  // first one.
  if (cursorStyle & 2) {
    for (const auto& r : rects) out.push_back(TextToClient(FromWord(r)));
    return out;
  }
  const gdi::Rect first = TextToClient(FromWord(rects.front()));
  // The bar grows with the text but is at least cursorWidth wide. For a cursorWidth of 3, text
  // scale 48 gives 4.8, cut to 4, while scale 24 gives 2 and is raised to 3.
  const int32_t width = std::max<int32_t>(Trunc(TextScale() * cursorWidth / 30), cursorWidth);
  out.push_back({first.left - width, first.top, first.left, first.bottom});
  return out;
}

void CDocuvantCtrl::Impl::Invalidate(const gdi::Rect* r, bool erase) {
  if (window) window->Invalidate(r, erase);
}

// Works from the current position, style and width. A change to any of them therefore needs a call
// before it, to clear the old cursor, and one after it, to show the new.
void CDocuvantCtrl::Impl::InvalidateCursorArea() {
  const gdi::Rect client = ClientRect();
  for (const gdi::Rect& r : CursorRects()) {
    const gdi::Rect part = r.Intersect(client);
    if (!part.IsEmpty()) Invalidate(&part);
  }
}

void CDocuvantCtrl::Impl::InvalidateWordArea(int32_t word) {
  if (!IsWord(word)) return;
  // The margin follows the zoom in whole hundreds, at least 1 pixel: zoom 250 gives 2, zoom 50
  // gives 1.
  const int32_t grow = std::max(zoom / 100, 1);
  for (const auto& r : words->GetWordRects(word)) {
    const gdi::Rect area = TextToClient(FromWord(r)).Inflate(grow, grow);
    Invalidate(&area);
  }
}

void CDocuvantCtrl::Impl::InvalidateSentenceArea(int32_t sentence) {
  // A wider margin than for a word: zoom 250 gives 7 pixels, anything from 0 to 199 gives 6.
  const int32_t grow = zoom / 100 == 0 ? 6 : zoom / 100 + 5;
  for (const gdi::Rect& r : SentenceLineBoxes(sentence)) {
    const gdi::Rect area = TextToClient(r).Inflate(grow, grow);
    Invalidate(&area);
  }
}

namespace {

// The bitmap a paint composes in, shared by the controls of the thread
// (paints come one at a time, on the window thread): a new window's first
// paint then finds memory that is already the process's, where fresh
// pages would each cost a fault.
zt::gdi::Bitmap& PaintBitmap(int width, int height) {
  thread_local zt::gdi::Bitmap bitmap;
  // A bitmap of the right size is reused with the last paint's pixels still in it, so the caller
  // has to cover all of it. The reference must not be used across a call with another size, which
  // replaces the memory.
  if (bitmap.Width() != width || bitmap.Height() != height) {
    bitmap = zt::gdi::Bitmap();  // the old memory goes first
    bitmap = zt::gdi::Bitmap(width, height);
  }
  return bitmap;
}

// A colour over part of the pixels drawn into.
void FillPixels(ZNDImage::DrawTarget& target, const gdi::Rect& area, uint32_t colour) {
  zt::gdi::FillPixels(target.pixels, target.stride, target.width, target.height, area, colour);
}

}  // namespace

// Draws in layers: back colour and page, sentence highlight, word highlight, annotations, cursor,
// then the strips beside the page. Depending on what is shown, this happens in the window's own
// pixels or in a bitmap copied over at the end.
void CDocuvantCtrl::Impl::DrawPage(zt::gdi::DeviceContext& dc) {
  const gdi::Rect clip = dc.ClipBox();
  if (clip.IsEmpty()) return;
  const gdi::Rect work{clip.left, clip.top, clip.right + 1, clip.bottom + 1};
  if (!image) {
    dc.FillRect(work, backColor);
    return;
  }
  const bool focused = window && window->HasKeyboardFocus();
  // The cursor needs keyboard focus. Style bit 1 makes it blink; without that bit it shows in both
  // phases.
  const bool cursorShown = cursorPos != -1 && focused && (blinkPhase || !(cursorStyle & 1));
  bool annotated = false;
  for (const auto& info : annotations)
    annotated = annotated || info.frameShown || (!info.annotation->IsWindowed() && info.annotation->IsShown());
  // Where the page and its reading colours are all there is to draw, they
  // are drawn straight into the window's own picture: the copy of the
  // whole area from a bitmap of its own was a third of a first paint.
  const zt::gdi::DeviceContext::PixelArea direct =
      annotated || cursorShown ? zt::gdi::DeviceContext::PixelArea{} : dc.PixelsOf(clip);
  zt::gdi::Bitmap* bitmap = direct.pixels ? nullptr : &PaintBitmap(work.Width(), work.Height());
  // The bitmap has the size of work, the direct pixels that of clip, one less each way. Both start
  // at the same top left corner, so offsets by work.left and work.top below hold for either.
  ZNDImage::DrawTarget target =
      bitmap ? ZNDImage::DrawTarget{bitmap->Pixels(), bitmap->Stride(), bitmap->Width(), bitmap->Height(), 0}
             : ZNDImage::DrawTarget{direct.pixels, direct.stride, clip.Width(), clip.Height(), 0};
  const gdi::Rect page = PageRect();
  const gdi::Rect visible = clip.Intersect(page).Offset(-page.left, -page.top);
  EnsureCache(visible, page);
  // The page's picture is drawn over every pixel of its part (its first
  // pass reads nothing there): only the rest takes the back colour first.
  const gdi::Rect all{0, 0, target.width, target.height};
  // The test must match what the redraw will really paint: if the cache is missing or does not
  // cover the visible part, all pixels take the back colour, so none keeps content from an earlier
  // paint.
  if (cache && !visible.IsEmpty() && cacheCovers.Covers(visible))
    zt::gdi::FillPixelsAround(target.pixels, target.stride, target.width, target.height,
                              clip.Intersect(page).Offset(-work.left, -work.top), backColor);
  else
    FillPixels(target, all, backColor);

  // A piece of the page, in client pixels, redrawn from the cache with a pair.
  auto redraw = [&](const gdi::Rect& client, uint32_t fore, uint32_t back) {
    if (!cache) return;
    const gdi::Rect r = client.Intersect(page).Intersect(work);
    if (r.IsEmpty()) return;
    const gdi::Rect dest = r.Offset(-work.left, -work.top);
    // Goes from client pixels to page pixels to cache pixels. With page.left at -100, a cache
    // starting at page pixel 100 and r.left at 20, the cache is read from 20 + 100 - 100 = 20.
    const gdi::Point origin{r.left - page.left - cacheCovers.left, r.top - page.top - cacheCovers.top};
    DrawWithColours(*cache, target, dest, origin, fore, back);
  };

  if (!visible.IsEmpty()) {
    // The order sets what wins: the word's boxes lie within its sentence's, so they come last.
    // Highlights are the page drawn again with another back colour, which keeps the text readable.
    redraw(visible.Offset(page.left, page.top), foreColor, backColor);
    if (IsWord(highlighted)) {
      for (const gdi::Rect& box : SentenceLineBoxes(words->GetWordSentence(highlighted)))
        redraw(TextToClient(box), foreColor, sentenceColor);
      for (const auto& r : words->GetWordRects(highlighted))
        redraw(TextToClient(FromWord(r)), foreColor, wordColor);
    }
  }

  // Annotations and cursor are drawn through a device context on the bitmap. The direct way has no
  // such step, which is why it is refused above when either is to be shown.
  if (bitmap) {
    zt::gdi::MemoryDC memory(*bitmap, dc.LogPixelsX(), dc.LogPixelsY());
    DrawAnnotations(memory, {work.left, work.top});
    if (cursorShown) {
      const uint32_t c = cursorColor & 0xFFFFFF;
      for (const gdi::Rect& r : CursorRects()) {
        const gdi::Rect at = r.Offset(-work.left, -work.top);
        // A black or white cursor inverts what lies under it; any other colour is painted solid.
        if (c != 0 && c != 0xFFFFFF) {
          memory.FillRect(at, c);
        } else {
          memory.InvertRect(at);
        }
      }
    }
  }

  // Filled after everything else, so whatever was drawn past the page's bottom or right edge is
  // covered by the back colour again.
  if (page.bottom < work.bottom)
    FillPixels(target, {0, std::max(page.bottom - work.top, 0), target.width, target.height}, backColor);
  if (page.right < work.right)
    FillPixels(target, {std::max(page.right - work.left, 0), 0, target.width, target.height}, backColor);
  if (!bitmap) return;
  // Copies the clip's size only; the bitmap's extra column and row stay behind.
  dc.Blit({clip.left, clip.top}, *bitmap, {0, 0, clip.Width(), clip.Height()});
}

// ---- scroll bars

int32_t CDocuvantCtrl::Impl::ScrollPos(ScrollBarKind bar) const {
  return bar == ScrollBarKind::Horizontal ? hRange.pos : vRange.pos;
}

// Stores the position as given, without bounds. OnScrollRequest limits it beforehand; other
// callers have to pass a valid one or place the bars afterwards.
void CDocuvantCtrl::Impl::SetScrollPosition(ScrollBarKind bar, int32_t pos) {
  auto& r = bar == ScrollBarKind::Horizontal ? hRange : vRange;
  r.pos = pos;
  if (window) window->SetScrollRange(bar, r, true);
}

void CDocuvantCtrl::Impl::RecomputeScrollBars() {
  PlaceScrollBars();
  Invalidate();
}

// Fits both scroll ranges to page and window and tells whether anything changed, so that
// ApplyZoomLayout can skip a needless repaint. Without an image the ranges are 0.
bool CDocuvantCtrl::Impl::PlaceScrollBars() {
  const double s = PictureScale();
  const int32_t W = image ? Trunc(s * image->GetWidth() * 0.01) : 0;
  const int32_t H = image ? Trunc(s * image->GetHeight() * 0.01) : 0;
  int32_t w = window ? window->FullClientWidth() : 0;
  int32_t h = window ? window->FullClientHeight() : 0;
  bool horizontal = false;
  // Each bar takes room from the other direction, so the width is tested again once the vertical
  // bar is counted. With 17 pixel bars, a 790 x 700 page in an 800 x 600 window needs no
  // horizontal bar at first; the vertical one leaves 783, less than 790, so both appear.
  if (w < W) {
    h -= zt::forms::HostedControl::ScrollBarHeight();
    horizontal = true;
  }
  if (h < H) w -= zt::forms::HostedControl::ScrollBarWidth();
  if (!horizontal && w < W) h -= zt::forms::HostedControl::ScrollBarHeight();
  auto place = [](zt::forms::ScrollRange& r, int32_t range, int32_t pageSize) {
    r.min = 0;
    r.max = range;
    r.page = pageSize;
    // Pulls the position back when the page shrank or the window grew: range 1000, page 400 and
    // position 700 give 600. A page that fits goes to 0.
    if (r.pos > range - pageSize) r.pos = std::max(range - pageSize, 0);
  };
  const zt::forms::ScrollRange oldH = hRange, oldV = vRange;
  place(hRange, W, w);
  place(vRange, H, h);
  if (window) window->SetScrollRanges(hRange, vRange, true);
  auto same = [](const zt::forms::ScrollRange& a, const zt::forms::ScrollRange& b) {
    return a.min == b.min && a.max == b.max && a.page == b.page && a.pos == b.pos;
  };
  return !same(oldH, hRange) || !same(oldV, vRange);
}

// The common way for scroll bars, wheel, position properties and scrolling into view. It bounds
// the position and keeps annotations in step with the view.
void CDocuvantCtrl::Impl::OnScrollRequest(ScrollBarKind bar, int code, int position) {
  const auto& r = bar == ScrollBarKind::Horizontal ? hRange : vRange;
  const int32_t current = r.pos;
  // 64 bits, so that steps near the ends of the 32-bit range and the multiplication by 7 cannot
  // overflow.
  int64_t next = current;
  switch (code) {
    // A line is an eighth of the visible page and a page step seven eighths, which leaves some of
    // the old view in sight: 100 and 700 pixels for a page of 800.
    case zt::forms::kScrollLineUp: next = current - r.page / 8; break;
    case zt::forms::kScrollLineDown: next = current + r.page / 8; break;
    case zt::forms::kScrollPageUp: next = current - static_cast<int64_t>(r.page) * 7 / 8; break;
    case zt::forms::kScrollPageDown: next = current + static_cast<int64_t>(r.page) * 7 / 8; break;
    case zt::forms::kScrollThumbPosition:
    case zt::forms::kScrollThumbTrack: next = position; break;
    default: break;
  }
  if (next < r.min) next = 0;
  // The furthest position is the range less one visible page: range 1000 with page 400 stops at
  // 600.
  if (next > static_cast<int64_t>(r.max) - r.page) next = std::max<int64_t>(r.max - r.page, 0);
  // Annotations are hidden before the position changes and shown after it, so they are not left at
  // their old place.
  if (next != current) {
    HideAnnotationsForScroll();
    SetScrollPosition(bar, static_cast<int32_t>(next));
    Invalidate();
    ShowAnnotationsAfterScroll();
  }
  // Runs even when the position stayed the same, as at the end of the range or for an unknown
  // code: every request ends with OriginChanged.
  TellAnnotationsViewMoved();
  const int32_t top = vRange.pos, left = hRange.pos;
  Fire([&](DocuvantEvents& e) { e.OriginChanged(top, left); });
}

void CDocuvantCtrl::Impl::OnScroll(ScrollBarKind bar, int code, int position) {
  OnScrollRequest(bar, code, position);
}

void CDocuvantCtrl::Impl::OnWheel(int delta, const zt::forms::MouseInput&) {
  const int lines = zt::forms::HostedControl::WheelScrollLines();
  // -1 means a page at a time. Only the sign of delta counts, not its size. Otherwise each line is
  // a request of its own, so 3 lines move and fire OriginChanged three times.
  if (lines == -1) {
    OnScrollRequest(ScrollBarKind::Vertical,
                    delta < 0 ? zt::forms::kScrollPageDown : zt::forms::kScrollPageUp, 0);
    return;
  }
  for (int i = 0; i < lines; ++i)
    OnScrollRequest(ScrollBarKind::Vertical,
                    delta < 0 ? zt::forms::kScrollLineDown : zt::forms::kScrollLineUp, 0);
}

void CDocuvantCtrl::Impl::ScrollWordIntoView(int32_t word) {
  if (!IsWord(word)) return;
  const gdi::Rect client = ClientRect();
  if (client.IsEmpty()) return;
  gdi::Rect u;
  // The boxes are joined in text coordinates and converted once, so a word split over two lines is
  // brought into view as a whole.
  for (const auto& r : words->GetWordRects(word)) u = u.Union(FromWord(r).Normalized());
  if (u.IsEmpty()) return;
  u = TextToClient(u);
  // The same formula as the cursor bar's width. Twice that is kept free on the left, so the bar
  // comes into view with its word; the space above is held to 20 pixels.
  const int32_t m = Trunc(TextScale() * cursorWidth / 30);
  u.left -= 2 * m;
  u.top -= std::min(m, 20);
  if (u.top < 0 || u.bottom > client.bottom) {
    // Puts the word's top at the top of the view, whether it was above or below: position 300 and
    // u.top 900 give 1200. OnScrollRequest then applies the tighter limit of range less page.
    const int32_t target = std::clamp(vRange.pos + u.top, 0, std::max(vRange.max, 0));
    OnScrollRequest(ScrollBarKind::Vertical, zt::forms::kScrollThumbTrack, target);
  }
  // The box is still valid here although the view may have moved, since vertical scrolling leaves
  // its left and right alone.
  if (u.left < 0 || u.right > client.right) {
    const int32_t target = std::clamp(hRange.pos + u.left, 0, std::max(hRange.max, 0));
    OnScrollRequest(ScrollBarKind::Horizontal, zt::forms::kScrollThumbTrack, target);
  }
}

void CDocuvantCtrl::Impl::ScrollAnnotationIntoView(int index) {
  // Accepts an index of -1 or past the end and does nothing, so callers can pass a search result
  // unchecked.
  if (index < 0 || index >= static_cast<int>(annotations.size()) || !window) return;
  const gdi::Rect r = AnnotationClientRect(annotations[static_cast<std::size_t>(index)]);
  const gdi::Rect client = ClientRect();
  // One logical inch, 96 pixels at 96 dpi, is kept between the annotation and the edge it came in
  // from.
  const int32_t margin = window->LogicalDpiY();
  auto axis = [&](int32_t lo, int32_t hi, int32_t clientEnd, const zt::forms::ScrollRange& range,
                  ScrollBarKind bar) {
    int32_t target = range.pos;
    if (lo < 0) {
      target = range.pos + lo - margin;
    } else if (hi > clientEnd) {
      // With position 500, a client end of 600 and an annotation from 650 to 700, the target is
      // 500 + 700 + 96 - 600 = 696. One longer than the view is aligned by its start instead.
      target = hi - lo > clientEnd ? range.pos + lo - margin : range.pos + hi + margin - clientEnd;
    } else {
      return;
    }
    target = std::clamp(target, 0, std::max(range.max, 0));
    OnScrollRequest(bar, zt::forms::kScrollThumbTrack, target);
  };
  axis(r.top, r.bottom, client.bottom, vRange, ScrollBarKind::Vertical);
  axis(r.left, r.right, client.right, hRange, ScrollBarKind::Horizontal);
}

// A zoom set to the one shown repaints nothing unless the ranges moved
// (the window's size changed meanwhile); a scroll into view repaints itself.
void CDocuvantCtrl::Impl::ApplyZoomLayout(bool zoomChanged) {
  // The ranges come first: scrolling into view is bounded by them and would otherwise stop at the
  // limits of the old zoom.
  const bool moved = PlaceScrollBars();
  if (window) {
    if (zoomChanged || moved) Invalidate();
    // What the user is working with stays in view, first match wins: the focused annotation
    // window, the keyboard annotation, the cursor's word, the highlighted word, the first word.
    const int focusIndex = AnnotationOfFocusWindow();
    if (focusIndex >= 0) {
      ScrollAnnotationIntoView(focusIndex);
    } else if (keyboardAnnotation != nullptr) {
      ScrollAnnotationIntoView(FindAnnotation(keyboardAnnotation));
    } else if (IsWord(cursorPos)) {
      ScrollWordIntoView(cursorPos);
    } else if (IsWord(highlighted)) {
      ScrollWordIntoView(highlighted);
    } else if (HasWords()) {
      ScrollWordIntoView(words->GetFirstWord());
    }
  }
  const int32_t scale = Trunc(PictureScale());
  for (auto& info : annotations) {
    if (info.host) {
      int32_t l, t, r, b;
      info.annotation->GetImagePosition(l, t, r, b);
      // Host windows are moved after the scrolling above, since their client position depends on
      // where the view ended up.
      info.host->MoveWindow(PictureToClient({l, t, r, b}));
    }
    info.annotation->SetZoomPercent(scale);
  }
}

// ---- properties

HRESULT CDocuvantCtrl::get_Zoom(int16_t& percent) const {
  percent = d_->zoom;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_Zoom(int16_t percent) {
  return Invoke("CDocuvantCtrl::put_Zoom", [&] {
    // Compared before zoom is overwritten. A percentage of 0 or less is accepted and makes the
    // scales 0, so nothing of the page is drawn.
    const bool changed = percent != d_->zoom;
    if (changed) d_->DropCache();
    d_->zoom = percent;
    d_->ApplyZoomLayout(changed);
  });
}

HRESULT CDocuvantCtrl::get_ImageQuality(int16_t& quality) const {
  quality = d_->imageQuality;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_ImageQuality(int16_t quality) {
  // An unchanged quality must not cost the cache, which would have to be zoomed again.
  if (quality == d_->imageQuality) return S_OK;
  d_->DropCache();
  d_->imageQuality = quality;
  if (d_->image) d_->Invalidate();
  return S_OK;
}

HRESULT CDocuvantCtrl::get_HighlightSentenceBackground(std::string& colour) const {
  colour = d_->sentenceColorText;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_HighlightSentenceBackground(const std::string& colour) {
  d_->sentenceColorText = colour;
  d_->sentenceColor = ZNDImage::ColorFromName(colour);
  const uint32_t c = d_->sentenceColor;
  // One bright channel is enough to call the colour light and choose black for slot 7: 0x0000C0
  // (192) does, while 0xBFBFBF, 191 in each, gets white.
  const bool light = (c & 0xFF) > 191 || ((c >> 8) & 0xFF) > 191 || ((c >> 16) & 0xFF) > 191;
  d_->master->SetColorSlot(6, c);
  d_->master->SetColorSlot(7, light ? 0x000000 : 0xFFFFFF);
  d_->Invalidate();
  return S_OK;
}

HRESULT CDocuvantCtrl::get_HighlightWordBackground(std::string& colour) const {
  colour = d_->wordColorText;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_HighlightWordBackground(const std::string& colour) {
  d_->wordColorText = colour;
  d_->wordColor = ZNDImage::ColorFromName(colour);
  const uint32_t c = d_->wordColor;
  // Judged by the sum of the channels, unlike the sentence colour: 0x808080 adds up to 384 and
  // gets black, pure red to 255 and gets white.
  const int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
  d_->master->SetColorSlot(2, c);
  d_->master->SetColorSlot(3, sum > 383 ? 0x000000 : 0xFFFFFF);
  d_->Invalidate();
  return S_OK;
}

HRESULT CDocuvantCtrl::get_CursorColor(std::string& colour) const {
  colour = d_->cursorColorText;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_CursorColor(const std::string& colour) {
  d_->cursorColorText = colour;
  d_->cursorColor = ZNDImage::ColorFromName(colour);
  d_->master->SetColorSlot(10, d_->cursorColor);
  return S_OK;
}

HRESULT CDocuvantCtrl::get_CursorWidth(int16_t& width) const {
  width = d_->cursorWidth;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_CursorWidth(int16_t width) {
  // A width of 0 or less is ignored without an error, so the stored width stays positive.
  if (width <= 0 || width == d_->cursorWidth) return S_OK;
  // Clears the bar at its old width; the second call asks for it at the new one.
  d_->InvalidateCursorArea();
  d_->cursorWidth = width;
  d_->InvalidateCursorArea();
  return S_OK;
}

HRESULT CDocuvantCtrl::get_CursorStyle(int32_t& style) const {
  style = d_->cursorStyle;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_CursorStyle(int32_t style) {
  if (style == d_->cursorStyle) return S_OK;
  // The two styles cover different places, the word's boxes or a bar beside them, so both the old
  // and the new area need repainting.
  d_->InvalidateCursorArea();
  d_->cursorStyle = style;
  d_->InvalidateCursorArea();
  return S_OK;
}

HRESULT CDocuvantCtrl::get_HorizontalScrollPos(int32_t& pos) const {
  pos = d_->hRange.pos;
  return S_OK;
}

// The scroll message carries the position in its high word: only the low
// 16 bits of the value count.
HRESULT CDocuvantCtrl::put_HorizontalScrollPos(int32_t pos) {
  return Invoke("CDocuvantCtrl::put_HorizontalScrollPos", [&] {
    // 65636 counts as 100, and -1 as 65535, which OnScrollRequest then limits to the end of the
    // range.
    d_->OnScrollRequest(ScrollBarKind::Horizontal, zt::forms::kScrollThumbPosition, pos & 0xFFFF);
  });
}

HRESULT CDocuvantCtrl::get_VerticalScrollPos(int32_t& pos) const {
  pos = d_->vRange.pos;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_VerticalScrollPos(int32_t pos) {
  return Invoke("CDocuvantCtrl::put_VerticalScrollPos", [&] {
    d_->OnScrollRequest(ScrollBarKind::Vertical, zt::forms::kScrollThumbPosition, pos & 0xFFFF);
  });
}

HRESULT CDocuvantCtrl::get_MaxXScroll(int32_t& max) const {
  // The full width of the page on screen, not the furthest position, which is smaller by the
  // visible page.
  max = d_->hRange.max;
  return S_OK;
}

HRESULT CDocuvantCtrl::get_MaxYScroll(int32_t& max) const {
  max = d_->vRange.max;
  return S_OK;
}

HRESULT CDocuvantCtrl::get_PictureOriginalDPI(int16_t& dpi) const {
  return Invoke("CDocuvantCtrl::get_PictureOriginalDPI", [&] {
    d_->RequireUserMode();
    dpi = d_->pictureDpi;
  });
}

HRESULT CDocuvantCtrl::put_PictureOriginalDPI(int16_t dpi) {
  return Invoke("CDocuvantCtrl::put_PictureOriginalDPI", [&] {
    // A write on the worker holds a reference to this same image, so its resolution must not
    // change until that write is over.
    d_->WaitForGuard();
    // Set even when the control's own value already matches, as the image may carry another
    // resolution.
    if (d_->image) d_->image->SetResolution(dpi);
    if (dpi == d_->pictureDpi) return;
    d_->DropCache();
    d_->pictureDpi = dpi;
    d_->RecomputeScrollBars();
    d_->Invalidate();
    for (auto& info : d_->annotations) {
      if (!info.host) continue;
      int32_t l, t, r, b;
      info.annotation->GetImagePosition(l, t, r, b);
      // Moved after the scroll bars are recomputed, which may have pulled the scroll position
      // back.
      info.host->MoveWindow(d_->PictureToClient({l, t, r, b}));
    }
  });
}

}  // namespace Docuvant
