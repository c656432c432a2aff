// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_HIGHLIGHTCOMMANDS_H
#define APP_HIGHLIGHTS_HIGHLIGHTCOMMANDS_H

// The highlights' commands in the program's command registry: the
// highlighter pens (six colours, two circles and the eraser, from the
// menus and the button bars) and Find Object.  A pen chosen again leaves
// the highlighter mode; a pen chosen is said aloud and, but for the
// eraser, written to the usage log with the document's caption.

#include <cstdint>
#include <string>

namespace app {
class CommandRegistry;
}

namespace Highlight {

class FrameHighlights;

// What the pens ask of the open documents.
class HighlightCommandDocuments {
 public:
  virtual ~HighlightCommandDocuments() = default;
  // The active document, 0 or less when none is open.
  virtual int16_t ActiveDocTag() = 0;
  // The document's caption, as the usage log names it.
  virtual std::string CaptionName(int16_t doc) = 0;
  // The classroom server's event log.
  virtual void LogServerEvent(int code, const std::string& text) = 0;
};

// Adds the procedures; both outlive the registry's use of them.
void AddHighlightCommands(app::CommandRegistry& commands, FrameHighlights& highlights,
                          HighlightCommandDocuments& documents);

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_HIGHLIGHTCOMMANDS_H
