// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speechmessages.h"

#include "platform/core/notices.h"

namespace vocalon {

// Passes text and caption on, swapping their order around the button choice.
void ShowMessage(const std::string& text, const std::string& caption) {
  zt::ShowNotice(text, zt::mb::kOk, caption);
}

}  // namespace vocalon
