// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_WINDOWRULES_H
#define APP_PREDICTION_WINDOWRULES_H

// The prediction window's arithmetic, without a window: the five size
// levels its rows take as it is widened, the level a change of width lands
// on, how many rows are built and how many fit, where it goes first, and
// where it stands beside a caret.  Everything in twips.

#include <array>
#include <cstdint>

#include "app/prediction/predictionports.h"

namespace WPModule {

struct WPSizeLevel {
  int16_t threshold = 0;  // the width above which the next level starts
  int16_t buttonWidth = 0;
  int16_t buttonHeight = 0;
  int16_t boxHeight = 0;
  int16_t boxLeft = 0;
  int16_t fontSize = 0;
  bool bold = false;
};

// Design values of the window: its width, the number button's width and
// height, the word box's left and height, the words' font size.
struct WindowDesign {
  int32_t width = 2760;
  int32_t buttonWidth = 375;
  int32_t buttonHeight = 360;
  int32_t boxLeft = 480;
  int32_t boxTop = 360;
  int32_t boxHeight = 360;
  int32_t boxWidth = 2190;
  double fontSize = 9.75;
};

std::array<WPSizeLevel, 5> BuildSizeLevels(const WindowDesign& design, int twipsPerPixelY);

// The level a resize from lastWidth to width lands on; -1 when it crosses
// no threshold.
int LevelForWidth(const std::array<WPSizeLevel, 5>& levels, int32_t width, int32_t lastWidth);

// The number of word boxes built: 40 on a screen at least 1000 pixels
// wide, else 30 (30 also when the width is unknown, 0), at most maxChoices.
int32_t BoxCountFor(int screenWidthPixels, int32_t maxChoices);

// Where the window goes at its first placement of a load.
struct Placement {
  int32_t top = 0;
  int32_t left = 0;
  bool coversLine = false;
};
Placement FirstPlacement(bool followCaret, int16_t storedTop, int16_t storedLeft,
                         int32_t screenWidth, int32_t windowWidth, int32_t windowHeight,
                         const WorkArea& area);

// Beside a caret line whose bottom is at y, a caret at x: below the line
// when there is room, else above it; right of the caret when there is
// room, else left of it; inside the work area.
Placement PlaceBesideCaret(const WorkArea& area, int32_t y, int32_t x, int32_t lineHeight,
                           int32_t windowWidth, int32_t windowHeight, int twipsPerPixelX);

// A note's line height: 27 twips a point.
int32_t NoteLineHeight(double pointSize);
// The text box's when its line geometry fails: 378, or 27 a point.
int32_t FallbackLineHeight(int32_t fontSize);

}  // namespace WPModule

#endif  // APP_PREDICTION_WINDOWRULES_H
