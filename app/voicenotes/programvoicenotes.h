// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_PROGRAMVOICENOTES_H
#define APP_VOICENOTES_PROGRAMVOICENOTES_H

// Voice notes and bookmarks as the program makes them: VoiceNotes over
// the document windows, their annotation tables and the document store,
// which the voice notes' commands (Add Voice Note, Bookmarks), the notes'
// Delete Note, the document windows' voice-note and bookmark events and
// the read-aloud engine's playback reach.  The windows' neighbours answer
// for the page view (the anchor pictures), reading aloud (going on after
// a voice note) and the notes (placing a voice note at the next click);
// the questions, files and settings are the program's own.  UI thread
// only.

#include <memory>

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class Documents;
class FrameFace;
class ToolStates;
}  // namespace app
namespace vocalonModule {
class Voices;
}  // namespace vocalonModule

namespace SoundModule {

class VoiceNoteNeighbours;
class VoiceNotes;
class VoiceNoteWindows;

class ProgramVoiceNotes final {
 public:
  // All outlive this object.  docs: the open-documents table, whose
  // message box and file dialog the notes show; tags: its windows by
  // their tags; windows: the windows' neighbours (page view, reading,
  // highlights, recognition, notes), asked once the program is made;
  // voices: the list's entries spoken; tools: the note tools' states.
  ProgramVoiceNotes(app::Documents& docs, VoiceNoteWindows& tags,
                    const VoiceNoteNeighbours& windows, app::FrameFace& frame,
                    vocalonModule::Voices& voices, app::ToolStates& tools,
                    PrefFileModule::PrefFiles& prefs);
  ~ProgramVoiceNotes();
  ProgramVoiceNotes(const ProgramVoiceNotes&) = delete;
  ProgramVoiceNotes& operator=(const ProgramVoiceNotes&) = delete;

  // The voice notes themselves: the frame's face, the windows' events,
  // the notes' placing and reading aloud reach them.
  VoiceNotes& Notes();

 private:
  class Ports;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_PROGRAMVOICENOTES_H
