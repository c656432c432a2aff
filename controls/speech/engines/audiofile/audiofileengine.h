// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_AUDIOFILE_AUDIOFILEENGINE_H
#define CONTROLS_SPEECH_ENGINES_AUDIOFILE_AUDIOFILEENGINE_H

// The engine of the recorded-audio voice: each text names a segment of a
// recording ("path\r\nstart\r\nstop", AudioSegment), which plays at the
// voice's speed without a change of pitch.  Events: started when playback
// begins; stopped with the position reached in milliseconds of the
// recording, when the segment has been heard to its end or ShutUp ended it
// (the point the listener had heard, not what had been decoded).  A file
// that is missing or cannot be played gives started and stopped at 0.
//
// Pitch is always 1; volume -1500..0 (hundredths of a decibel), kept
// across segments; speeds 75..300, 150 the recording's own pace.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/speech/engines/audiofile/audiofileplayer.h"
#include "controls/speech/speechengine.h"

namespace vocalon {

struct CVocalonInfo;

class CAudioFileEngine : public CSpeechEngine {
 public:
  explicit CAudioFileEngine(CVoice& owner, CAudioFilePlayer::OutputFactory output = {});
  ~CAudioFileEngine() override;

  void Speak(const std::string& text) override;
  void ShutUp() override;
  void AudioPause() override;
  void AudioResume() override;
  int16_t GetPitch() override;
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override;
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override;
  void SetSpeed(int32_t speed) override;

  // The player, for the engine's tests and benchmarks.
  CAudioFilePlayer& Player() { return player_; }
  // Why the last segment did not play ("" when it did).
  const std::string& LastError() const { return lastError_; }

 private:
  CAudioFilePlayer player_;
  int32_t speed_ = 150;
  int32_t level_ = 0;  // hundredths of a decibel
  std::string lastError_;
};

// The factory of the records of EngineKind::kAudioFile.
std::unique_ptr<CSpeechEngine> MakeAudioFileEngine(CVoice& voice, const CVocalonInfo& info,
                                                   int32_t destinationDevice);

// Registers the factory under EngineKind::kAudioFile (the recorded-audio
// voice is never listed, so there is no probe).
void RegisterAudioFileEngine();

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_AUDIOFILE_AUDIOFILEENGINE_H
