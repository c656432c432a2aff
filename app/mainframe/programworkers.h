// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_PROGRAMWORKERS_H
#define APP_MAINFRAME_PROGRAMWORKERS_H

// Fills the frame's workers with the procedures that exist so far: the user
// settings, the program-wide state, help and the hidden host forms.  The
// program calls it once before the frame loads.

namespace mainframe {

void RegisterProgramWorkers();

}  // namespace mainframe

#endif  // APP_MAINFRAME_PROGRAMWORKERS_H
