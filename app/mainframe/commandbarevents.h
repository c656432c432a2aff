// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_COMMANDBAREVENTS_H
#define APP_MAINFRAME_COMMANDBAREVENTS_H

// The main frame's handlers of its command bar's five events, the exit
// command and the speakable form of captions and key names.
//
// - A click runs the tool's command (HandleToolClick).
// - A highlighted tool is spoken for users who listen to the interface:
//   its caption made speakable, ", checked" and ", disabled" as they
//   apply; "mnuReadPausePopup" is never spoken.
// - Every menu opening raises app::MenuOpenDepth and rebuilds the Window
//   menu from the open document windows (the first ten get an entry);
//   every closing lowers the depth, never below 0.
// - A right click on the bar opens the toolbar pop-up menu.

#include <cstdint>
#include <string>

#include "outside/commandbar/tavrix.h"

namespace mainframe {

class CommandBarEvents : public zt::commandbar::TavrixEvents {
 public:
  void ToolClick(zt::commandbar::Tool& tool) override;
  void ToolHighlight(zt::commandbar::Tool& tool) override;
  void MenuOpening() override;
  void MenuClosed() override;
  void BarRightClick(int32_t x, int32_t y) override;
};

void SpeakHighlightedTool(const zt::commandbar::Tool& tool);
// Names and tags "mnuWindow1".."mnuWindow10" after the open windows, checks
// the active one, shows or hides the separator and enables the two close
// commands.
void RebuildWindowMenu();

// Stops reading, shows the hourglass, clears app::ReadTheWebSessionEnded
// and starts the hidden host's shutdown timer (500 ms), so the program
// ends after the current event has finished.
void ExitCommand();

// A caption or key name as a speech engine pronounces it well: "Decrease"
// with a long e, "..." read out, the access mark dropped, "ADF" spelled,
// a closing parenthesis dropped, and the key after "Ctrl+" spelled out
// after ", Control ".
std::string SpeakKeyName(const std::string& text);

}  // namespace mainframe

#endif  // APP_MAINFRAME_COMMANDBAREVENTS_H
