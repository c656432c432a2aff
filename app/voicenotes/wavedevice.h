// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_WAVEDEVICE_H
#define APP_VOICENOTES_WAVEDEVICE_H

// The recorder's sound device: one sound open at a time (a WAV file or a
// new empty one), played from its position through the audio output,
// recorded at its end from the audio input, saved as a WAV file.  Lengths
// and positions are milliseconds.  Poll, called on the dialog's status
// tick, gathers what was recorded and ends playing at the end of the
// sound.  UI thread only; the audio layer's own threads stay inside it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audioinput.h"
#include "platform/audio/audiooutput.h"
#include "platform/audio/wavfile.h"

namespace SoundModule {

class WaveDevice {
 public:
  enum class Mode { kStopped, kPlaying, kRecording };
  struct Devices {
    // Empty: the system's default devices (the silent one when asked).
    std::function<std::unique_ptr<zt::audio::AudioOutput>(int rate, int channels)> output;
    std::function<std::unique_ptr<zt::audio::AudioInput>(int rate, int channels, std::string* why)> input;
  };
  // New recordings: 22050 Hz mono.
  static constexpr int kRecordRate = 22050;

  explicit WaveDevice(Devices devices = {});
  ~WaveDevice();

  // Throws zt::Error (with the user's message) for a file that is not a
  // usable WAV; the sound open before stays.
  void Open(const std::string& path);
  void NewSound();
  void Close();

  bool Play();
  // Ends playing or recording; the position stays.
  void Stop();
  void Prev();
  void Next();
  // Appends to the sound from its end; false with the reason when no
  // input device opens.
  bool Record(std::string* why);
  // False (errno in *error) when the file could not be written.
  bool Save(const std::string& path, int* error = nullptr);

  Mode GetMode() const { return mode_; }
  int64_t LengthMs() const { return sound_.LengthMs(); }
  int64_t PositionMs() const;
  const zt::audio::Pcm16& Sound() const { return sound_; }
  // True when playing reached the end of the sound in this call.
  bool Poll();

 private:
  int64_t PositionFrames() const;
  Devices devices_;
  zt::audio::Pcm16 sound_;
  Mode mode_ = Mode::kStopped;
  int64_t position_ = 0;  // frames, while stopped
  int64_t playFrom_ = 0, playedAtStart_ = 0;
  std::unique_ptr<zt::audio::AudioOutput> out_;
  std::unique_ptr<zt::audio::AudioInput> in_;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_WAVEDEVICE_H
