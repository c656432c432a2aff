// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_MAINFRAMEWINDOW_H
#define APP_MAINFRAME_MAINFRAMEWINDOW_H

// The program's main frame as start-up sees it: made, loaded and shown
// once, then run until it closes.

namespace mainframe {

class frmMDI;

// Makes and loads the frame (the install run loads it without showing).
frmMDI& LoadProgramMainFrame();
void ShowProgramMainFrame();
// Runs the windows until the frame has closed; 1 when it never came up.
int RunProgramMainLoop();
void ProgramCommandLineOperation();
// Ends the run's frame (after the loop).
void DestroyProgramMainFrame();

}  // namespace mainframe

#endif  // APP_MAINFRAME_MAINFRAMEWINDOW_H
