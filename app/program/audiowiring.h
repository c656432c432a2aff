// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_AUDIOWIRING_H
#define APP_PROGRAM_AUDIOWIRING_H

// Audio export and the pronunciation and correction list editors in the
// program: the export module and the editors with their ports over the
// document windows, the reading engine's text, the program's voices and
// pronunciation lists, the recognition's correction list, the frame's
// message box and settings.  Audio export's own commands open them
// through audioexport::FrameAudio (this object), asking the document
// windows and reading themselves; the pronunciation test hears its speech
// through the speech routing.  UI thread only; made after the voices and
// the windows, used once the whole program is made.

#include <memory>

#include "app/reading/audioexport/audiocommands.h"

namespace app {
class FrameFace;
class SpeechPorts;
}  // namespace app
namespace docwindow {
class FrameDocuments;
class DocWindowPorts;
}  // namespace docwindow
namespace mainframe {
class SpeakingDialog;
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

class ProgramAudio final : public audioexport::FrameAudio {
 public:
  // All outlive this object.  check: the program's spelling check, whose
  // correction list "Add Correction" adds to; frame: the main frame, whose
  // pointer and caption the export and the editors use; voices: the
  // voice's pronunciation list and what the export and the editor speak;
  // feedback: the windows' spoken feedback.
  ProgramAudio(docwindow::FrameDocuments& documents, const docwindow::DocWindowPorts& windows,
               Reading::ProgramReading& reading, ocrglue::CorrectionList& corrections,
               Spelling::SpellCheck& check, app::FrameFace& frame, vocalonModule::Voices& voices,
               app::SpeechPorts& feedback);
  ~ProgramAudio() override;
  ProgramAudio(const ProgramAudio&) = delete;
  ProgramAudio& operator=(const ProgramAudio&) = delete;

  void CreateMP3File() override;
  void ShowAudioSpoolerMonitor() override;
  void EditPronunciation() override;
  void EditCorrections() override;

  // The pronunciation editor's "Test All", which goes on after each
  // utterance (mainframe::SpeechRoutePorts::pronunciationTest).
  mainframe::SpeakingDialog& PronunciationTest();

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_AUDIOWIRING_H
