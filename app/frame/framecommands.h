// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMECOMMANDS_H
#define APP_FRAME_FRAMECOMMANDS_H

// The main frame's own command procedures (files, editing, windows, help),
// filled into the frame's dispatcher, and the frame's share of the bars:
// the main menu bar, the toolbar pop-up, the bars' toggles.  Most
// procedures speak a confirmation and hand the work to one of the frame's
// neighbours.

#include <cstdint>
#include <string>

namespace PrefFileModule {
class PendingWrites;
class PrefFiles;
}
namespace zt::commandbar {
class Tavrix;
}
namespace app {
class Modes;
}

namespace mainframe {

class frmMDI;

// Fills the frame's targets into its dispatcher.
void FillFrameCommands(frmMDI& frame);

// Shows or hides the command bar's main menu bar and saves the choice
// among prefs (into pending when handed it).
void SetMainMenu(app::Modes& modes, PrefFileModule::PrefFiles& prefs, bool visible,
                 PrefFileModule::PendingWrites* pending = nullptr);
// The toolbar pop-up of the command bar at the mouse, for the right button
// while right-button menus are on; nothing without a bar.
void ShowToolbarPopup(PrefFileModule::PrefFiles& prefs, zt::commandbar::Tavrix* bar,
                      int16_t button);
// Shows or hides bar 0-3 from its toggle.
void ToolbarToggleClicked(frmMDI& frame, int16_t bar);
// A bar's spoken name (its customisation's "ToolbarName").
std::string ToolbarName(frmMDI& frame, int16_t bar);

}  // namespace mainframe

#endif  // APP_FRAME_FRAMECOMMANDS_H
