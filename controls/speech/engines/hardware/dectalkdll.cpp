// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/dectalkdll.h"

#include "controls/speech/engines/hardware/speechlibraries.h"

namespace vocalon {

// Loads the software DECtalk library from the location that the libraries object gives and ties
// each slot of functions_ to an exported name, for Get to hand out as a typed pointer. When
// loading fails, the slots stay unbound.
CDECTalkDLL::CDECTalkDLL(const SpeechLibraries& libraries)
    : CDynamicDLL(libraries.Location(SpeechLibrary::kSoftwareDectalk)) {
  // Slot i takes name i, so this order must match the Entry enum: kSpeak is 5 and kNames[5] is
  // TextToSpeechSpeak.
  static constexpr const char* kNames[kEntryCount] = {
      "TextToSpeechStartupEx",       "TextToSpeechShutdown",       "TextToSpeechVersion",
      "TextToSpeechGetCaps",         "TextToSpeechGetStatus",      "TextToSpeechSpeak",
      "TextToSpeechPause",           "TextToSpeechResume",         "TextToSpeechReset",
      "TextToSpeechGetRate",         "TextToSpeechSetRate",        "TextToSpeechGetSpeaker",
      "TextToSpeechSetSpeaker",      "TextToSpeechGetSpeakerParams", "TextToSpeechSync",
      "TextToSpeechVersionEx",       "TextToSpeechOpenWaveOutFile", "TextToSpeechCloseWaveOutFile",
      "TextToSpeechOpenInMemory",    "TextToSpeechCloseInMemory",  "TextToSpeechAddBuffer",
  };
  if (!Load()) return;
  for (int i = 0; i < kEntryCount; ++i) functions_[i].Bind(this, kNames[i]);
}

}  // namespace vocalon
