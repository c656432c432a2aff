// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_WEBCOMMANDS_H
#define APP_FRAME_WEBCOMMANDS_H

// Read the Web in the frame: its command (with an optional web address),
// hiding it at load where web reading cannot work, and the browser
// add-on's start from the command line or a later start's hand-over.

#include <string>

namespace mainframe {

class frmMDI;
struct FrameNeighbours;

void FillWebCommands(frmMDI& frame);
// The command's work: the app bar for the program already attached, or a
// new web reading; the frame's window state is kept for its end.
void ReadTheWeb(frmMDI& frame, const std::string& link);
// The load's check: the commands hidden when web reading cannot work.
void HideReadTheWebWhereImpossible(FrameNeighbours& n);
// "-firefox": browser mode and the add-on's listener, unless on already.
void StartBrowserLink(FrameNeighbours& n);

}  // namespace mainframe

#endif  // APP_FRAME_WEBCOMMANDS_H
