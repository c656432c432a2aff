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
class StateFacts;
class ToolStates;
}
namespace SoundModule {
class FrameVoiceNotes;
}

namespace docwindow {

class FrameDocuments;
class WindowReadingPorts;

// What the commands ask of the rest of the program: the mode state's
// check marks and a shown or hidden kind of note's tools and whether the
// window shows its page image, the voice notes' and bookmarks' anchors
// drawn again, and reading aloud (a window's editing does not switch under
// it).  All outlive the registry's use of them.
struct DocumentCommandNeighbours {
  app::ToolStates& tools;
  app::StateFacts& facts;
  SoundModule::FrameVoiceNotes& voiceNotes;
  WindowReadingPorts& reading;
};

// Adds the procedures; table (the open-documents table whose windows they
// change) and documents outlive the registry's use of them.
void AddDocumentCommands(app::CommandRegistry& commands, app::Documents& table,
                         FrameDocuments& documents, const DocumentCommandNeighbours& n);

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCUMENTCOMMANDS_H
