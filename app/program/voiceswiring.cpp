// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/voiceswiring.h"

#include "app/core/application.h"

#include "app/frame/frameside.h"
#include "app/ocrglue/ocrengines.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/linkwiring.h"
#include "app/program/wordrefwiring.h"
#include "app/program/writingwiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"

namespace program {

// Passes the voices' requests on to the program part that handles each one: the reading engine,
// scan language, writing row, dictionary menus, app bar link or server log. The constructor hands
// docs, side and modes to the base class and binds the rest as references. The methods reach
// through those references only when called, so the parts can be completed after this object is
// made.
ProgramVoicePorts::ProgramVoicePorts(app::Documents& docs, mainframe::FrameSide& side,
                                     Reading::ProgramReading& reading, ProgramLink& link,
                                     ProgramWriting& writing, ProgramWordRef& wordRef,
                                     ocrglue::ProgramOcr& ocr, app::Modes& modes,
                                     app::UserPorts& users, PrefFileModule::PrefFiles& prefs)
    : FrameVoicePorts(docs, side, modes),
      reading_(reading),
      link_(link),
      writing_(writing),
      wordRef_(wordRef),
      ocr_(ocr),
      users_(users),
      prefs_(prefs) {}

Reading::FrameReading& ProgramVoicePorts::ReadingFace() { return reading_.Face(); }

void ProgramVoicePorts::ClearReadingActive() { reading_.Engine().ClearReadingActive(); }
void ProgramVoicePorts::ReadingSpeechHandedOn() { reading_.Engine().SetSpeechStopped(false); }
void ProgramVoicePorts::RearmScanLanguageWarning() { ocrglue::RearmScanLanguageWarning(); }

void ProgramVoicePorts::ChangeScanLanguage(const std::string& languageName) {
  ocrglue::ChangeScanLanguage(ocr_.Control(), prefs_, languageName);
}

// Supplies the document active at the moment of the call, so the control follows the window in
// front.
void ProgramVoicePorts::UpdateLanguageControl() {
  writing_.UpdateLanguageControl(ActiveDocTag());
}
void ProgramVoicePorts::DictionaryMenusFollow(int32_t language) {
  // Menus() can be null; the request is then dropped, and the language is not kept for later.
  if (app::CommandBarPorts* menus = Side().Menus()) wordRef_.ShowDictionaryChoices(*menus, language);
}
void ProgramVoicePorts::AppBarSpeed(int32_t wordsPerMinute) {
  link_.Notify(5, wordsPerMinute);
}

void ProgramVoicePorts::AppBarSpeedRange(int32_t minimum, int32_t maximum) {
  link_.AppBarSpeedRange(minimum, maximum);
}
void ProgramVoicePorts::LogServerEvent(int code, const std::string& text) {
  users_.LogServerEvent(code, text);
}

}  // namespace program
