// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_STARTUPWINDOWS_H
#define APP_MAINFRAME_STARTUPWINDOWS_H

namespace mainframe {

// Starts the windowing runtime and installs the start-up windows (splash,
// user-name window, main frame) into app::Windows.  Call first in main.
void InstallStartupWindows(int& argc, char** argv);

}  // namespace mainframe

#endif  // APP_MAINFRAME_STARTUPWINDOWS_H
