// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINEREGISTRY_H
#define CONTROLS_SPEECH_ENGINEREGISTRY_H

// The engines the speech control can use.  An engine library registers
// its factory, and a probe that appends the voices it offers, under its
// kind; the program registers the engines it ships at start-up (and tests
// register the scripted engine).  Discovery runs the probes in the fixed
// order of the voice list (voicelist.h); a kind without a probe adds
// nothing.

#include <functional>
#include <vector>

#include "controls/speech/vocaloninfo.h"

namespace vocalon {

// Appends the engine's voices to the list.  May throw: discovery then
// ends, keeping what was found so far.
using VoiceProbe = std::function<void(std::vector<CVocalonInfo>& list)>;

// Replaces what was registered for kind.  Control's thread.
void RegisterEngine(EngineKind kind, EngineFactory factory, VoiceProbe probe = {});
void UnregisterEngine(EngineKind kind);
// Empty when nothing is registered.
EngineFactory FindEngineFactory(EngineKind kind);
VoiceProbe FindVoiceProbe(EngineKind kind);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINEREGISTRY_H
