// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_FRAMECOMMANDS_H
#define APP_MAINFRAME_FRAMECOMMANDS_H

// The main frame's own command procedures (files, editing, windows, help,
// the tip of the day, the toolbar pop-up, the main menu), filled into the
// command table.  Most settle the frame ("frmMDI.PrepareForCommand"),
// speak a confirmation and hand the work to a worker of another
// subsystem; a worker that is not there yet tells the user
// "<caption>: not available yet".

#include <cstdint>
#include <string>

namespace mainframe {

class frmMDI;

// Fills the targets for the frame; EmptyFrameCommands takes them out again.
void FillFrameCommands(frmMDI& frame);
void EmptyFrameCommands();

// Shows or hides the command bar's main menu bar and saves the choice.
void SetMainMenu(bool visible);
// Flips the main menu, unless it is the only bar left.
void ToggleMainMenu();
// The toolbar pop-up at the mouse, for the right button while right-button
// menus are on.
void ShowToolbarPopup(int16_t button);
// Shows or hides bar 0-3 from its toggle.
void ToolbarToggleClicked(int16_t bar);
// A bar's spoken name (its customisation's "ToolbarName").
std::string ToolbarName(int16_t bar);

}  // namespace mainframe

#endif  // APP_MAINFRAME_FRAMECOMMANDS_H
