// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_AUDIOSPOOLER_TESTS_MP3CHECK_H
#define OUTSIDE_AUDIOSPOOLER_TESTS_MP3CHECK_H

// Checks that an MP3 file is whole, for the tests and the benchmark.

#include <cstdint>
#include <string>

namespace audiospooler {

// Seconds of audio when the bytes are one whole MP3 stream (an optional
// ID3v2 tag, then layer III frames back to back up to the end); -1 when
// they are not.
inline double Mp3Seconds(const std::string& b) {
  static const int kRates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kRates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kSampleRates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  std::size_t pos = 0;
  if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0) {
    pos = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  }
  double seconds = 0;
  int frames = 0;
  while (pos < b.size()) {
    if (b.size() - pos < 4) return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + pos);
    const uint32_t h = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    const int version = (h >> 19) & 3, layer = (h >> 17) & 3;
    const int rateIndex = (h >> 12) & 15, sampleIndex = (h >> 10) & 3;
    if ((h & 0xFFE00000u) != 0xFFE00000u || layer != 1 || version == 1 || rateIndex == 0 ||
        rateIndex == 15 || sampleIndex == 3)
      return -1;
    const int rate = (version == 3 ? kRates1 : kRates2)[rateIndex] * 1000;
    const int samples = kSampleRates[version][sampleIndex];
    pos += (version == 3 ? 144 : 72) * rate / samples + ((h >> 9) & 1);
    seconds += (version == 3 ? 1152.0 : 576.0) / samples;
    ++frames;
  }
  return pos == b.size() && frames > 0 ? seconds : -1;
}

}  // namespace audiospooler

#endif  // OUTSIDE_AUDIOSPOOLER_TESTS_MP3CHECK_H
