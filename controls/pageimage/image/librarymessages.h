// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_LIBRARYMESSAGES_H
#define CONTROLS_PAGEIMAGE_IMAGE_LIBRARYMESSAGES_H

// Messages of the image library (a refused mask, an operation an image kind
// does not have).  They may arise on rendering threads, so the library
// never opens a window itself: the handler the control installs decides
// how to show them.  Without one they go to standard error.

#include <functional>
#include <string>

namespace ZNDImage {

using MessageHandler =
    std::function<void(const std::string& text, const std::string& title)>;

// Installs the handler (an empty one restores the default); thread-safe.
void SetMessageHandler(MessageHandler handler);
void ShowLibraryMessage(const std::string& text,
                        const std::string& title = "Error");

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_LIBRARYMESSAGES_H
