// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_PREDICTIONWIRING_H
#define APP_PROGRAM_PREDICTIONWIRING_H

// Word prediction in the program: the module with its ports over the
// document windows, the frame, the voices and spelling; the prediction
// window and the list manager.  It answers the frame (the switch, the
// right-button training, Esc, the list manager, the unload at exit and
// before a new logon) and the document windows' typing.  UI thread only.

#include <cstdint>
#include <memory>

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class FrameFace;
class Modes;
class UserPorts;
}
namespace docwindow {
class DocWindowPorts;
class PredictionNoteBoxes;
}
namespace TextBoxModule {
class TextWindows;
}
namespace WPModule {
class FramePrediction;
class NoteBox;
class PredictionVocabulary;
class WordPrediction;
class frmWordPrediction;
}  // namespace WPModule

namespace pageview {
class PageViewSite;
}
namespace vocalonModule {
class Voices;
}  // namespace vocalonModule

namespace program {

class ProgramSpelling;

class ProgramPrediction {
 public:
  // All outlive this object; windows and vocabulary (the lists in
  // prediction) are used only once the program is made; text: the text
  // box operations that set the pointers; voices: the words spoken;
  // modes: the check marks of the prediction commands; users: the
  // classroom server's usage log.
  ProgramPrediction(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows,
                    app::FrameFace& frame, ProgramSpelling& spelling,
                    WPModule::PredictionVocabulary& vocabulary, TextBoxModule::TextWindows& text,
                    vocalonModule::Voices& voices, app::Modes& modes, app::UserPorts& users,
                    PrefFileModule::PrefFiles& prefs);
  ~ProgramPrediction();
  ProgramPrediction(const ProgramPrediction&) = delete;
  ProgramPrediction& operator=(const ProgramPrediction&) = delete;

  WPModule::WordPrediction& Module();
  // The prediction window; made when prediction is first switched on.
  WPModule::frmWordPrediction* Window();

  WPModule::FramePrediction& Face();
  // The note boxes the windows hand the module (which answers their
  // typing) for a page's notes.
  docwindow::PredictionNoteBoxes& NoteBoxes();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_PREDICTIONWIRING_H
