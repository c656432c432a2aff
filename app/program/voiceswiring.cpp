// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/voiceswiring.h"

#include "app/frame/frameside.h"
#include "app/ocrglue/ocrengines.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/linkwiring.h"
#include "app/program/wordrefwiring.h"
#include "app/program/writingwiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"

namespace program {

ProgramVoiceNeighbours::ProgramVoiceNeighbours(mainframe::FrameSide& side,
                                               Reading::ProgramReading& reading, ProgramLink& link,
                                               ProgramWriting& writing, ProgramWordRef& wordRef,
                                               ocrglue::ProgramOcr& ocr)
    : FrameVoiceNeighbours(side, reading.Face()),
      reading_(reading),
      link_(link),
      writing_(writing),
      wordRef_(wordRef),
      ocr_(ocr) {}

void ProgramVoiceNeighbours::ClearReadingActive() { reading_.Engine().ClearReadingActive(); }
void ProgramVoiceNeighbours::ReadingSpeechHandedOn() { reading_.Engine().SetSpeechStopped(false); }
void ProgramVoiceNeighbours::RearmScanLanguageWarning() { ocrglue::RearmScanLanguageWarning(); }

void ProgramVoiceNeighbours::ChangeScanLanguage(const std::string& languageName) {
  ocrglue::ChangeScanLanguage(ocr_.Control(), languageName);
}

void ProgramVoiceNeighbours::UpdateLanguageControl() {
  writing_.UpdateLanguageControl(ActiveDocTag());
}
void ProgramVoiceNeighbours::DictionaryMenusFollow(int32_t language) {
  if (app::CommandBarSeam* menus = Side().Menus()) wordRef_.ShowDictionaryChoices(*menus, language);
}
void ProgramVoiceNeighbours::AppBarSpeed(int32_t wordsPerMinute) {
  link_.Notify(5, wordsPerMinute);
}

void ProgramVoiceNeighbours::AppBarSpeedRange(int32_t minimum, int32_t maximum) {
  link_.AppBarSpeedRange(minimum, maximum);
}

}  // namespace program
