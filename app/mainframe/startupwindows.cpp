// Zandrel Tessaly - GPL-3.0-or-later
// Placeholder until the windows exist: start-up runs without them.
#include "app/mainframe/startupwindows.h"

namespace mainframe {
void InstallStartupWindows(int&, char**) {}
}  // namespace mainframe
