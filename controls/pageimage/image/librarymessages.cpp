// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/librarymessages.h"

#include "platform/core/notices.h"

namespace ZNDImage {

// Passes the text to the notice service with an OK button and an exclamation icon.
void ShowLibraryMessage(const std::string& text, const std::string& title) {
  zt::ShowNotice(text, zt::mb::kOk | zt::mb::kExclamation, title);
}

}  // namespace ZNDImage
