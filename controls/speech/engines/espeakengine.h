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
// Rate, pitch and volume are the engine's own and are set into espeak-ng
// before each request is synthesised, since espeak-ng keeps one set for
// the whole process.  With a destination file the audio goes into a WAV
// file as fast as it is made, and events follow the file position instead
// of playback.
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
  std::vector<std::string> languages;  // all of them, most fitting first
  int gender = 0;  // as espeak-ng says: 0 not given, 1 male, 2 female
  int age = 0;     // years; 0 not given
};

// espeak-ng's own units (espeak_SetParameter).
struct EspeakProsody {
  int rate = 175;    // words per minute, 80..450 (faster through sonic)
  int pitch = 50;    // 0..100
  int volume = 100;  // 0..200; 100 is full volume without clipping
};

struct SpeechEvent {
  enum class Kind { kStarted, kBookmark, kWord, kStopped };
  Kind kind = Kind::kStarted;
  uint64_t request = 0;  // what Speak returned
  // kBookmark: the mark number; kWord: the character of the tagged text
  // where the word begins.
  int64_t value = 0;
  // Audio position the event belongs to, in frames since the engine
  // opened its output (compare with PlayedFrames); for a request spoken
  // into a file, the frame of that file.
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

  // Queues the text; returns its request number (from 1).  The request
  // keeps the prosody, emphasis texts and destination of this moment.
  uint64_t Speak(std::string_view taggedText);
  // Drops the queued requests and the one speaking, and the audio not yet
  // played.  Each of them still gets its kStopped.
  void ShutUp();

  // Holds playback and with it the events of the device's requests;
  // synthesis stops a few seconds ahead.  Requests going to a file are
  // not held.
  void Pause();
  void Resume();
  bool IsPaused() const;

  // Values out of espeak-ng's range are clamped.
  void SetProsody(const EspeakProsody& prosody);
  EspeakProsody Prosody() const;
  // What "\Emp=1\" and "\Emp=0\" become (SSML markup, trusted).
  void SetEmphasisTexts(std::string begin, std::string end);

  // Later requests are written to a new WAV file at path (16-bit mono at
  // SampleRate; replaced when it exists), one after the other, until the
  // next call; the file is closed then or with the engine.  Empty: the
  // sound device again.  A file that cannot be created is a zt::Error,
  // and the engine is left on the sound device.  When audio could not be
  // written to the file being closed (a full disk), the requests that
  // were writing it ended there, and this call then throws zt::Error
  // after switching.
  void SetDestinationFile(const std::string& path);
  std::string DestinationFile() const;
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
