// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ESPEAKSPEECHENGINE_H
#define CONTROLS_SPEECH_ENGINES_ESPEAKSPEECHENGINE_H

// The engine of the espeak-ng voices: one EspeakEngine for the record's
// voice, its events turned into the owner voice's notifications (started,
// bookmarks with the milliseconds of audio before them, stopped; no word
// positions).  Pitch 1..21 (11 the middle), volume 0..100, the 21 speeds
// of EspeakSpeedTable; file output writes WAV.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/speech/speechengine.h"

namespace zt {
class EventLoop;
}

namespace vocalon {

class EspeakEngine;
struct CVocalonInfo;

class CEspeakSpeechEngine : public CSpeechEngine {
 public:
  // Made on the engine's thread, whose loop (the callable thread's, else
  // the UI loop) receives the events.  Throws zt::Error when espeak-ng or
  // the voice cannot be loaded.
  CEspeakSpeechEngine(CVoice& owner, const CVocalonInfo& info);
  ~CEspeakSpeechEngine() override;

  void Speak(const std::string& text) override;
  // Always followed by a stop notification, also when nothing was spoken.
  void ShutUp() override;
  void AudioPause() override;
  void AudioResume() override;
  int16_t GetPitch() override;
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override;
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override;
  void SetSpeed(int32_t speed) override;
  void SetDestinationFile(const std::string& path) override;
  std::string GetPauseTag(int32_t ms) override;
  void FillSpeedTable(SpeedTable& table) override;
  std::string GetEmphasisBeginTag() override;
  std::string GetEmphasisEndTag() override;

  // For the engine's own tests and benchmarks.
  EspeakEngine& Engine() const { return *engine_; }

 private:
  struct Alive;
  zt::EventLoop& loop_;
  std::shared_ptr<Alive> alive_;
  std::unique_ptr<EspeakEngine> engine_;
  int32_t pitch_;
  int32_t speed_;
  int32_t rate_;    // espeak-ng words per minute of speed_
  int32_t volume_;  // 0..100
};

// The factory of the records of EngineKind::kSynth.
std::unique_ptr<CSpeechEngine> MakeEspeakSpeechEngine(CVoice& voice, const CVocalonInfo& info,
                                                      int32_t destinationDevice);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ESPEAKSPEECHENGINE_H
