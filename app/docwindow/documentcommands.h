// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCUMENTCOMMANDS_H
#define APP_DOCWINDOW_DOCUMENTCOMMANDS_H

// The document windows' commands in the program's command registry: Save,
// Close and the two Close Alls, the page moves, Save and Forget Page View,
// the switches of the kinds of
// annotation shown, Enable Editing, Insert Picture, the word spacing and
// the hypertext tag.  They are thin: speak a confirmation and call the
// active window.

#include <cstdint>

#include "app/frameface/commandids.h"

namespace app {
class CommandRegistry;
class Documents;
}

namespace docwindow {

class FrameDocuments;

// What the commands ask of the rest of the program.
class DocumentCommandPorts {
 public:
  virtual ~DocumentCommandPorts() = default;
  // The mode state: a command's check mark, and the note tools of a
  // window whose notes were shown or hidden.
  virtual void CheckTool(app::CommandId id, bool checked) = 0;
  virtual void EnableTool(app::CommandId id, bool enabled) = 0;
  virtual void UpdateNoteTools(int16_t doc) = 0;
  // The window shows its page image.
  virtual bool ImageControlVisible(int16_t doc) = 0;
  // The voice notes' and bookmarks' anchors drawn again on the window.
  virtual void RedrawAnchors(int16_t doc) = 0;
  // Reading aloud is under way (as the frame's reading sees it): a
  // window's editing does not switch under it.
  virtual bool IsReading() = 0;
};

// Adds the procedures; table (the open-documents table whose windows they
// change) and the rest outlive the registry's use of them.
void AddDocumentCommands(app::CommandRegistry& commands, app::Documents& table,
                         FrameDocuments& documents, DocumentCommandPorts& ports);

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCUMENTCOMMANDS_H
