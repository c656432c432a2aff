// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/voiceswiring.h"

#include "app/core/application.h"

#include "app/frame/frameside.h"
#include "app/ocrglue/ocrengines.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/wordrefwiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"

namespace program {

// Answers the voices' requests by handing each to the part of the program that does the work: the
// reading engine, the scanning language or the dictionary menu. The constructor passes the
// documents, the frame's side and the modes to the base class and keeps references to the rest,
// which are first used when a request arrives.
ProgramVoicePorts::ProgramVoicePorts(app::Documents& docs, mainframe::FrameSide& side,
                                     Reading::ProgramReading& reading, ProgramWordRef& wordRef,
                                     ocrglue::ProgramOcr& ocr, app::Modes& modes,
                                     PrefFileModule::PrefFiles& prefs)
    : FrameVoicePorts(docs, side, modes), reading_(reading), wordRef_(wordRef), ocr_(ocr), prefs_(prefs) {}

Reading::FrameReading& ProgramVoicePorts::ReadingFace() { return reading_.Face(); }

void ProgramVoicePorts::ClearReadingActive() { reading_.Engine().ClearReadingActive(); }
// Lowers the engine's speech-stopped flag and does nothing else.
void ProgramVoicePorts::ReadingSpeechHandedOn() { reading_.Engine().SetSpeechStopped(false); }
void ProgramVoicePorts::RearmScanLanguageWarning() { ocrglue::RearmScanLanguageWarning(); }

void ProgramVoicePorts::ChangeScanLanguage(const std::string& languageName) {
  ocrglue::ChangeScanLanguage(ocr_.Control(), prefs_, languageName);
}

void ProgramVoicePorts::DictionaryMenusFollow(int32_t language) {
  // Without menus there is nothing to update and the call is dropped.
  if (app::CommandBarPorts* menus = Side().Menus()) wordRef_.ShowDictionaryChoices(*menus, language);
}

}  // namespace program
