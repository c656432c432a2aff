// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINEREGISTRY_H
#define CONTROLS_SPEECH_ENGINEREGISTRY_H

// The engines the speech control can use.  An engine library registers
// its factory, and a probe that appends the voices it offers, under its
// kind; the program registers the engines it ships at start-up (and tests
// register the scripted engine).  Discovery runs the probes in the fixed
// order of the voice list (voicelist.h); a kind without a probe adds
// nothing.

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/speech/vocaloninfo.h"

namespace vocalon {

// Appends the engine's voices to the list.  May throw: discovery then
// ends, keeping what was found so far.
using VoiceProbe = std::function<void(std::vector<CVocalonInfo>& list)>;
// What an engine begins once the program first speaks: a service it need
// not start before (a program's start stays free of it).  Must not wait.
using EngineStart = std::function<void()>;

// Replaces what was registered for kind.  Control's thread.
void RegisterEngine(EngineKind kind, EngineFactory factory, VoiceProbe probe = {},
                    EngineStart onFirstSpeech = {});
void UnregisterEngine(EngineKind kind);
// Empty when nothing is registered.
EngineFactory FindEngineFactory(EngineKind kind);
VoiceProbe FindVoiceProbe(EngineKind kind);

// An engine whose voices may have come since its probe ran (a service that
// was started in the background) asks for the probe to run again: the
// control runs it at its next look at the list and puts the voices it did
// not have after the others, so no voice changes its place.  Any thread.
void RequestProbeAgain(EngineKind kind);
// How often that was asked for kind.
uint64_t ProbeRequests(EngineKind kind);

// Runs the start of each registered engine that has not had it: a voice's
// every Speak of something to hear calls it, so the first speech of the
// process begins them.  Any thread.
void StartEnginesForSpeech();

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINEREGISTRY_H
