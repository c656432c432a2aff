// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_PROGRAMMAIN_H
#define APP_MAINFRAME_PROGRAMMAIN_H

namespace mainframe {

// The whole program, as main() runs it: the reporter, the speech engines,
// the windows of start-up, then the start-up itself.  While the program has
// no main frame yet it says on standard output how the start ended.
// Returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace mainframe

#endif  // APP_MAINFRAME_PROGRAMMAIN_H
