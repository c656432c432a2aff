// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_ANCHORPICTURES_H
#define APP_PAGEVIEW_ANCHORPICTURES_H

// The pictures of voice-note and bookmark anchors on a page image:
// "Sound", "SoundSelected" and "Bookmark", large (64 pixels) or small (32),
// each drawn the first time it is asked for and shared from then on by
// the pages of the page view that owns them (UI thread).  An unknown name
// gives no picture.

#include <map>
#include <string>
#include <utility>

#include "controls/pageimage/picture.h"

namespace pageview {

class AnchorPictures {
 public:
  Docuvant::PicturePtr Picture(const std::string& name, bool large);

 private:
  std::map<std::pair<std::string, bool>, Docuvant::PicturePtr> drawn_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_ANCHORPICTURES_H
