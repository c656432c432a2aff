// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_THUMBNAILS_THUMBNAILSFACE_H
#define APP_THUMBNAILS_THUMBNAILSFACE_H

// What the page view asks of the thumbnails: fill a window's thumbnail
// control (making the missing thumbnails first) and size it.  Implemented
// by the thumbnail procedures; the page view is given it by the program.
// UI thread only.

#include <cstdint>

namespace ThumbnailModule {

class ViewThumbnails {
 public:
  virtual ~ViewThumbnails() = default;
  virtual void ShowThumbnails(int16_t doc) = 0;
  // percent: the size setting's (0-1000).
  virtual void ApplyThumbnailSize(int16_t doc, int16_t percent) = 0;
};

}  // namespace ThumbnailModule

#endif  // APP_THUMBNAILS_THUMBNAILSFACE_H
