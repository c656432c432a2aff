// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_TEXTTOOLSWIRING_H
#define APP_PROGRAM_TEXTTOOLSWIRING_H

// The text windows' timed backups and speak-as-you-type in the program:
// the backups over the document windows, the user folder and the status
// bar, the echo for the active document window through the voices and the
// reading engine (which loads its own settings).  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/textedit/speaktyping.h"


namespace PrefFileModule {
class PrefFiles;
}
namespace docwindow {
class DocumentWindows;
}
namespace mainframe {
class FrameSide;
}
namespace Reading {
class ProgramReading;
}
namespace TextBoxModule {
class FormattingWindows;
class TextAutoBackup;
}

namespace vocalonModule {
class Voices;
}  // namespace vocalonModule
namespace program {

class ProgramTextTools final {
 public:
  // Every argument outlives this object; documents: the windows, which
  // the backups ask and whose active one the typing follows; boxes: the
  // text boxes of the windows that show text; prefs hold the
  // speak-as-you-type settings.
  ProgramTextTools(docwindow::DocumentWindows& documents, TextBoxModule::FormattingWindows& boxes,
                   mainframe::FrameSide& side, Reading::ProgramReading& reading,
                   vocalonModule::Voices& voices, PrefFileModule::PrefFiles& prefs);
  ~ProgramTextTools();

  TextBoxModule::TextAutoBackup& Backup();
  SpeakTyping::SpeakTyping& Typing();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_TEXTTOOLSWIRING_H
