// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_VIEWSTATE_H
#define APP_PAGEVIEW_VIEWSTATE_H

// The page view's program-wide state: the zoom of image windows, the image
// tool state and rubber band, the window of the latest selection, the
// status-text lock, the navigator and thumbnail settings.  UI thread only.

#include <cstdint>

#include "app/docwindow/windowstate.h"

namespace app {

// How a page is fitted when it is shown.
enum ImageFitCode : int16_t {
  kFitHeight = 0,
  kFitWidth = 1,
  kFitTextHeight = 2,
  kFitTextWidth = 3,
  kFitMyZoom = 4,
};

// The document windows' zoom state itself, so that a zoom set here is the
// one the windows and the frame read.
using ZoomStateData = docwindow::ZoomState;
extern ZoomStateData& ZoomState;
// "MyZoomValue" and "ImageDefaultFitCode" of the user's View settings.
int16_t MyZoomPercent();
int16_t DefaultFitCode();

struct ImageRectData {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// 0 idle, 1 the image-area selector (other values belong to the window
// and the editors).
extern int16_t RubberBandMode;
extern ImageRectData ImageSelRect;
extern int16_t SelectionDocTag;
extern bool StatusTextLocked;
// "Auto-Scroll Images" off: the scroll-to operations do nothing.
extern bool gAutoScrollImagesOff;
// The colour-pick tool is on.
extern bool ColorPickMode;
// The page controls are enabled.
extern bool PageSelectionEnabled;
// The navigator pane is shown ("ShowThumbnail").
extern bool ThumbnailPaneShown;
// 1..6, "ThumbnailSize".
extern int16_t ThumbnailSizeCode;
// 0 large, 1 small, "AnchorSize".
extern int16_t AnchorSizeSetting;

// The point of the last right-button press in a document window, in the
// pressed control's coordinates.
struct PointData {
  int32_t x = 0, y = 0;
};
extern PointData gRightClickPoint;
// The image background colour number ("ImageBackgroundColor").
extern int16_t ImageBackgroundColorNumber;

// Back to the start-up values (tests).
void ResetPageViewState();

}  // namespace app

#endif  // APP_PAGEVIEW_VIEWSTATE_H
