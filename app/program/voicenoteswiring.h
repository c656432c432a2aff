// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_VOICENOTESWIRING_H
#define APP_PROGRAM_VOICENOTESWIRING_H

// Voice notes and bookmarks in the program: SoundModule::VoiceNotes over
// the document windows, their annotation tables and the document store,
// which the voice notes' commands (Add Voice Note, Bookmarks), the notes'
// Delete Note, the document windows' voice-note and bookmark events and
// the read-aloud engine's playback reach.  The windows' neighbours answer
// for the page view (the anchor pictures), reading aloud (going on after
// a voice note) and the notes (placing a voice note at the next click).
// UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/voicenotes/voicenotes.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class Documents;
class FrameFace;
class Modes;
}  // namespace app
namespace vocalonModule {
class Voices;
}  // namespace vocalonModule

namespace program {

class ProgramVoiceNotes {
 public:
  // docs: the open-documents table whose windows hold the notes; windows:
  // the windows' neighbours (page view, reading, highlights, recognition,
  // notes), asked once the program is made; voices: the list's entries
  // spoken.
  ProgramVoiceNotes(app::Documents& docs, const SoundModule::VoiceNoteNeighbours& windows,
                    app::FrameFace& frame, vocalonModule::Voices& voices, app::Modes& modes,
                    PrefFileModule::PrefFiles& prefs);
  ~ProgramVoiceNotes();
  ProgramVoiceNotes(const ProgramVoiceNotes&) = delete;
  ProgramVoiceNotes& operator=(const ProgramVoiceNotes&) = delete;

  // The voice notes themselves: the frame's face, the windows' events,
  // the notes' placing and reading aloud reach them.
  SoundModule::VoiceNotes& Notes();

 private:
  class Ports;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_VOICENOTESWIRING_H
