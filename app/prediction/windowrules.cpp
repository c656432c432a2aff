// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/windowrules.h"

#include <algorithm>
#include <cmath>

namespace WPModule {

namespace {

// Nearest integer, halves to the even one.
int32_t Rnd(double v) {
  // floor rounds down below zero too, so the fraction d is never negative and one test serves both
  // signs. 2.5 gives 2, 3.5 gives 4, and -2.5 floors to -3, which is odd, and goes up to -2.
  const double f = std::floor(v);
  const double d = v - f;
  int64_t r = static_cast<int64_t>(f);
  if (d > 0.5 || (d == 0.5 && (r % 2 != 0))) ++r;
  return static_cast<int32_t>(r);
}

// Saturates at the int16_t limits, so a very large design value can't wrap to a negative size.
int16_t S(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

// Level 1 is the design itself and the other four are scaled from it. The box's height and left
// edge move by the same twips as the button, so the gap between the two stays the same at each
// level.
std::array<WPSizeLevel, 5> BuildSizeLevels(const WindowDesign& d, int twipsPerPixelY) {
  const double t = twipsPerPixelY;
  const int32_t p = std::max(1, Rnd(t));
  const double factors[5] = {0.8, 1.0, 1.2, 1.4, 1.6};
  const double thresholds[4] = {0.9, 1.2, 1.4, 1.6};
  const double fonts[5] = {-2, 0, 2, 4, 8};
  std::array<int32_t, 5> b{}, h{};
  for (int k = 0; k < 5; ++k) {
    b[k] = k == 1 ? d.buttonWidth : Rnd(factors[k] * d.buttonWidth);
    // The height is cut down to whole pixels by the integer division. At 15 twips a pixel, level 0
    // of a 360 button is 288 / 15 = 19 pixels, so 285 twips.
    h[k] = k == 1 ? d.buttonHeight : Rnd(t * (Rnd(factors[k] * d.buttonHeight) / p));
  }
  std::array<WPSizeLevel, 5> levels{};
  for (int k = 0; k < 5; ++k) {
    WPSizeLevel& l = levels[k];
    // The last level has no level above it. Its 0 is never compared, as LevelForWidth stops at
    // index 3.
    l.threshold = k < 4 ? S(Rnd(thresholds[k] * d.width)) : 0;
    l.buttonWidth = S(b[k]);
    l.buttonHeight = S(h[k]);
    l.boxHeight = S(k == 0 ? d.boxHeight - (h[1] - h[0]) : d.boxHeight + (h[k] - h[1]));
    l.boxLeft = S(k == 0 ? d.boxLeft - (b[1] - b[0]) : d.boxLeft + (b[k] - b[1]));
    l.fontSize = S(Rnd(d.fontSize + fonts[k]));
    l.bold = k >= 2;
  }
  return levels;
}

// Widening looks from the highest threshold down, narrowing from the lowest up, so a jump over
// several thresholds lands on the outermost one. With thresholds 2484, 3312, 3864 and 4416, going
// from 2400 to 3900 gives level 3 at once.
int LevelForWidth(const std::array<WPSizeLevel, 5>& levels, int32_t width, int32_t lastWidth) {
  if (width >= lastWidth) {
    for (int k = 3; k >= 0; --k) {
      if (width > levels[k].threshold && lastWidth < levels[k].threshold) return k + 1;
    }
  } else {
    for (int k = 0; k <= 3; ++k) {
      if (width < levels[k].threshold && lastWidth > levels[k].threshold) return k;
    }
  }
  return -1;
}

int32_t BoxCountFor(int screenWidthPixels, int32_t maxChoices) {
  const int32_t count = screenWidthPixels >= 1000 ? 40 : 30;
  return std::max<int32_t>(1, std::min(count, maxChoices));
}

Placement FirstPlacement(bool followCaret, int16_t storedTop, int16_t storedLeft,
                         int32_t screenWidth, int32_t windowWidth, int32_t windowHeight,
                         const WorkArea& area) {
  Placement p;
  // A stored pair of -22 and -22 counts as no stored place. One of the two alone is taken as a
  // real coordinate.
  if (followCaret || (storedTop == -22 && storedLeft == -22)) {
    p.top = 1000;
    p.left = screenWidth - (windowWidth + 500);
    return p;
  }
  p.top = storedTop;
  p.left = storedLeft;
  // area.height and area.width are compared as the bottom and right edges. With a bottom of 12000
  // and a window 3000 high, a stored top of 12500 becomes 9000.
  if (p.top < area.top)
    p.top = area.top;
  else if (p.top > area.height)
    p.top = area.height - windowHeight;
  if (p.left < area.left)
    p.left = area.left;
  else if (p.left > area.width)
    p.left = area.width - windowWidth;
  return p;
}

Placement PlaceBesideCaret(const WorkArea& area, int32_t y, int32_t x, int32_t lineHeight,
                           int32_t windowWidth, int32_t windowHeight, int twipsPerPixelX) {
  Placement p;
  if (area.height >= y + windowHeight) {
    p.top = y;
  } else {
    // y is the bottom of the line, so the line's height is taken off as well as the window's. With
    // y 10000, a line of 378 and a window of 3000, the top is 6472 and the window ends 150 twips
    // above the line.
    p.top = y - (windowHeight + lineHeight + 150);
    if (area.top > p.top) {
      // Too tall for either side: held at the top, over the line.
      p.top = area.top;
      p.coversLine = true;
    }
  }
  // A window lying over the line stands further from the caret, to leave the typed word in view:
  // 300 twips instead of 45 at 15 twips a pixel.
  const int32_t gap = (p.coversLine ? 20 : 3) * twipsPerPixelX;
  if (area.width > x + gap + windowWidth)
    p.left = x + gap;
  else
    p.left = x - (windowWidth + gap);
  if (area.left > p.left)
    p.left = area.left;
  else if (area.width < p.left + windowWidth)
    p.left = area.width - windowWidth;
  return p;
}

int32_t NoteLineHeight(double pointSize) { return Rnd(27.0 * pointSize); }

int32_t FallbackLineHeight(int32_t fontSize) {
  return fontSize == -4096 || fontSize <= 0 ? 378 : 27 * fontSize;
}

}  // namespace WPModule
