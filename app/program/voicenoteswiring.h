// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_VOICENOTESWIRING_H
#define APP_PROGRAM_VOICENOTESWIRING_H

// Voice notes and bookmarks in the program: SoundModule::VoiceNotes over
// the document windows, their annotation tables and the document store,
// which the voice notes' commands (Add Voice Note, Bookmarks), the notes'
// Delete Note, the document windows' voice-note and bookmark events and
// the read-aloud engine's playback reach.  UI thread only.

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
namespace Reading {
class ProgramReading;
}  // namespace Reading

namespace pageview {
class PageViewSite;
}
namespace vocalonModule {
class Voices;
}  // namespace vocalonModule

namespace program {

class ProgramNotes;

class ProgramVoiceNotes {
 public:
  // docs: the open-documents table whose windows hold the notes; windows:
  // the windows' neighbours (page view, reading, highlights, recognition);
  // notes: the placing of notes on a page image, which a voice note
  // shares; windows, reading and notes are asked once the program is made;
  // voices: the list's entries spoken.
  ProgramVoiceNotes(app::Documents& docs, pageview::PageViewSite& site,
                    const SoundModule::VoiceNoteNeighbours& windows, app::FrameFace& frame,
                    Reading::ProgramReading& reading, ProgramNotes& notes,
                    vocalonModule::Voices& voices, app::Modes& modes,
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
