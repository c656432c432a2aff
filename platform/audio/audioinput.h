// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_AUDIO_AUDIOINPUT_H
#define PLATFORM_AUDIO_AUDIOINPUT_H

// Capture of 16-bit PCM from the default input.  Frames are gathered
// from Open on; Take moves out what has come so far.  The silent device
// gives silence at real-time pace, paced by the process clock (so a test
// with a hand-moved clock decides how much was "recorded"); it is used
// when asked, or when ZT_AUDIO=silent is set.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audiooutput.h"

namespace zt::audio {

class AudioInput {
 public:
  virtual ~AudioInput() = default;
  // Appends the frames captured since the last call (thread-safe).
  virtual void Take(std::vector<int16_t>& out) = 0;

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  bool IsSilent() const { return silent_; }

  // Null, with the reason in *why, when the system has no input device
  // that opens (kDefault without ZT_AUDIO=silent).  Throws zt::Error for
  // a rate or channel count out of range.
  static std::unique_ptr<AudioInput> Open(int sampleRate, int channels, Device device,
                                          std::string* why = nullptr);

 protected:
  AudioInput(int sampleRate, int channels, bool silent)
      : sampleRate_(sampleRate), channels_(channels), silent_(silent) {}

 private:
  int sampleRate_;
  int channels_;
  bool silent_;
};

}  // namespace zt::audio

#endif  // PLATFORM_AUDIO_AUDIOINPUT_H
