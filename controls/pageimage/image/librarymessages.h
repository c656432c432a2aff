// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_LIBRARYMESSAGES_H
#define CONTROLS_PAGEIMAGE_IMAGE_LIBRARYMESSAGES_H

// Messages of the image library (a refused mask, an operation an image kind
// does not have).  They may arise on rendering threads, so they go by the
// program's one road for notices (platform/core/notices.h), which shows
// them on the UI thread.

#include <string>

namespace ZNDImage {

void ShowLibraryMessage(const std::string& text, const std::string& title = "Error");

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_LIBRARYMESSAGES_H
