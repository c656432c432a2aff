// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_SEARCHCOMMANDS_H
#define APP_TEXTEDIT_SEARCHCOMMANDS_H

// Search's command in the program's command registry: Replace, which
// hides the frame's find bar, ends the active window's note editing, says
// what it does and opens the find and replace dialog in its replace
// layout.  Without an active document it does nothing more than hide the
// bar.

#include <cstdint>

namespace app {
class CommandRegistry;
}

namespace TextBoxModule {

class FrameSearch;

// What the command asks of the frame and the document windows.
class SearchCommandPorts {
 public:
  virtual ~SearchCommandPorts() = default;
  virtual bool FindBarVisible() = 0;
  virtual void HideFindBar() = 0;
  // The active document window's tag; 0: none.
  virtual int16_t ActiveDocTag() = 0;
  // An open sticky or text note edit of the window ends, its text kept.
  virtual void ForceCloseStickyOrTextNoteEdit(int16_t doc) = 0;
};

// Adds the procedure; both outlive the registry's use of it.
void AddSearchCommands(app::CommandRegistry& commands, FrameSearch& search,
                       SearchCommandPorts& ports);

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_SEARCHCOMMANDS_H
