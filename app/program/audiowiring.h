// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_AUDIOWIRING_H
#define APP_PROGRAM_AUDIOWIRING_H

// Audio export and the pronunciation and correction list editors in the
// program: the export module and the editors with their ports over the
// document windows, reading, the program's voices and pronunciation
// lists, the recognition's correction list, the frame's message box and
// settings.  Audio export's own commands open them (Export() and
// Editors() are the commands' audioexport::FrameAudio and
// FrameListEditors), asking the document windows and reading themselves;
// the pronunciation test hears its speech through the speech routing.
// The document windows are the export's documents and the editors'
// document, reading (its EngineReading) builds the export's page text,
// the voices answer the export's questions of them and are the editors'
// voice and pronunciation list, the recognition's correction list the
// editors' correction list.  UI thread only; made after the voices and
// the windows, used once the whole program is made.

#include <memory>

#include "app/reading/audioexport/audiocommands.h"

namespace app {
class SpeechListener;
class SpeechPorts;
}  // namespace app
namespace docwindow {
class DocumentWindows;
class DocWindowPorts;
}  // namespace docwindow
namespace mainframe {
class FrameSide;
}
namespace ocrglue {
class CorrectionList;
}
namespace Reading {
class ProgramReading;
}  // namespace Reading
namespace Spelling {
class SpellCheck;
}
namespace vocalonModule {
class Voices;
}

namespace program {

class ProgramAudio {
 public:
  // All outlive this object.  check: the program's spelling check, whose
  // correction list "Add Correction" adds to; side: the main frame, whose
  // pointer and caption the export and the editors use; voices: the
  // voice's pronunciation list and what the export and the editor speak;
  // feedback: the windows' spoken feedback.
  ProgramAudio(docwindow::DocumentWindows& documents, const docwindow::DocWindowPorts& windows,
               Reading::ProgramReading& reading, ocrglue::CorrectionList& corrections,
               Spelling::SpellCheck& check, mainframe::FrameSide& side, vocalonModule::Voices& voices,
               app::SpeechPorts& feedback);
  ~ProgramAudio();
  ProgramAudio(const ProgramAudio&) = delete;
  ProgramAudio& operator=(const ProgramAudio&) = delete;

  audioexport::FrameAudio& Export();
  audioexport::FrameListEditors& Editors();

  // The pronunciation editor's "Test All", which goes on after each
  // utterance (mainframe::SpeechRoutePorts::pronunciationTest).
  app::SpeechListener& PronunciationTest();

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_AUDIOWIRING_H
