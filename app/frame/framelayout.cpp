// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/framelayout.h"

#include <cmath>

namespace mainframe {

// Works out frame sizes by plain arithmetic on the values passed in, keeping no state. The sum of
// the shown bars feeds both the client height and the toolbar height, so the two agree on what the
// bars take. A button size of 1 picks the small height and any other value the large one.
int32_t BarHeightSum(const BarState& bars, const FrameSizes& s) {
  int32_t sum = 0;
  if (bars.buttonBarOneVisible) sum += bars.buttonBarOneButtonSize == 1 ? s.tb0Small : s.tb0Large;
  if (bars.buttonBarTwoVisible) sum += bars.buttonBarTwoButtonSize == 1 ? s.tb1Small : s.tb1Large;
  if (bars.comboBarOneVisible) sum += s.tb2;
  if (bars.comboBarTwoVisible) sum += s.tb3;
  return sum;
}

int32_t CalcClientHeight(const BarState& bars, const FrameSizes& s) {
  // The menu bar counts as tall as the caption.
  int32_t h = s.frameHeight - BarHeightSum(bars, s) - s.captionHeight;
  if (bars.mainMenuVisible) h -= s.captionHeight;
  if (bars.statusBarOn) h -= s.statusBarHeight;
  h -= 2 * s.borderY;
  // A 6000 high frame with one 780 bar, caption and menu of 300 each, status bar 375 and borders
  // of 60 leaves 4125.
  return h < 0 ? 100 : h;
}

int32_t CalcClientWidth(const FrameSizes& s) {
  return s.frameWidth - 2 * s.borderX - s.thumbHolderWidth;
}

int32_t CalcToolbarHeight(const BarState& bars, const FrameSizes& s) {
  int32_t h = s.rulerHeight + BarHeightSum(bars, s) + s.captionHeight;
  if (bars.mainMenuVisible) h += s.captionHeight;
  return h + s.borderY;
}

Rect HoldOnScreen(Rect r, int32_t screenWidth, int32_t screenHeight) {
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.left + r.width > screenWidth) r.width = screenWidth - r.left;
  if (r.top + r.height > screenHeight) r.height = screenHeight - r.top;
  return r;
}

Rect BringOnScreen(Rect r, int32_t screenWidth, int32_t screenHeight) {
  if (r.width > screenWidth) r.width = screenWidth;
  if (r.height > screenHeight) r.height = screenHeight;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  // The size was cut first, so this cannot make left negative. On a 12000 wide screen, left 10000
  // and width 4000 become left 8000.
  if (r.left + r.width > screenWidth) r.left = screenWidth - r.width;
  if (r.top + r.height > screenHeight) r.top = screenHeight - r.height;
  return r;
}

int32_t MetricTwips(double twipsPerPixel, double metric) {
  // Under the default rounding mode, 7.5 times 3 is 22.5 and gives 22.
  return static_cast<int32_t>(std::nearbyint(twipsPerPixel * metric));
}

}  // namespace mainframe
