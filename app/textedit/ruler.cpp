// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/ruler.h"

#include <cmath>
#include <cstdlib>

#include "outside/richtext/textdocument.h"
#include "platform/forms/containers.h"
#include "platform/forms/control.h"

namespace Ruler {
namespace {

// Reach of a press on a margin line; the width of a tab stop's mark.
constexpr int32_t kReach = 90;
constexpr int32_t kTabMarkWidth = 150;

// Colours as 0x00BBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kDark = 0x808080, kFaint = 0xE0E0E0, kBlack = 0,
                   kRed = 0x0000FF, kBlue = 0xFF0000;

}  // namespace

std::vector<Tick> BuildTicks(int32_t screenWidthTwips, int16_t units) {
  const double unit = units == 1 ? kTwipsPerCentimeter : kTwipsPerInch;
  // The width is rounded to the nearest quarter unit: 15360 twips in inches make 42.67 quarters,
  // so 43 ticks, the last one at 15480, just past the edge.
  const int count = static_cast<int>(std::lround(screenWidthTwips / unit * 4));
  std::vector<Tick> ticks;
  ticks.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int k = 1; k <= count; ++k) {
    Tick t;
    // Each place is worked out from k, not added to the one before, so rounding does not build up.
    // A quarter centimetre is 141.75 twips: the ticks fall at 142, 284, 425 and then exactly 567.
    t.x = static_cast<int32_t>(std::lround(k * unit / 4));
    t.phase = k % 4;
    if (t.phase == 0) t.label = std::to_string(k / 4);
    ticks.push_back(t);
  }
  return ticks;
}

Markers ReadMarkers(const ATX45Lib::TextDocument& box, int32_t docWidth) {
  Markers m;
  m.left = std::max(0, box.LeftIndent());
  m.right = docWidth - std::max(0, box.RightIndent());
  for (int32_t i = 0; i < box.TabCount(); ++i) m.tabs.push_back(box.TabLocations(i));
  return m;
}

int32_t SetLeftMargin(ATX45Lib::TextDocument& box, int32_t left, bool lowerPane) {
  if (lowerPane || left < 1) left = kDefaultLeft;
  box.SetLeftIndent(left);
  return left;
}

int32_t SetRightMargin(ATX45Lib::TextDocument& box, int32_t right, bool lowerPane) {
  // Zeroing the value here lets the next test turn it into the default, so the lower pane gets 360
  // whatever was passed.
  if (lowerPane) right = 0;
  if (right < 1) right = kDefaultRight;
  box.SetRightIndent(right);
  return right;
}

bool ToggleTabStop(ATX45Lib::TextDocument& box, int32_t x, int32_t twipsPerPixelX) {
  // At 15 twips a pixel the reach is 75 + 240 = 315, and the test below is strict: a stop 314
  // twips away is removed, one 315 away is not. A scale of 0 or less counts as 15.
  const int32_t reach = kTabMarkWidth / 2 + 16 * (twipsPerPixelX > 0 ? twipsPerPixelX : 15);
  for (int32_t i = 0; i < box.TabCount(); ++i) {
    const int32_t at = box.TabLocations(i);
    if (std::abs(at - x) < reach) {
      // Returning at once keeps the loop from going on over a list that has just changed. With two
      // stops in reach, the first in the box's order goes, not the nearest.
      box.SetTabDel(static_cast<float>(at));
      return false;
    }
  }
  // A place left of the text can still remove a stop in reach, but adds none.
  if (x < 0) return false;
  box.SetTabAdd(static_cast<float>(x));
  return true;
}

int32_t DragMargin(const Markers& markers, int which, int32_t x, int32_t& lastX,
                   int32_t windowWidth) {
  constexpr int32_t kDeadBand = 20, kApart = 1000;
  if (which == 1) {
    if (std::abs(x - lastX) <= kDeadBand) return markers.left;
    // The limits return without touching lastX, so the dead band is still measured from the last
    // place where the line followed the mouse. With the right line at 9000, a drag to 8500 gives
    // 8000.
    if (x > markers.right - kApart) return markers.right - kApart;
    if (x < kDefaultLeft) return kDefaultLeft;
    lastX = x;
    return x;
  }
  if (std::abs(x - lastX) <= kDeadBand) return markers.right;
  if (x < markers.left + kApart) return markers.left + kApart;
  if (x > windowWidth - 300) return windowWidth - 425;
  lastX = x;
  return x;
}

int HitMargin(const Markers& markers, int32_t x) {
  const int32_t toLeft = std::abs(x - markers.left), toRight = std::abs(x - markers.right);
  // Where both lines are in reach the nearer one wins, and a tie goes to the left: with lines at
  // 100 and 200, a press at 150 takes the left, one at 151 the right.
  if (toLeft <= kReach && toLeft <= toRight) return 1;
  if (toRight <= kReach) return 2;
  return 0;
}

void Paint(zt::forms::Canvas& c, const std::vector<Tick>& ticks, const Markers& markers, bool enabled,
           int32_t twipsPerPixelX) {
  const int32_t tpp = twipsPerPixelX > 0 ? twipsPerPixelX : 15;
  auto px = [tpp](int32_t twips) { return static_cast<int>(twips / tpp); };
  const int w = c.Width(), h = c.Height();
  c.FillRect(0, 0, w, h, zt::forms::Colour(enabled ? kWhite : kGrey));
  const zt::forms::Colour ink(enabled ? kBlack : kFaint);
  c.DrawLine(0, h / 2, w, h / 2, zt::forms::Colour(enabled ? kBlack : kDark), 1);
  zt::forms::Font font;
  font.size = 7;
  for (const Tick& t : ticks) {
    const int x = px(t.x);
    // The ticks run from left to right, so the first one beyond the canvas ends the scale.
    if (x > w) break;
    int top = h / 4, bottom = h / 2 + h / 4;
    if (t.phase == 0) {
      top = 2;
      bottom = h - 2;
    } else if (t.phase != 2) {
      top = h / 2 - h / 8;
      bottom = h / 2 + h / 8;
    }
    c.DrawLine(x, top, x, bottom, ink, 1);
    if (!t.label.empty()) c.DrawText(x - 16, 0, 14, h / 2, t.label, font, ink);
  }
  for (int32_t tab : markers.tabs) {
    const int x = px(tab), d = std::max(4, h / 4);
    // The larger disc goes down first and leaves a one-pixel rim around the mark when the ruler is
    // grey.
    c.FillEllipse(x - 1, 1, d + 2, d + 2, zt::forms::Colour(enabled ? kBlack : kDark));
    c.FillEllipse(x, 2, d, d, zt::forms::Colour(enabled ? kBlack : kFaint));
  }
  if (!enabled) return;
  c.DrawLine(px(markers.left), 0, px(markers.left), h, zt::forms::Colour(kRed), 3);
  c.DrawLine(px(markers.right), 0, px(markers.right), h, zt::forms::Colour(kBlue), 3);
}

}  // namespace Ruler
