// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_ONLINEGROUP_H
#define APP_ONLINE_FRONT_ONLINEGROUP_H

// What the online windows share: the settings group, and the modal dialog
// guard they raise for the time of a dialog.

#include "app/core/application.h"

namespace Online {

inline constexpr const char* kOnlineGroup = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Online";

}  // namespace Online

#endif  // APP_ONLINE_FRONT_ONLINEGROUP_H
