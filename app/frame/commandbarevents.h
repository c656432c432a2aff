// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_COMMANDBAREVENTS_H
#define APP_FRAME_COMMANDBAREVENTS_H

// The main frame's handlers of its command bar's five events.
//
// - A click runs the tool's command (HandleToolClick).
// - A highlighted tool is spoken for users who listen to the interface:
//   its caption made speakable, ", checked" and ", disabled" as they
//   apply; "mnuReadPausePopup" is never spoken.
// - Every menu opening raises app::MenuOpenDepth and rebuilds the Window
//   menu from the open document windows (the first ten get an entry);
//   every closing lowers the depth, never below 0.  The first opening
//   decides whether Send To is offered (whether mail can be sent).
// - A right click on the bar opens the toolbar pop-up menu.
//
// Every tool of the bar is bound to its command as it is made.

#include <cstdint>

#include "outside/commandbar/tavrix.h"

namespace mainframe {

class CommandDispatcher;

// Gives every tool of the frame's command bar its command as the tool is
// made (BindCommand), so that a click carries it to the dispatcher.
class CommandBinder final : public zt::commandbar::ToolBinder {
 public:
  void Bind(zt::commandbar::Tool& tool) override;
};

class CommandBarEvents : public zt::commandbar::TavrixEvents {
 public:
  // dispatcher outlives the sink.
  explicit CommandBarEvents(CommandDispatcher& dispatcher) : d_(dispatcher) {}
  void ToolClick(zt::commandbar::Tool& tool) override;
  void ToolHighlight(zt::commandbar::Tool& tool) override;
  void MenuOpening() override;
  void MenuClosed() override;
  void BarRightClick(int32_t x, int32_t y) override;

 private:
  CommandDispatcher& d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_COMMANDBAREVENTS_H
