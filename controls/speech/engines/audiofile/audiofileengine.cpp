// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/audiofile/audiofileengine.h"

#include <algorithm>
#include <cmath>

#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/enginevolume.h"
#include "controls/speech/voice.h"

namespace vocalon {
namespace {

// Plays recordings for a voice: Speak parses each text into a segment and hands it to player_,
// which plays it on its own worker thread. The stop event reaches the voice by one of two paths,
// the player's end handler when the segment is heard out, or the position Stop returns when it is
// cut short. Volume and speed reach the player as a linear gain and a time factor.
constexpr int32_t kNormalSpeed = 150;

}  // namespace

CAudioFileEngine::CAudioFileEngine(CVoice& owner, CAudioFilePlayer::OutputFactory output)
    : CSpeechEngine(owner), player_(std::move(output)) {
  MinPitch = 1;
  MaxPitch = 1;
  MinVolume = -1500;
  MaxVolume = 0;
  MinSpeed = 75;
  MaxSpeed = 300;
  // Full volume matches the player's initial gain of 1.0, so no SetGain is needed here.
  level_ = MaxVolume;
}

// The player's worker may be inside its end handler; stopping joins it, so
// nothing reports into the voice after this.
CAudioFileEngine::~CAudioFileEngine() { player_.Stop(); }

void CAudioFileEngine::Speak(const std::string& text) {
  // A segment still playing ends first: every text gets its one stop.
  if (auto position = player_.Stop()) Owner().NotifySpeechStopped(*position);
  const AudioSegment segment = ParseAudioSegment(text);
  lastError_.clear();
  CVoice& voice = Owner();
  const bool playing =
      !segment.path.empty() &&
      player_.Play(segment, [&voice](int32_t positionMs) { voice.NotifySpeechStopped(positionMs); },
                   &lastError_);
  // With an empty path Play is never called, so the reason has to be set here.
  if (segment.path.empty()) lastError_ = "No recording was named.";
  Owner().NotifySpeechStarted();
  if (!playing) Owner().NotifySpeechStopped(0);
}

void CAudioFileEngine::ShutUp() {
  // Stop returns nothing once the end handler has claimed the segment, so a late ShutUp reports no
  // second stop.
  if (auto position = player_.Stop()) Owner().NotifySpeechStopped(*position);
}

void CAudioFileEngine::AudioPause() {
  if (player_.IsPlaying()) player_.Pause();
}

void CAudioFileEngine::AudioResume() { player_.Resume(); }

int16_t CAudioFileEngine::GetPitch() { return 1; }

void CAudioFileEngine::SetPitch(int32_t pitch) { (void)pitch; }

int32_t CAudioFileEngine::GetVolume() { return VolumeFromLevel(level_, MinVolume, MaxVolume); }

void CAudioFileEngine::SetVolume(int32_t volume) {
  level_ = LevelFromVolume(volume, MinVolume, MaxVolume);
  // 2000 is 20 dB in hundredths: level 0 gives 1.0, level -1500 gives 10^-0.75, about 0.18.
  player_.SetGain(std::pow(10.0, level_ / 2000.0));
}

int32_t CAudioFileEngine::GetSpeed() { return speed_; }

void CAudioFileEngine::SetSpeed(int32_t speed) {
  speed_ = std::clamp(speed, MinSpeed, MaxSpeed);
  // Speed 300 gives 0.5 and 75 gives 2.0; the cast avoids integer division, and the clamp above
  // rules out zero.
  player_.SetTimeFactor(static_cast<double>(kNormalSpeed) / speed_);
}

std::unique_ptr<CSpeechEngine> MakeAudioFileEngine(CVoice& voice, const CVocalonInfo& info,
                                                   int32_t destinationDevice) {
  (void)info;
  (void)destinationDevice;  // recordings play on the sound device
  return std::make_unique<CAudioFileEngine>(voice);
}

void RegisterAudioFileEngine() { RegisterEngine(EngineKind::kAudioFile, &MakeAudioFileEngine); }

}  // namespace vocalon
