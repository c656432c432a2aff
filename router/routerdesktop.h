// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_ROUTERDESKTOP_H
#define ROUTER_ROUTERDESKTOP_H

// What the router shows the user: message boxes and file dialogs.  The
// router is often started by the print queue's backend, outside any
// window system; then nothing can be shown, and what would have been
// shown goes to the program's reporter instead.

#include <optional>
#include <string>

namespace router {

class RouterDesktop {
 public:
  virtual ~RouterDesktop() = default;
  // Whether windows can be shown at all.
  virtual bool HasScreen() = 0;
  // A message box (platform/forms/msgbox.h styles).
  virtual void ShowMessage(const std::string& text, const std::string& caption, int style) = 0;
  // Where to save a printout (a TIFF); nothing when cancelled.
  virtual std::optional<std::string> AskSavePath() = 0;
  // An executable chosen to open printouts with; nothing when cancelled.
  virtual std::optional<std::string> AskProgramPath() = 0;
  // Whether the Control key is held down now.
  virtual bool ControlKeyDown() = 0;
};

// The desktop of the forms runtime (started on first use), or a silent
// one when there is no window system.
RouterDesktop& Desktop();

}  // namespace router

#endif  // ROUTER_ROUTERDESKTOP_H
