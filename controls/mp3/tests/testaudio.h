// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_TESTS_TESTAUDIO_H
#define CONTROLS_MP3_TESTS_TESTAUDIO_H

// Test audio: WAV files made in memory, and a reader of MP3 frame headers
// to check what the encoder wrote.

#include <cstdint>
#include <string>
#include <vector>

namespace sonavra::testing {

struct WavSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint32_t frames = 22050;
};

// Speech-like audio: a gliding tone with a syllable-rate envelope.
std::string MakeWav(const WavSpec& spec);
// Interleaved samples of MakeWav's signal as 16-bit values.
std::vector<int16_t> MakeSignal(const WavSpec& spec);

struct Mp3Frame {
  int version = 0;  // 1, 2, or 25 for MPEG-2.5
  int bitrate = 0;  // kbit/s
  int sampleRate = 0;
  int samples = 0;  // per frame
  bool mono = false;
  size_t bytes = 0;
};

// Walks the frames from the start of the data; ok is false when the bytes
// after the last whole frame are not a frame.
struct Mp3Scan {
  std::vector<Mp3Frame> frames;
  bool ok = false;
  uint64_t TotalSamples() const;
};
Mp3Scan ScanMp3(const std::string& bytes, size_t offset = 0);

}  // namespace sonavra::testing

#endif  // CONTROLS_MP3_TESTS_TESTAUDIO_H
