// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_COMMANDBAREVENTS_H
#define APP_MAINFRAME_COMMANDBAREVENTS_H

// The main frame's side of its command bar: the exit command.

namespace mainframe {

// Stops reading, shows the hourglass, clears app::ReadTheWebSessionEnded
// and starts the hidden host's shutdown timer (500 ms), so the program
// ends after the current event has finished.
void ExitCommand();

}  // namespace mainframe

#endif  // APP_MAINFRAME_COMMANDBAREVENTS_H
