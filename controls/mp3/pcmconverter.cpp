// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/pcmconverter.h"

#include <bit>

namespace sonavra {

// Turns raw PCM blocks into 16-bit mono or stereo frames at the requested rate. Convert first
// fills frames_ in the output channel layout through Sample, then appends it unchanged when the
// rates match or lets Resample interpolate across it. prev_, consumed_ and next_ carry the
// position from block to block, so blocks must come in source order, with Flush after the last.
PcmConverter::PcmConverter(const WavFormat& source, uint16_t outChannels, uint32_t outRate)
    : source_(source), outChannels_(outChannels == 2 ? 2 : 1), outRate_(outRate) {
  prev_.assign(outChannels_, 0);
}

bool PcmConverter::IsIdentity() const {
  return std::endian::native == std::endian::little && source_.bitsPerSample == 16 &&
         source_.channels == outChannels_ && source_.samplesPerSec == outRate_;
}

int16_t PcmConverter::Sample(const unsigned char* p) const {
  switch (source_.bitsPerSample) {
    case 8:
      // Unsigned 8-bit has its silence at 128: 128 gives 0, 0 gives -32768 and 255 gives 32512.
      return int16_t((int(p[0]) - 128) << 8);
    case 16:
      return int16_t(p[0] | p[1] << 8);
    case 24:
      return int16_t(p[1] | p[2] << 8);  // the top 16 bits
    default:
      return int16_t(p[2] | p[3] << 8);
  }
}

void PcmConverter::Convert(const unsigned char* data, size_t frames, std::vector<int16_t>& out) {
  const size_t width = source_.bitsPerSample / 8;
  const uint16_t inChannels = source_.channels;
  frames_.resize(frames * outChannels_);
  for (size_t f = 0; f < frames; ++f) {
    const unsigned char* p = data + f * source_.blockAlign;
    if (outChannels_ == 2) {
      const int16_t left = Sample(p);
      frames_[2 * f] = left;
      // Stereo takes the first two channels and drops the others; a mono source is doubled.
      frames_[2 * f + 1] = inChannels >= 2 ? Sample(p + width) : left;
    } else {
      int32_t sum = 0;
      for (uint16_t c = 0; c < inChannels; ++c) sum += Sample(p + c * width);
      frames_[f] = int16_t(sum / inChannels);
    }
  }
  if (source_.samplesPerSec == outRate_) {
    out.insert(out.end(), frames_.begin(), frames_.end());
    return;
  }
  Resample(false, out);
  // Must follow Resample, which still reads the old prev_. An empty block has no last frame to
  // keep.
  if (frames > 0) prev_.assign(frames_.end() - outChannels_, frames_.end());
  consumed_ += frames;
}

void PcmConverter::Flush(std::vector<int16_t>& out) {
  if (source_.samplesPerSec == outRate_) return;
  frames_.clear();
  Resample(true, out);
}

// Output frame k lies at source position k * inRate / outRate, taken as an
// exact fraction so that long files do not drift.  Source frame
// consumed_ - 1 is prev_, the frames of this block follow it.
void PcmConverter::Resample(bool atEnd, std::vector<int16_t>& out) {
  const uint64_t inRate = source_.samplesPerSec;
  const uint64_t count = frames_.size() / outChannels_;
  const uint64_t end = consumed_ + count;  // one past the last known frame
  if (end == 0) return;
  auto at = [&](uint64_t i, uint16_t c) -> int32_t {
    if (i >= end) i = end - 1;
    return i < consumed_ ? prev_[c] : frames_[(i - consumed_) * outChannels_ + c];
  };
  for (;;) {
    const uint64_t num = next_ * inRate;
    const uint64_t i = num / outRate_;
    const uint64_t frac = num % outRate_;
    // Inside the source a frame between two samples waits until both are known. From 8000 to 16000
    // Hz, two source frames give outputs 0 to 2; output 3 lies at 1.5 and comes only with the next
    // block or with Flush, where at() repeats the last frame.
    if (atEnd ? i >= end : (i + (frac ? 1 : 0) >= end)) break;
    for (uint16_t c = 0; c < outChannels_; ++c) {
      const int32_t a = at(i, c);
      const int32_t b = at(i + 1, c);
      // The product needs 64 bits: a difference of up to 65535 times frac can pass the 32-bit
      // range.
      out.push_back(int16_t(a + (b - a) * int64_t(frac) / int64_t(outRate_)));
    }
    ++next_;
  }
}

}  // namespace sonavra
