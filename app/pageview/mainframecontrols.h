// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_MAINFRAMECONTROLS_H
#define APP_PAGEVIEW_MAINFRAMECONTROLS_H

// The page view's frame controls on the program's main frame: the status
// panels, the combo bars' page and zoom boxes, the navigator holder.  The
// frame and its bars are looked up at each call, so this is installed once
// before the frame exists; without a frame every call does nothing.

namespace pageview {

void InstallMainFrameControls();

}  // namespace pageview

#endif  // APP_PAGEVIEW_MAINFRAMECONTROLS_H
