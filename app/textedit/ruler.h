// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_RULER_H
#define APP_TEXTEDIT_RULER_H

// The ruler above a text window's text: a scale in inches or
// centimetres with a tick every quarter unit, a red line at the left
// margin and a blue one at the right margin of the paragraph at the caret,
// and a round mark for each of its tab stops; grey and without margin
// lines for text that cannot be edited.  Dragging a margin line sets that
// indent; a double click adds a tab stop, or removes the one under it.
// Lengths are twips (1440 an inch).  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace ATX45Lib {
class TextDocument;
}
namespace zt::forms {
class Canvas;
}

namespace Ruler {

inline constexpr int32_t kTwipsPerInch = 1440;
inline constexpr int32_t kTwipsPerCentimeter = 567;
inline constexpr int32_t kDefaultLeft = 50;
inline constexpr int32_t kDefaultRight = 360;

struct Tick {
  int32_t x = 0;     // twips from the text's left
  int phase = 0;     // 0 whole unit, 2 half, 1 and 3 quarters
  std::string label;  // the unit's number on whole units
};

// The ticks that cover a screen of that width: units 0 inches, 1
// centimetres.
std::vector<Tick> BuildTicks(int32_t screenWidthTwips, int16_t units);

// What the ruler shows of the paragraph at the caret.
struct Markers {
  int32_t left = 0;   // the left margin line
  int32_t right = 0;  // the right margin line (the text width less the indent)
  std::vector<int32_t> tabs;
};
Markers ReadMarkers(const ATX45Lib::TextDocument& box, int32_t docWidth);

// The indents put on the box's selection: 0 (or less) gives the default;
// the lower pane always takes the defaults.  The value applied.
int32_t SetLeftMargin(ATX45Lib::TextDocument& box, int32_t left, bool lowerPane);
int32_t SetRightMargin(ATX45Lib::TextDocument& box, int32_t right, bool lowerPane);

// A double click at x: removes a tab stop within 16 screen pixels, else
// adds one there.  True when a stop was added.
bool ToggleTabStop(ATX45Lib::TextDocument& box, int32_t x, int32_t twipsPerPixelX);

// A press at x: which margin line it takes (0 none, 1 left, 2 right).
int HitMargin(const Markers& markers, int32_t x);

// The mouse at x while margin line which (1 left, 2 right) is dragged:
// where the line goes.  The margins stay 1000 twips apart; the left line
// stays at 50 or more, the right one within the window's width less 300
// (farther, it goes to the width less 425).  A move within 20 twips of
// lastX leaves the line; lastX follows a line that went to the mouse.
int32_t DragMargin(const Markers& markers, int which, int32_t x, int32_t& lastX,
                   int32_t windowWidth);

void Paint(zt::forms::Canvas& canvas, const std::vector<Tick>& ticks, const Markers& markers, bool enabled,
           int32_t twipsPerPixelX);

}  // namespace Ruler

#endif  // APP_TEXTEDIT_RULER_H
