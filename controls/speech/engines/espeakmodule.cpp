// Zandrel Tessaly - GPL-3.0-or-later
// The espeak-ng module behind the espeak-ng engine: it links espeak-ng and
// nothing of the program's libraries, and hands over the calls in one
// table.
#include "controls/speech/engines/espeakfunctions.h"

extern "C" __attribute__((visibility("default"))) const vocalon::EspeakFunctions* zt_espeak_functions() {
  static const vocalon::EspeakFunctions functions = {
      espeak_ng_InitializePath,  espeak_ng_Initialize,           espeak_ng_ClearErrorContext,
      espeak_ng_InitializeOutput, espeak_ng_GetSampleRate,       espeak_ng_GetStatusCodeMessage,
      espeak_Info,               espeak_ListVoices,              espeak_SetVoiceByName,
      espeak_SetParameter,       espeak_SetSynthCallback,        espeak_Synth,
      espeak_TextToPhonemes,
  };
  return &functions;
}
