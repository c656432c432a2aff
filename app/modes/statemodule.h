// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_STATEMODULE_H
#define APP_MODES_STATEMODULE_H

// The primitives through which every change to a command's enabled,
// visible or checked state goes.  Each looks the command up in the main
// frame's command bar by id (without regard to case) and writes it; an id
// the bar does not hold, or no bar yet, is reported as "EnableTool: ",
// "ShowTool: " or "CheckTool: " followed by the id, and nothing else
// happens.  Nothing is shown to the user.
//
// CheckTool raises app::CommandEchoSuppressed for the time it writes and
// lowers it on every way out, a failing write included.

#include <string>

namespace StateModule {

void EnableTool(const std::string& id, bool enabled);
void ShowTool(const std::string& id, bool visible);
void CheckTool(const std::string& id, bool checked);

}  // namespace StateModule

#endif  // APP_MODES_STATEMODULE_H
