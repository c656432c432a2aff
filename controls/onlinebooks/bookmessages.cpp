// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/bookmessages.h"

#include "platform/core/notices.h"

namespace bibliant {

void ShowMessage(const std::string& text) { zt::ShowNotice(text, zt::mb::kExclamation); }

}  // namespace bibliant
