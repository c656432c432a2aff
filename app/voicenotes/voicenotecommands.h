// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_VOICENOTECOMMANDS_H
#define APP_VOICENOTES_VOICENOTECOMMANDS_H

// The voice notes' commands in the program's command registry: Add Voice
// Note (menu, right-button menu and button), which prepares the active
// page first, and Bookmarks (menu and button), which stops reading aloud.
// Each says what it does and needs an active document.

#include <cstdint>

namespace app {
class CommandRegistry;
class DocumentFocus;
class ReadingStop;
}

namespace SoundModule {

class FrameVoiceNotes;

// Before a command on the active document: the highlighter put down and
// the page view brought up to date.  The frame answers.
class VoiceNoteCommandFrame {
 public:
  virtual ~VoiceNoteCommandFrame() = default;
  virtual void PrepareForCommand() = 0;
};

// What the commands ask of the rest of the program: the active document
// (the document windows), the frame and reading aloud, which the
// Bookmarks dialog stops.
struct VoiceNoteCommandNeighbours {
  app::DocumentFocus& documents;
  VoiceNoteCommandFrame& frame;
  app::ReadingStop& reading;
};

// Adds the procedures; the voice notes and the neighbours outlive the
// registry's use of them.
void AddVoiceNoteCommands(app::CommandRegistry& commands, FrameVoiceNotes& voiceNotes,
                          const VoiceNoteCommandNeighbours& neighbours);

}  // namespace SoundModule

#endif  // APP_VOICENOTES_VOICENOTECOMMANDS_H
