// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_SPLITWORK_H
#define CONTROLS_PAGEIMAGE_IMAGE_SPLITWORK_H

// Work in bands [0, count) that do not depend on one another, run by the
// caller and a helper thread kept for it together: each takes the next
// band left until none is, so a helper that wakes late, or runs on a busy
// processor, does fewer.  Returns when every band has run; a helper that
// had not begun when the bands ran out is not waited for.  When the helper
// is at another caller's bands, every band runs here.  The first exception
// of a band is rethrown here once the bands under way ended (those not yet
// begun are skipped).

#include <functional>

namespace ZNDImage {

void RunBands(int count, const std::function<void(int band)>& band);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_SPLITWORK_H
