// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_VIEWSTATE_H
#define APP_PAGEVIEW_VIEWSTATE_H

// The page view's program-wide state: the fit codes, and the values its
// host keeps: the
// image tool state, the window of the latest selection, the status-text
// lock, the navigator and thumbnail settings, the word selection's mouse
// state.  UI thread only.

#include <cstdint>

namespace app {

// How a page is fitted when it is shown.
enum ImageFitCode : int16_t {
  kFitHeight = 0,
  kFitWidth = 1,
  kFitTextHeight = 2,
  kFitTextWidth = 3,
  kFitMyZoom = 4,
};

// "MyZoomValue" and "ImageDefaultFitCode" of the user's View settings.
int16_t MyZoomPercent();
int16_t DefaultFitCode();

}  // namespace app

namespace pageview {

// The word selection's mouse and keyboard state, one for all windows.
struct SelectionMouseState {
  int32_t AnchorPosition = -1;
  int32_t CurrentPosition = -1;
  int16_t PressShiftState = 0;
  bool DoubleClickSeen = false;
  int32_t DragStartX = -1;
  int32_t DragStartY = -1;
  bool DraggingSelection = false;
  bool SelectionExtendsForward = true;
  int32_t GoalColumn = -1;
};

// The page view's program-wide values, kept by its host
// (PageViewPorts::State()).
struct ViewState {
  // 0 idle, 1 the image-area selector (other values belong to the window
  // and the editors).
  int16_t rubberBandMode = 0;
  // The window of the latest image selection or imaging operation.
  int16_t selectionDocTag = 0;
  // While set, status texts are not written.
  bool statusTextLocked = false;
  // "Auto-Scroll Images" off: the scroll-to operations do nothing.
  bool autoScrollImagesOff = false;
  // The navigator pane is shown ("ShowThumbnail").
  bool thumbnailPaneShown = false;
  // 1..6, "ThumbnailSize"; 0 until the settings hand theirs in, so that
  // the first size given is taken and its menu entry checked.
  int16_t thumbnailSizeCode = 0;
  // 0 large, 1 small, "AnchorSize".
  int16_t anchorSize = 0;
  // The image background colour number ("ImageBackgroundColor").
  int16_t imageBackgroundColorNumber = 15;
  SelectionMouseState selection;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_VIEWSTATE_H
