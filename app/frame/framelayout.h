// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMELAYOUT_H
#define APP_FRAME_FRAMELAYOUT_H

// The main frame's sizes, in twips: what the bars take, what is left for
// document windows, and how a normal-state frame is held on the screen.

#include <cstdint>

#include "app/frameface/framestate.h"

namespace mainframe {

// The frame and its parts as the layout reads them.
struct FrameSizes {
  int32_t frameWidth = 0;   // outside size
  int32_t frameHeight = 0;
  int32_t borderX = 0;      // the sizing frame, one side
  int32_t borderY = 0;
  int32_t captionHeight = 0;
  int32_t statusBarHeight = 375;
  int32_t thumbHolderWidth = 0;  // 0 when the holder is hidden
  int32_t rulerHeight = 0;       // the active document's ruler, when shown
  // The holders' heights.
  int32_t tb0Large = 780, tb0Small = 330, tb1Large = 780, tb1Small = 330;
  int32_t tb2 = 1215, tb3 = 1215;
};

// The height of the shown bars.
int32_t BarHeightSum(const BarState& bars, const FrameSizes& s);
// The height left for document windows (100 when the bars take it all).
int32_t CalcClientHeight(const BarState& bars, const FrameSizes& s);
int32_t CalcClientWidth(const FrameSizes& s);
// From the frame's outer top edge to the top of the document area's contents.
int32_t CalcToolbarHeight(const BarState& bars, const FrameSizes& s);

struct Rect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};
// A normal-state frame held on the screen: a negative left or top becomes
// 0, then a frame running past the right or bottom edge is cut to end
// there.
Rect HoldOnScreen(Rect frame, int32_t screenWidth, int32_t screenHeight);

// A saved placement put back on the screen (a monitor that held it may be
// gone): no larger than the screen, and moved so that all of it shows.
Rect BringOnScreen(Rect frame, int32_t screenWidth, int32_t screenHeight);

// Twips per pixel times a metric, rounded to nearest with halves to even.
int32_t MetricTwips(double twipsPerPixel, double metric);

}  // namespace mainframe

#endif  // APP_FRAME_FRAMELAYOUT_H
