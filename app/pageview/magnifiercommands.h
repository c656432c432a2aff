// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_MAGNIFIERCOMMANDS_H
#define APP_PAGEVIEW_MAGNIFIERCOMMANDS_H

// The spoken-word magnifier's command in the program's command registry:
// the View menu's "Magnify Spoken Word", which prepares the active page,
// says what it is about to do and loads and shows the magnifier, or
// unloads it.

namespace app {
class CommandRegistry;
}

namespace pageview {

class FrameMagnifier;

// What the command asks of the frame.
class MagnifierCommandFrame {
 public:
  virtual ~MagnifierCommandFrame() = default;
  // Before a command on the active document: the highlighter put down and
  // the page view brought up to date.
  virtual void PrepareForCommand() = 0;
};

// Adds the procedure; both outlive the registry's use of it.
void AddMagnifierCommands(app::CommandRegistry& commands, FrameMagnifier& magnifier,
                          MagnifierCommandFrame& frame);

}  // namespace pageview

#endif  // APP_PAGEVIEW_MAGNIFIERCOMMANDS_H
