// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_SPLITWORK_H
#define CONTROLS_PAGEIMAGE_IMAGE_SPLITWORK_H

// Work in two independent parts, run side by side: one on a helper thread
// kept for it, the other on the caller.  Returns when both are done.  When
// the helper is already at another caller's part, both run here, one
// after the other.  An exception of either part is rethrown here, after
// both ended.

#include <functional>

namespace ZNDImage {

void RunSplit(const std::function<void()>& helperPart, const std::function<void()>& callerPart);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_SPLITWORK_H
