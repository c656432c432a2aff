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

// The frame's find bar, as the command meets it; the frame answers it
// (no bar while the frame is not made).
class SearchFindBar {
 public:
  virtual ~SearchFindBar() = default;
  virtual bool FindBarVisible() = 0;
  virtual void HideFindBar() = 0;
};

// The document windows, as the command meets them; they answer it.
class SearchDocuments {
 public:
  virtual ~SearchDocuments() = default;
  // The active document window's tag; 0: none.
  virtual int16_t ActiveDocTag() = 0;
  // An open sticky or text note edit of the window ends, its text kept.
  virtual void ForceCloseStickyOrTextNoteEdit(int16_t doc) = 0;
};

// What the command reaches, each through the object that answers it.
struct SearchCommandParts {
  SearchFindBar& findBar;
  SearchDocuments& documents;
};

// Adds the procedure; search and the parts outlive the registry's use of
// them.
void AddSearchCommands(app::CommandRegistry& commands, FrameSearch& search,
                       const SearchCommandParts& parts);

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_SEARCHCOMMANDS_H
