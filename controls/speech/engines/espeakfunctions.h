// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ESPEAKFUNCTIONS_H
#define CONTROLS_SPEECH_ENGINES_ESPEAKFUNCTIONS_H

// The espeak-ng calls the engine makes, as the espeak-ng module hands them
// over: espeak-ng and the libraries it brings (PulseAudio, ALSA,
// libsndfile and its codecs) live in that module, which the program loads
// on a thread of its own as it starts (PrepareEspeak), so the
// main window does not wait for them.  Only this folder's .cpp files and
// the module include this (espeak-ng's types come with it); every call is
// made under EspeakRuntime's lock.

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace vocalon {

struct EspeakFunctions {
  decltype(&espeak_ng_InitializePath) initializePath;
  decltype(&espeak_ng_Initialize) initialize;
  decltype(&espeak_ng_ClearErrorContext) clearErrorContext;
  decltype(&espeak_ng_InitializeOutput) initializeOutput;
  decltype(&espeak_ng_GetSampleRate) getSampleRate;
  decltype(&espeak_ng_GetStatusCodeMessage) getStatusCodeMessage;
  decltype(&espeak_Info) info;
  decltype(&espeak_ListVoices) listVoices;
  decltype(&espeak_SetVoiceByName) setVoiceByName;
  decltype(&espeak_SetParameter) setParameter;
  decltype(&espeak_SetSynthCallback) setSynthCallback;
  decltype(&espeak_Synth) synth;
  decltype(&espeak_TextToPhonemes) textToPhonemes;
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kEspeakModule = "libzt_speech_espeakng.so";
inline constexpr const char* kEspeakFactory = "zt_espeak_functions";

// espeak-ng's calls; zt::Error (kComponentMissing, the reason given) when
// the module cannot be loaded, and the next call tries again.
const EspeakFunctions& Espeak();

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ESPEAKFUNCTIONS_H
