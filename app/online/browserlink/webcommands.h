// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_WEBCOMMANDS_H
#define APP_ONLINE_BROWSERLINK_WEBCOMMANDS_H

// Read the Web's command in the program's command registry: the app bar
// for a program already attached (outside browser mode), else a new web
// reading of the call's text (a web address, or "" for the browser's
// page), with the main window's state from before it kept for its end.

#include <cstdint>

namespace app {
class CommandRegistry;
}

namespace browserlink {

class FrameWeb;

// What the command asks of the main frame.
class WebCommandFrame {
 public:
  virtual ~WebCommandFrame() = default;
  // The main window's state (normal, minimised, maximised).
  virtual int16_t WindowState() = 0;
  // The program was started by the browser add-on.
  virtual bool BrowserAddOnMode() = 0;
  // The state the end of web reading gives the main window back.
  virtual void KeepWindowStateBeforeReadTheWeb(int16_t state) = 0;
};

// Adds the procedure; both outlive the registry's use of it.
void AddWebCommands(app::CommandRegistry& commands, FrameWeb& web, WebCommandFrame& frame);

}  // namespace browserlink

#endif  // APP_ONLINE_BROWSERLINK_WEBCOMMANDS_H
