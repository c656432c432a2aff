// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/pcmqueue.h"

#include <algorithm>

namespace zt::audio {

// Holds interleaved samples between the thread that pushes and the one that pops or skips, each
// method under the one mutex. Frames still queued equal written_ minus played_, so every change to
// the samples moves a counter with it.
void PcmQueue::Push(const int16_t* samples, std::size_t frames) {
  if (samples == nullptr || frames == 0) return;
  std::lock_guard lock(mutex_);
  samples_.insert(samples_.end(), samples, samples + frames * channels_);
  written_ += static_cast<int64_t>(frames);
}

std::size_t PcmQueue::Pop(int16_t* out, std::size_t frames, bool fill) {
  std::lock_guard lock(mutex_);
  std::size_t take = std::min(frames, samples_.size() / channels_);
  // With 2 channels, 256 frames asked and 100 queued, take is 100 and n is 200; the fill below
  // then zeroes the other 312 samples.
  std::size_t n = take * channels_;
  std::copy_n(samples_.begin(), n, out);
  samples_.erase(samples_.begin(), samples_.begin() + n);
  if (fill) std::fill(out + n, out + frames * channels_, int16_t{0});
  played_ += static_cast<int64_t>(take);
  return take;
}

std::size_t PcmQueue::Skip(std::size_t frames) {
  std::lock_guard lock(mutex_);
  std::size_t take = std::min(frames, samples_.size() / channels_);
  samples_.erase(samples_.begin(), samples_.begin() + take * channels_);
  played_ += static_cast<int64_t>(take);
  return take;
}

void PcmQueue::Clear() {
  std::lock_guard lock(mutex_);
  samples_.clear();
  // The dropped frames leave the written count: 1600 written and 320 played become 320 and 320.
  written_ = played_;
}

int64_t PcmQueue::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

int64_t PcmQueue::Played() const {
  std::lock_guard lock(mutex_);
  return played_;
}

}  // namespace zt::audio
