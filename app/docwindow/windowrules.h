// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WINDOWRULES_H
#define APP_DOCWINDOW_WINDOWRULES_H

// The document window's rules as plain functions of their inputs, so they
// are tested without a window: the caption with its status suffix, the
// arrangement of the controls in twips, the note separator drag, the zoom
// limits and text sizes, the thumbnail navigator's view rectangle, and the
// rubber band's hit test and placement.

#include <cstdint>
#include <functional>
#include <string>

#include "app/docwindow/windowstate.h"

namespace docwindow {

// A value to the nearest whole number, a half to the even neighbour.
int32_t Whole(double value);

// ---- caption ----------------------------------------------------------------

struct CaptionState {
  bool fileReadOnly = false;
  bool editable = true;
  bool zoneEditor = false;  // the window is the zone editor's document
  bool hfEditor = false;    // ... the header/footer editor's
};

struct CaptionResult {
  std::string caption;
  bool newUntitled = false;  // an "Untitled: n" caption was made
  // The document's untitled flag after the caption: unchanged for a crash
  // backup or an "Untitled: " name.
  bool untitled = true;
};

// The caption for a new name; nextUntitled gives the next untitled number.
CaptionResult BuildCaption(const std::string& name, const CaptionState& state, bool wasUntitled,
                           const std::function<int()>& nextUntitled);
// The suffix the state gives ("" none).
std::string CaptionSuffix(const CaptionState& state);
// The caption without its status suffix.
std::string CaptionName(const std::string& caption);

// ---- layouts ----------------------------------------------------------------

enum class Arrangement { kNone, kBrowser, kDictionaryHelp, kThumbnail, kSplitText, kSplitImage,
                         kFullImage, kText };

struct LayoutInput {
  int32_t H = 0, W = 0;  // inner size, twips
  bool minimized = false;
  bool showsBrowser = false;   // display kind web browser
  bool dictionary = false;     // dictionary window
  bool helpFile = false;
  bool tipFile = false;  // the Tip of the Day: a note to read, no ruler
  bool thumbView = false;
  bool subDocumentType2 = false;  // a note pane beside its text
  bool imageVisible = false;      // the page image control is visible
  bool displayPicture = false;    // display kind page image
  bool editUnderlyingText = false;
  bool showRuler = true;          // setting ShowRuler
  bool lendsText = false;         // text lent by an attached application
  bool editable = true;
  bool readOnlyOrEditingOff = false;
  int32_t rulerHeight = 0;        // R
  int32_t separatorBorder = 1;    // B, pixels
  int32_t twipsPerPixelY = 15;
  int32_t closeBoxWidth = 0;
  int32_t outerWidth = 0;         // the window's outer width
  float noteRatio = 0.25f;
};

struct Place {
  bool shown = false;
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Place&) const = default;
};

struct Layout {
  Arrangement arrangement = Arrangement::kNone;
  Place image, text1, text2, thumbnails, browser, closeBox;
  bool rulerShown = false;
  bool rulerActive = false;
  bool separatorShown = false;
  int32_t separatorX1 = 0, separatorX2 = 0, separatorY = 0;
  // DocWidth of the boxes (0: unchanged).
  int32_t text1DocWidth = 0, text2DocWidth = 0;
  // The lower pane is the box in use after the layout.
  bool lowerBoxInUse = false;
  bool editOcrTools = false;
};

// The arrangement and every control's place; kNone when nothing is laid
// out (minimised, no size).
Layout ComputeLayout(const LayoutInput& in);

// The separator band: y within half the line's thickness of it.
bool InSeparatorBand(int32_t y, int32_t separatorY, int32_t border, int32_t twipsPerPixelY);

struct SeparatorDrag {
  int32_t upperHeight = 0;
  int32_t lowerTop = 0, lowerHeight = 0;
  int32_t separatorY = 0;
  float noteRatio = 0.25f;
  int32_t dragY = 0;  // the last accepted position
};
// One move of the drag to y in a window of inner height H; true when the
// panes were resized.
bool DragSeparatorTo(SeparatorDrag& drag, int32_t y, int32_t H);

// ---- zoom -------------------------------------------------------------------

inline constexpr int16_t kMinPictureZoom = 25;
inline constexpr int16_t kMaxPictureZoom = 2000;
inline constexpr int16_t kMinTextZoom = 80;
inline constexpr int16_t kMaxTextZoom = 720;

bool PictureZoomAllowed(int32_t percent);
// The text zoom within its limits; message gets the text shown when the
// zoom was out of them ("" when it was not).
int16_t ClampTextZoom(int32_t percent, std::string& message);
// The font size of plain text at a zoom (10 points is 100 %).
int32_t PlainTextFontSize(int32_t percent);

// The navigator's view rectangle, fractions of the page, from the scroll
// positions, the control's visible client size and the zoomed page size,
// all in the control's zoomed pixels.
struct ViewFractions {
  double left = 0, top = 0, width = 0, height = 0;
};
ViewFractions NavigatorRect(int32_t xScroll, int32_t yScroll, int32_t visibleWidth,
                            int32_t visibleHeight, int32_t zoomedWidth, int32_t zoomedHeight);

// ---- rubber band ------------------------------------------------------------

// What a press at (x, y) grabs of the rectangle (grab code and moving
// edges).
struct Grab {
  int16_t grab = kGrabNothing;
  Edges edges;
};
Grab RubberBandHitTest(const Rect& rect, int32_t x, int32_t y);

// The rectangle spanned by the corners, and the auto-scroll steps a drag
// asks for (0, -100 or +100, zoomed units).
struct BandPlacement {
  Rect rect;
  int32_t scrollX = 0, scrollY = 0;
};
struct ViewPort {
  double zoom = 1.0;
  int32_t xScroll = 0, yScroll = 0, visibleWidth = 0, visibleHeight = 0;
};
BandPlacement PlaceRubberBand(const Rect& corners, int32_t dx, int32_t dy, bool autoScroll,
                              const ViewPort& view);

// The drag-over auto-scroll of one axis: the new scroll position (zoomed
// units) for a point p (image pixels).
int32_t DragOverScroll(int32_t p, double zoom, int32_t position, int32_t controlExtent,
                       int32_t maxScroll, bool halfResolution);

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WINDOWRULES_H
