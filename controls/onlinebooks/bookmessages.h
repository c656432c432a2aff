// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKMESSAGES_H
#define CONTROLS_ONLINEBOOKS_BOOKMESSAGES_H

// The control's few messages to the user (a second run of all sites, a
// site removed while they run).  The program installs a handler that shows
// a message box; without one they go to the program's reporter.  Called on
// the control's thread only, never on a worker.

#include <functional>
#include <string>

namespace bibliant {

using MessageHandler = std::function<void(const std::string& text)>;
void SetMessageHandler(MessageHandler handler);
void ShowMessage(const std::string& text);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKMESSAGES_H
