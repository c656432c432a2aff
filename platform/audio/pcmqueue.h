// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_AUDIO_PCMQUEUE_H
#define PLATFORM_AUDIO_PCMQUEUE_H

// The frames waiting to be played and the written / played counters,
// shared by the writer and the device's consumer.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace zt::audio {

class PcmQueue {
 public:
  explicit PcmQueue(int channels) : channels_(channels) {}
  void Push(const int16_t* samples, std::size_t frames);
  // Copies up to frames frames into out and counts them as played; pads
  // with silence when fill is set.  Returns the frames taken.
  std::size_t Pop(int16_t* out, std::size_t frames, bool fill);
  // Counts up to frames queued frames as played without copying them.
  std::size_t Skip(std::size_t frames);
  void Clear();
  int64_t Written() const;
  int64_t Played() const;

 private:
  int channels_;
  mutable std::mutex mutex_;
  std::deque<int16_t> samples_;
  int64_t written_ = 0;
  int64_t played_ = 0;
};

}  // namespace zt::audio

#endif  // PLATFORM_AUDIO_PCMQUEUE_H
