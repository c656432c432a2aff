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
class DocumentFocus;
class UserPorts;
}

namespace Highlight {

class FrameHighlights;

// The document's caption, as the usage log names a pen chosen.  The
// document windows answer.
class HighlightCommandDocuments {
 public:
  virtual ~HighlightCommandDocuments() = default;
  virtual std::string GetMyCaptionName(int16_t doc) = 0;
};

// What the pens ask of the rest of the program: the active document and
// its caption (the document windows answer both), and the classroom
// server's event log.
struct HighlightCommandNeighbours {
  app::DocumentFocus& active;
  HighlightCommandDocuments& documents;
  app::UserPorts& users;
};

// Adds the procedures; the highlights and the neighbours outlive the
// registry's use of them.
void AddHighlightCommands(app::CommandRegistry& commands, FrameHighlights& highlights,
                          const HighlightCommandNeighbours& neighbours);

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_HIGHLIGHTCOMMANDS_H
