// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_ANCHORPICTURES_H
#define APP_PAGEVIEW_ANCHORPICTURES_H

// The pictures of voice-note and bookmark anchors on a page image:
// "Sound", "SoundSelected" and "Bookmark", large (64 pixels) or small (32),
// drawn once and shared (UI thread).  An unknown name gives no picture.

#include <string>

#include "controls/pageimage/picture.h"

namespace pageview {

Docuvant::PicturePtr AnchorPicture(const std::string& name, bool large);

}  // namespace pageview

#endif  // APP_PAGEVIEW_ANCHORPICTURES_H
