// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_AUDIO_AUDIOOUTPUT_H
#define PLATFORM_AUDIO_AUDIOOUTPUT_H

// Playback of 16-bit PCM.  Samples written are queued and played in order;
// Played() says how many have reached the speaker (the device's own
// latency taken off), so that events can be timed to what the listener
// hears rather than to what was synthesised.
//
// The silent device plays nothing but consumes samples at real-time pace,
// so timing is the same on a machine without a sound card (it is used when
// no sound device opens, when asked, or when ZT_AUDIO=silent is set).
//
// Positions count frames since Open and never go back; Flush drops what is
// queued, so the next sample written plays right after the current one.
// While paused nothing is taken from the queue, so Played() stands still.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zt::audio {

enum class Device {
  kDefault,  // the system's default output, else the silent device
  kSilent,
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Thread-safe.  Queues the frames (channels interleaved).
  virtual void Write(const int16_t* samples, std::size_t frames) = 0;
  // Drops every queued frame not yet played.
  virtual void Flush() = 0;
  // Frames written / played since Open (thread-safe).
  virtual int64_t Written() const = 0;
  virtual int64_t Played() const = 0;
  int64_t Queued() const { return Written() - Played(); }
  // Holds playback where it is / goes on from there (thread-safe).  Frames
  // may still be written while paused; they wait in the queue.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual bool IsPaused() const = 0;

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  bool IsSilent() const { return silent_; }

  // Never null: falls back to the silent device when the sound device
  // cannot be opened.  Throws zt::Error for a rate or channel count out
  // of range.
  static std::unique_ptr<AudioOutput> Open(int sampleRate, int channels = 1,
                                           Device device = Device::kDefault);

 protected:
  AudioOutput(int sampleRate, int channels, bool silent)
      : sampleRate_(sampleRate), channels_(channels), silent_(silent) {}

 private:
  int sampleRate_;
  int channels_;
  bool silent_;
};

}  // namespace zt::audio

#endif  // PLATFORM_AUDIO_AUDIOOUTPUT_H
