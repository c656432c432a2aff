// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ESPEAKVOICES_H
#define CONTROLS_SPEECH_ENGINES_ESPEAKVOICES_H

// The voices of the espeak-ng engine for the speech control's voice list:
// one record per installed espeak-ng voice, and the engine's registration.

#include <string_view>
#include <vector>

#include "controls/speech/vocaloninfo.h"

namespace vocalon {

struct EspeakVoice;

inline constexpr const char* kEspeakManufacturer = "eSpeak NG";

// Appends a record for every installed voice (none when espeak-ng's data
// is missing).
void AddSynthVoices(std::vector<CVocalonInfo>& list);

// The record of one voice, its file settings not yet read.
CVocalonInfo MakeSynthVoiceRecord(const EspeakVoice& voice);

// Appends found in discovery order: the first record is held back and goes
// just before the first later one of the same manufacturer, or last when
// there is none.
void AppendHeldBackFirst(std::vector<CVocalonInfo>& list, std::vector<CVocalonInfo> found);

// Registers the espeak-ng engine's factory and probe under
// EngineKind::kSynth.
void RegisterEspeakEngine();

// Loads espeak-ng (its module), lists its voices and loads its
// synthesiser on the installed voice data, on the calling thread, so that
// the voice list and the first espeak-ng voice find them ready.  A
// failure is left for those to meet and report.
void PrepareEspeak();

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ESPEAKVOICES_H
