// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ESPEAKENGINE_H
#define CONTROLS_SPEECH_ENGINES_ESPEAKENGINE_H

// A voice spoken by espeak-ng.  Speak queues tagged text (the speech tag
// language); a worker turns it into SSML, synthesises it and plays the
// audio.  Events reach the sink on the owner's event loop, each when the
// listener hears it: a bookmark when playback reaches the audio of its
// mark, not when it was synthesised.  Every request ends with exactly one
// kStopped, whether it finished, was stopped, or never started.
//
// Create, use and destroy the engine on the thread of its loop.  espeak-ng
// is one synthesiser per process, so a text being synthesised (which runs
// a few seconds ahead of playback) holds it: creating another engine waits
// until that text is synthesised.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audiooutput.h"

namespace zt {
class EventLoop;
}

namespace vocalon {

struct EspeakVoice {
  std::string name;        // what SetVoice / EspeakOptions::voice take
  std::string identifier;  // file of the voice in the data, e.g. "gmw/en"
  std::string language;    // its first language, e.g. "en"
};

struct SpeechEvent {
  enum class Kind { kStarted, kBookmark, kWord, kStopped };
  Kind kind = Kind::kStarted;
  uint64_t request = 0;  // what Speak returned
  // kBookmark: the mark number; kWord: the character of the tagged text
  // where the word begins.
  int64_t value = 0;
  // Audio position the event belongs to, in frames since the engine
  // opened its output (compare with PlayedFrames).
  int64_t frame = 0;
  int32_t timeMs = 0;  // milliseconds of audio since the request began
};

struct EspeakOptions {
  // Folder holding espeak-ng-data; empty: the installed data.  The first
  // folder that works serves the whole process.
  std::string dataPath;
  std::string voice = "en";
  zt::audio::Device device = zt::audio::Device::kDefault;
};

class EspeakEngine {
 public:
  using Sink = std::function<void(const SpeechEvent&)>;

  // Throws zt::Error when the engine data is missing or the voice cannot
  // be loaded.
  EspeakEngine(zt::EventLoop& loop, Sink sink, EspeakOptions options = {});
  ~EspeakEngine();
  EspeakEngine(const EspeakEngine&) = delete;
  EspeakEngine& operator=(const EspeakEngine&) = delete;

  // Queues the text; returns its request number (from 1).
  uint64_t Speak(std::string_view taggedText);
  // Drops the queued requests and the one speaking, and the audio not yet
  // played.  Each of them still gets its kStopped.
  void ShutUp();
  // The voice is fixed for the engine's life: a voice with another
  // speaker makes its own engine.
  const std::string& Voice() const;

  bool IsSpeaking() const;
  int SampleRate() const;
  int64_t PlayedFrames() const;

  // Every installed voice with its language, read once per data folder.
  // Throws zt::Error when the engine data is missing.
  static std::vector<EspeakVoice> ListVoices(const std::string& dataPath = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ESPEAKENGINE_H
