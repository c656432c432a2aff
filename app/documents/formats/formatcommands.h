// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_FORMATCOMMANDS_H
#define APP_DOCUMENTS_FORMATS_FORMATCOMMANDS_H

// The document formats' commands in the program's command registry: new
// text and image documents (logged with their captions), opening a file
// in an outside editor, Go To Page, Set Page Number, Move Existing Page,
// the tips of the day, the document library, Import and Export.  Each
// speaks its confirmation and hands over to the formats' face; Import
// waits for room for another document, Export for an active document
// that may be copied.

#include <cstdint>
#include <string>

namespace app {
class CommandRegistry;
class UserPorts;
}  // namespace app

namespace fileFormats {

class FrameFormats;

// What the commands ask of the document windows.
class FormatCommandDocuments {
 public:
  virtual ~FormatCommandDocuments() = default;
  // The active document window's tag; 0: none.
  virtual int16_t ActiveDocTag() = 0;
  // Another document may open (below the limit of open windows; the user
  // is told otherwise).
  virtual bool AllowAnotherDoc() = 0;
  virtual std::string GetMyCaptionName(int16_t doc) = 0;
  virtual bool CopyProtected(int16_t doc) = 0;
};

// The spoken-word magnifier, which hides before a dialog stands over it.
class FormatCommandMagnifier {
 public:
  virtual ~FormatCommandMagnifier() = default;
  virtual void HideMagnifier() = 0;
};

// Adds the procedures; all outlive the registry's use of them.  A new
// document goes into the classroom server's event log through users.
void AddFormatCommands(app::CommandRegistry& commands, FrameFormats& formats,
                       FormatCommandDocuments& documents, FormatCommandMagnifier& magnifier,
                       app::UserPorts& users);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_FORMATCOMMANDS_H
