// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKMESSAGES_H
#define CONTROLS_ONLINEBOOKS_BOOKMESSAGES_H

// The control's few messages to the user (a second run of all sites, a
// site removed while they run) go the program's one road for notices.

#include <string>

namespace bibliant {

void ShowMessage(const std::string& text);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKMESSAGES_H
