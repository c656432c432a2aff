// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_VOICENOTESWIRING_H
#define APP_PROGRAM_VOICENOTESWIRING_H

// Voice notes and bookmarks in the program: the frame's commands (Add
// Voice Note, Bookmarks, deleting the selected voice note), the document
// windows' voice-note and bookmark events (handed on by the highlight
// ports: clicks on anchors, placing at a click, the anchors drawn when a
// page's marks are read) and the read-aloud engine's playback, over the
// document windows, their annotation tables and the document store.  UI
// thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/voicenotes/voicenotes.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandRegistry;
class Documents;
class FrameFace;
class Modes;
}  // namespace app
namespace docwindow {
class FrameDocuments;
class WindowNotes;
}
namespace mainframe {
class FrameSide;
}
namespace Reading {
class FrameReading;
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
  // docs: the open-documents table whose windows hold the notes; notes:
  // the placing of notes on a page image, which a voice note shares;
  // reading and notes are asked once the program is made; voices: the
  // list's entries spoken.
  ProgramVoiceNotes(app::Documents& docs, pageview::PageViewSite& site, app::FrameFace& frame,
                    Reading::ProgramReading& reading, ProgramNotes& notes,
                    vocalonModule::Voices& voices, app::Modes& modes,
                    PrefFileModule::PrefFiles& prefs);
  ~ProgramVoiceNotes();
  ProgramVoiceNotes(const ProgramVoiceNotes&) = delete;
  ProgramVoiceNotes& operator=(const ProgramVoiceNotes&) = delete;

  // The voice notes themselves: the frame's face, the windows' events,
  // the notes' placing and reading aloud reach them.
  SoundModule::VoiceNotes& Notes();

  // Adds the voice notes' commands to the program's registry over the
  // document windows, the frame's preparing and the frame's reading; all
  // three outlive this object.
  void AddCommands(app::CommandRegistry& commands, docwindow::FrameDocuments& documents,
                   mainframe::FrameSide& side, Reading::FrameReading& reading);

 private:
  class Ports;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_VOICENOTESWIRING_H
