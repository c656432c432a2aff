// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_VOICESWIRING_H
#define APP_PROGRAM_VOICESWIRING_H

// The voices' neighbours in the program: the main frame's share
// (framevoices.h) and, from the other parts, the reading engine's flag,
// the scanning language and its warning and the Select Dictionary menu.
// Made before the voices and every part it names, which it only holds
// until the program is made and then reaches on each call.  UI thread
// only.

#include <cstdint>
#include <string>

#include "app/frame/framevoices.h"

namespace app {
class Documents;
}
namespace ocrglue {
class ProgramOcr;
}
namespace Reading {
class ProgramReading;
}

namespace program {

class ProgramWordRef;

class ProgramVoicePorts final : public mainframe::FrameVoicePorts {
 public:
  // All outlive this object; none is touched here.
  ProgramVoicePorts(app::Documents& docs, mainframe::FrameSide& side,
                    Reading::ProgramReading& reading, ProgramWordRef& wordRef,
                    ocrglue::ProgramOcr& ocr, app::Modes& modes, PrefFileModule::PrefFiles& prefs);

  void ClearReadingActive() override;
  void ReadingSpeechHandedOn() override;
  void RearmScanLanguageWarning() override;
  void ChangeScanLanguage(const std::string& languageName) override;
  void DictionaryMenusFollow(int32_t language) override;
  PrefFileModule::PrefFiles& Prefs() override { return prefs_; }

 private:
  Reading::FrameReading& ReadingFace() override;

  Reading::ProgramReading& reading_;
  ProgramWordRef& wordRef_;
  ocrglue::ProgramOcr& ocr_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace program

#endif  // APP_PROGRAM_VOICESWIRING_H
