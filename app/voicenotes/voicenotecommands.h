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
}

namespace SoundModule {

class FrameVoiceNotes;

// What the commands ask of the rest of the program.
class VoiceNoteCommandPorts {
 public:
  virtual ~VoiceNoteCommandPorts() = default;
  // The active document, 0 or less when none is open.
  virtual int16_t ActiveDocTag() = 0;
  // Before a command on the active document: the highlighter put down and
  // the page view brought up to date.
  virtual void PrepareForCommand() = 0;
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
};

// Adds the procedures; both outlive the registry's use of them.
void AddVoiceNoteCommands(app::CommandRegistry& commands, FrameVoiceNotes& voiceNotes,
                          VoiceNoteCommandPorts& ports);

}  // namespace SoundModule

#endif  // APP_VOICENOTES_VOICENOTECOMMANDS_H
