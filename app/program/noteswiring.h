// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_NOTESWIRING_H
#define APP_PROGRAM_NOTESWIRING_H

// The notes in the program: the document windows' notes
// (docwindow::WindowNotes) over the page view, the recognised page and the
// voice notes, the bubble and the teacher's editor with the bubble's
// voice, and the ports of the frame and reading handed on to them.  UI
// thread only.

#include <memory>

namespace docwindow {
class WindowNotes;
}  // namespace docwindow
namespace SoundModule {
class WindowVoiceNotes;
}
namespace app {
class Documents;
class FrameFace;
class Modes;
class SpeechListener;
}  // namespace app

namespace TextBoxModule {
class TextWindows;
}
namespace vocalonModule {
class Voices;
}

namespace pageview {
class PageViewSite;
}
namespace program {

class ProgramNotes {
 public:
  // frame: the status bar; modes: the note commands' and buttons' states;
  // documents: the open-documents table; voices: the bubble's speech;
  // voiceNotes: a voice note placed at a click (null: none); text: the
  // text box operations that measure a bubble's anchor in a text (null:
  // the bubble stands beside the page).
  // All used once the program is made.
  ProgramNotes(pageview::PageViewSite& site, app::FrameFace& frame, app::Modes& modes,
               app::Documents& documents, vocalonModule::Voices& voices,
               SoundModule::WindowVoiceNotes* voiceNotes = nullptr,
               TextBoxModule::TextWindows* text = nullptr);
  ~ProgramNotes();
  ProgramNotes(const ProgramNotes&) = delete;
  ProgramNotes& operator=(const ProgramNotes&) = delete;

  // The notes of the document windows: the windows' notes ports, the
  // frame's notes, the queries of the page's notes, and what reading,
  // printing and the highlights' ports ask of the notes.
  docwindow::WindowNotes& Windows();

  // The bubble's share of the speech control's events while it speaks.
  app::SpeechListener& BubbleSpeechEvents();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_NOTESWIRING_H
