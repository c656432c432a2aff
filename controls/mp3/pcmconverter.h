// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_PCMCONVERTER_H
#define CONTROLS_MP3_PCMCONVERTER_H

// Converts interleaved little-endian PCM of any layout the WAV reader
// accepts (8-bit unsigned or 16/24/32-bit signed, 1 to 8 channels, any
// rate) into the 16-bit PCM an MP3 encoder takes: mono (the average of all
// channels) or stereo, at a new sample rate by linear interpolation.  The
// converter keeps its place between blocks, so a file converts in pieces
// with the same result as in one piece.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/mp3/wavreader.h"

namespace sonavra {

class PcmConverter {
 public:
  // outChannels is 1 or 2.
  PcmConverter(const WavFormat& source, uint16_t outChannels, uint32_t outRate);

  // True when the source is already what the encoder takes, so blocks can
  // be handed over as they are (on a little-endian host).
  bool IsIdentity() const;

  // Converts whole source frames (blockAlign bytes each) and appends the
  // output frames to out.
  void Convert(const unsigned char* data, size_t frames, std::vector<int16_t>& out);

  // End of the source: appends the output frames still owed.
  void Flush(std::vector<int16_t>& out);

  uint16_t OutChannels() const { return outChannels_; }
  uint32_t OutRate() const { return outRate_; }

 private:
  int16_t Sample(const unsigned char* p) const;
  void Resample(bool atEnd, std::vector<int16_t>& out);

  WavFormat source_;
  uint16_t outChannels_;
  uint32_t outRate_;
  std::vector<int16_t> frames_;  // this block in the output layout
  std::vector<int16_t> prev_;    // the last frame of the block before
  uint64_t consumed_ = 0;        // source frames before this block
  uint64_t next_ = 0;            // index of the next output frame
};

}  // namespace sonavra

#endif  // CONTROLS_MP3_PCMCONVERTER_H
