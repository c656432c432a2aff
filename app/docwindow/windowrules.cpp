// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/windowrules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "app/documents/model/filemodule.h"
#include "platform/core/text.h"

namespace docwindow {

// Works out a document window's caption, pane layout, zoom, rubber band and drag scrolling from
// plain values, leaving the caller to apply the results. BuildCaption adds a state suffix that
// CaptionName takes off again. ComputeLayout picks one arrangement and places its panes, and
// DragSeparatorTo shifts the separator and the two panes it divides and updates the note ratio.
// Layout, font size and drag scrolling turn fractions into whole numbers through Whole, so they
// share its rounding and its limits.
int32_t Whole(double value) {
  // nearbyint follows the rounding mode: to nearest, ties to even.
  const int saved = std::fegetround();
  // The thread's rounding mode is set for this one call and then put back, so 2.5 gives 2 and 3.5
  // gives 4 whatever mode the caller runs in.
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  std::fesetround(saved);
  // The negated tests also catch NaN, which ends as INT32_MIN; casting a value outside the int32_t
  // range would be undefined.
  if (!(r > -2147483648.0)) return INT32_MIN;
  if (!(r < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// ---- caption ------------------------------------------------------------------

namespace {

// CaptionSuffix picks from this table by position and CaptionName strips by it, so an entry that
// is moved or reworded affects both.
constexpr const char* kSuffixes[] = {" (Read Only)", " (Editing Disabled)",
                                     " (Zone Editor is Active)",
                                     " (Header/Footer Editor is Active)"};

bool EndsWithNoCase(const std::string& s, const std::string& end) {
  return s.size() >= end.size() &&
         zt::text::LCase(std::string_view(s).substr(s.size() - end.size())) ==
             zt::text::LCase(end);
}

}  // namespace

// The first state that holds wins: a read-only file with the zone editor open shows only " (Read
// Only)".
std::string CaptionSuffix(const CaptionState& state) {
  if (state.fileReadOnly) return kSuffixes[0];
  if (!state.editable) return kSuffixes[1];
  if (state.zoneEditor) return kSuffixes[2];
  if (state.hfEditor) return kSuffixes[3];
  return {};
}

// nextUntitled is called only for an empty name, so naming a saved document uses up no number;
// without a callback the number is 1.
CaptionResult BuildCaption(const std::string& name, const CaptionState& state, bool wasUntitled,
                           const std::function<int()>& nextUntitled) {
  CaptionResult r;
  if (name.empty()) {
    r.caption = "Untitled: " + std::to_string(nextUntitled ? nextUntitled() : 1);
    r.newUntitled = true;
    r.untitled = true;
    return r;
  }
  r.caption = fileModule::FileNameFromPath(name) + CaptionSuffix(state);
  // The old flag survives only for names ending in ".zbk" or starting with "Untitled: "; any other
  // name clears it below.
  r.untitled = wasUntitled;
  // A crash backup keeps asking for a name when saved.
  if (!EndsWithNoCase(name, ".zbk") && !zt::text::StartsWithNoCase(name, "Untitled: "))
    r.untitled = false;
  return r;
}

// Undoes CaptionSuffix, ignoring case; a caption without a known suffix comes back whole.
std::string CaptionName(const std::string& caption) {
  for (const char* suffix : kSuffixes) {
    if (EndsWithNoCase(caption, suffix))
      return caption.substr(0, caption.size() - std::string(suffix).size());
  }
  return caption;
}

// ---- layouts ------------------------------------------------------------------

namespace {

Place At(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {true, left, top, width, height};
}

// The lower pane, the separator and the close box of a split window.
void PlaceLowerPane(const LayoutInput& in, double c, Layout& out) {
  // With H 6000, ratio 0.25 and c 30, the lower pane starts at 4530 and is 1470 high, and the
  // separator lies at 4500. The upper pane ends at 4470, so the 60 between the panes is the
  // separator's band.
  const double H = in.H, ratio = in.noteRatio;
  out.text2 = At(0, std::max(1, Whole(c + H - H * ratio)), in.W, std::max(1, Whole(H * ratio - c)));
  out.text2DocWidth = out.text2.width - 300;
  out.separatorShown = true;
  out.separatorX1 = 0;
  out.separatorX2 = in.W - in.closeBoxWidth;
  out.separatorY = Whole(out.text2.top - c);
  out.closeBox = At(in.W - in.closeBoxWidth,
                    Whole(out.separatorY - in.separatorBorder * in.twipsPerPixelY / 2.0),
                    in.closeBoxWidth, 0);
}

bool RulerHidden(const LayoutInput& in) {
  return in.lendsText || !in.showRuler || in.helpFile || in.dictionary || in.tipFile;
}

}  // namespace

// The tests run in order of precedence: browser, dictionary or help, thumbnails, split image,
// split text, full image, then plain text.
Layout ComputeLayout(const LayoutInput& in) {
  Layout out;
  // A minimized or empty window gets the default Layout, with nothing placed.
  if (in.minimized || in.H < 1 || in.W < 1) return out;
  const int32_t s = Whole(static_cast<double>(in.separatorBorder) * in.twipsPerPixelY);
  // Half the separator's thickness, taken from each pane so that the band is centred on the split.
  const double c = s / 2.0;
  const double H = in.H;
  if (in.showsBrowser) {
    out.arrangement = Arrangement::kBrowser;
    out.browser = At(0, 0, in.W, in.H);
    return out;
  }
  if (in.dictionary || in.helpFile) {
    out.arrangement = Arrangement::kDictionaryHelp;
    out.text1 = At(0, 0, in.W, in.H);
    out.text1DocWidth = in.W - 500;
    return out;
  }
  if (in.thumbView) {
    out.arrangement = Arrangement::kThumbnail;
    out.thumbnails = At(0, 0, in.W, in.H);
  } else if (in.subDocumentType2 && (in.imageVisible || in.displayPicture)) {
    out.arrangement = Arrangement::kSplitImage;
    out.image = At(0, 0, in.W, std::max(1, Whole(H * (1 - in.noteRatio) - c)));
    PlaceLowerPane(in, c, out);
    out.lowerBoxInUse = true;
  } else if (in.subDocumentType2) {
    out.arrangement = Arrangement::kSplitText;
    if (RulerHidden(in)) {
      out.text1 = At(0, 0, in.W, std::max(1, Whole(H * (1 - in.noteRatio) - c)));
    } else {
      // The ruler's height comes out of the upper pane alone, so the separator stays where the
      // ratio puts it.
      out.text1 = At(0, in.rulerHeight, in.W,
                     std::max(1, Whole(H * (1 - in.noteRatio) - c - in.rulerHeight)));
      out.rulerShown = true;
      out.rulerActive = !in.readOnlyOrEditingOff;
    }
    out.text1DocWidth = in.outerWidth - 300;
    PlaceLowerPane(in, c, out);
  } else if (in.displayPicture) {
    out.arrangement = Arrangement::kFullImage;
    out.image = At(0, 0, in.W, in.H);
  } else {
    out.arrangement = Arrangement::kText;
    if (RulerHidden(in)) {
      out.text1 = At(0, 0, in.W, in.H);
    } else {
      out.text1 = At(0, in.rulerHeight, in.W, in.H - in.rulerHeight);
      out.rulerShown = true;
      out.rulerActive = in.editable;
    }
    if (!in.helpFile) out.text1DocWidth = in.W - 300;
  }
  // Browser, dictionary and help layouts have returned by now and keep the default here.
  out.editOcrTools = in.editUnderlyingText;
  return out;
}

// Both ends count: a border of 4 at 15 twips per pixel accepts 30 either side of the separator.
bool InSeparatorBand(int32_t y, int32_t separatorY, int32_t border, int32_t twipsPerPixelY) {
  const double half = border * twipsPerPixelY / 2.0;
  return y >= separatorY - half && y <= separatorY + half;
}

bool DragSeparatorTo(SeparatorDrag& d, int32_t y, int32_t H) {
  // Moves of 25 or less leave dragY alone, so slow movement adds up until it counts. The
  // subtraction is done in 64 bits so that it cannot overflow.
  if (std::abs(static_cast<int64_t>(y) - d.dragY) <= 25 || H < 1) return false;
  const int32_t delta = y - d.dragY;
  const double tenth = H / 10.0;
  // Each pane must keep more than a tenth of H; a refused move changes nothing in d.
  if (!(d.upperHeight + delta > tenth && d.lowerHeight - delta > tenth)) return false;
  d.upperHeight += delta;
  d.lowerTop += delta;
  d.lowerHeight -= delta;
  d.separatorY += delta;
  d.noteRatio = static_cast<float>(static_cast<double>(d.lowerHeight) / H);
  d.dragY = y;
  return true;
}

// ---- zoom ---------------------------------------------------------------------

bool PictureZoomAllowed(int32_t percent) {
  return percent >= kMinPictureZoom && percent <= kMaxPictureZoom;
}

// Leaves message empty when the percentage is within the limits, which are themselves allowed.
int16_t ClampTextZoom(int32_t percent, std::string& message) {
  message.clear();
  int16_t limit;
  if (percent > kMaxTextZoom) {
    limit = kMaxTextZoom;
    message = "Maximum zoom of ";
  } else if (percent < kMinTextZoom) {
    limit = kMinTextZoom;
    message = "Minimum zoom of ";
  } else {
    return static_cast<int16_t>(percent);
  }
  const std::string n = std::to_string(limit);
  message += n + "% exceeded, zoom will be set to " + n + "%.";
  return limit;
}

// 100 percent is size 10; 125 percent gives 12.5, which rounds to the even 12.
int32_t PlainTextFontSize(int32_t percent) { return Whole(percent / 100.0 * 10); }

ViewFractions NavigatorRect(int32_t xScroll, int32_t yScroll, int32_t visibleWidth,
                            int32_t visibleHeight, int32_t zoomedWidth, int32_t zoomedHeight) {
  ViewFractions f;
  auto fraction = [](double part, double whole) {
    // An extent of zero or less gives 0 instead of a division by zero.
    return whole > 0 ? std::clamp(part / whole, 0.0, 1.0) : 0.0;
  };
  f.left = fraction(xScroll, zoomedWidth);
  f.width = fraction(visibleWidth, zoomedWidth);
  f.top = fraction(yScroll, zoomedHeight);
  f.height = fraction(visibleHeight, zoomedHeight);
  // Scrolled to 0.9 with a width of 0.4, the view is cut to 0.1 so that it ends at the page's
  // edge.
  if (f.left + f.width > 1) f.width = 1 - f.left;
  if (f.top + f.height > 1) f.height = 1 - f.top;
  return f;
}

// ---- rubber band ----------------------------------------------------------------

Grab RubberBandHitTest(const Rect& r, int32_t x, int32_t y) {
  Grab g;
  // The comparisons are strict, so a point exactly on the border is an edge grab, not an inside
  // one.
  if (r.left < x && x < r.right && r.top < y && y < r.bottom) {
    g.grab = kGrabInside;
    g.edges = {true, true, true, true};
    return g;
  }
  // Edges can be caught from the border line to 20 units outside it. For a rectangle of 100 to 200
  // both ways, (210, 95) catches right and top, giving kGrabNeSw.
  if (r.left - x <= 20 && x - r.right <= 20 && r.top - y <= 20 && y - r.bottom <= 20) {
    g.edges.left = x <= r.left;
    g.edges.right = x >= r.right;
    g.edges.top = y <= r.top;
    g.edges.bottom = y >= r.bottom;
    const bool side = g.edges.left || g.edges.right;
    const bool end = g.edges.top || g.edges.bottom;
    if (side && end) {
      g.grab = (g.edges.top && g.edges.right) || (g.edges.bottom && g.edges.left) ? kGrabNeSw
                                                                                  : kGrabNwSe;
    } else if (side) {
      g.grab = kGrabWE;
    } else if (end) {
      g.grab = kGrabNS;
    }
  }
  return g;
}

BandPlacement PlaceRubberBand(const Rect& k, int32_t dx, int32_t dy, bool autoScroll,
                              const ViewPort& v) {
  BandPlacement p;
  bool down, right;
  // The drag's direction decides which side may scroll; with no movement, the order of the band's
  // raw corners does, so it must be read before they are sorted.
  if (dx != 0 || dy != 0) {
    down = dy >= 0;
    right = dx >= 0;
  } else {
    down = k.bottom >= k.top;
    right = k.right >= k.left;
  }
  p.rect = {std::min(k.left, k.right), std::min(k.top, k.bottom), std::max(k.left, k.right),
            std::max(k.top, k.bottom)};
  if (!autoScroll) return p;
  const double z = v.zoom;
  const Rect& r = p.rect;
  // A band as large as the view or larger does not scroll on that axis. At zoom 1, unscrolled with
  // 500 visible, a bottom of 480 scrolls down, as 480 + 25 passes 500.
  if ((r.bottom - r.top) * z < v.visibleHeight) {
    if (down && (r.bottom + 25) * z >= v.yScroll + v.visibleHeight) p.scrollY = 100;
    if (!down && (r.top - 25) * z <= v.yScroll) p.scrollY = -100;
  }
  if ((r.right - r.left) * z < v.visibleWidth) {
    if (right && (r.right + 25) * z >= v.xScroll + v.visibleWidth) p.scrollX = 100;
    if (!right && (r.left - 25) * z <= v.xScroll) p.scrollX = -100;
  }
  return p;
}

int32_t DragOverScroll(int32_t p, double zoom, int32_t position, int32_t controlExtent,
                       int32_t maxScroll, bool halfResolution) {
  // Distance from the view's near edge. The step grows as it shrinks: at 10 the position drops by
  // 30, and past the edge by the full 40, never below 0.
  const int32_t t = Whole(p * zoom - position);
  if (t <= 39) return std::max(0, position + std::max(t, 0) - 40);
  // The same from the far edge, stopping at maxScroll; halfResolution halves the control's extent
  // first.
  const int32_t b = Whole(controlExtent / (halfResolution ? 2.0 : 1.0) - t);
  if (b <= 39) return std::min(maxScroll, position - std::max(b, 0) + 40);
  return position;
}

}  // namespace docwindow
