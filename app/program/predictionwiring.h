// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_PREDICTIONWIRING_H
#define APP_PROGRAM_PREDICTIONWIRING_H

// Word prediction's ports in the program, over the document windows, the
// frame, the voices, the spelling engine and the vocabulary lists: the
// program makes the module (WPModule::WordPrediction, the windows' typing)
// and its windows (WPModule::PredictionWindows, the frame's face) over
// them.  UI thread only.

#include <cstdint>
#include <memory>

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class FrameFace;
class Modes;
class MousePointer;
class UserPorts;
class WordCheck;
}
namespace docwindow {
class DocWindowPorts;
class PredictionNoteBoxes;
class WindowLookup;
class WindowWords;
}
namespace WPModule {
class LegacyDatabaseReader;
class PredictionVocabulary;
struct PredictionPorts;
}  // namespace WPModule

namespace vocalonModule {
class Voices;
}  // namespace vocalonModule

namespace program {

class ProgramPrediction {
 public:
  // All outlive this object; windows is used only once the program is
  // made; lookup and words: the window of a tag and the windows' words;
  // check: the spelling engine a word is learned by; vocabulary: the lists
  // in prediction; pointer: the text windows' pointer; voices: the words
  // spoken; modes: the check marks of the prediction commands; users: the
  // classroom server's usage log.
  ProgramPrediction(const docwindow::DocWindowPorts& windows, docwindow::WindowLookup& lookup,
                    docwindow::WindowWords& words, app::FrameFace& frame, app::WordCheck& check,
                    WPModule::PredictionVocabulary& vocabulary, app::MousePointer& pointer,
                    vocalonModule::Voices& voices, app::Modes& modes, app::UserPorts& users,
                    PrefFileModule::PrefFiles& prefs);
  ~ProgramPrediction();
  ProgramPrediction(const ProgramPrediction&) = delete;
  ProgramPrediction& operator=(const ProgramPrediction&) = delete;

  // What the module and its windows are made over.
  const WPModule::PredictionPorts& Ports() const;
  // The reader of the legacy database the module converts.
  WPModule::LegacyDatabaseReader& Legacy();
  // The note boxes the windows hand the module (which answers their
  // typing) for a page's notes.
  docwindow::PredictionNoteBoxes& NoteBoxes();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_PREDICTIONWIRING_H
