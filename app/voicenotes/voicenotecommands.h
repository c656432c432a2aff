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
class StateFacts;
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

// Reading aloud, which the Bookmarks dialog stops.  Reading answers.
class VoiceNoteCommandReading {
 public:
  virtual ~VoiceNoteCommandReading() = default;
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
};

// What the commands ask of the rest of the program: the active document
// (the mode state's facts), the frame and reading aloud.
struct VoiceNoteCommandNeighbours {
  app::StateFacts& facts;
  VoiceNoteCommandFrame& frame;
  VoiceNoteCommandReading& reading;
};

// Adds the procedures; the voice notes and the neighbours outlive the
// registry's use of them.
void AddVoiceNoteCommands(app::CommandRegistry& commands, FrameVoiceNotes& voiceNotes,
                          const VoiceNoteCommandNeighbours& neighbours);

}  // namespace SoundModule

#endif  // APP_VOICENOTES_VOICENOTECOMMANDS_H
