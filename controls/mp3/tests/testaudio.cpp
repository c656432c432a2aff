// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/tests/testaudio.h"

#include <cmath>

namespace sonavra::testing {

namespace {
// Makes the WAV files the tests feed in and reads back the headers of the MP3 frames that come
// out. MakeSignal computes the samples, and MakeWav stores them in the wanted sample size behind a
// 44-byte header, using Put for little-endian numbers. MakeWav does not check the spec, so tests
// can also ask for formats a reader should refuse. ScanMp3 works the other way and steps from
// frame to frame by the length each header implies.
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
}
}  // namespace

// The same spec gives the same samples each time, which the stream test needs. The channels of a
// frame carry equal values.
std::vector<int16_t> MakeSignal(const WavSpec& spec) {
  std::vector<int16_t> out;
  out.reserve(size_t(spec.frames) * spec.channels);
  double phase = 0;
  for (uint32_t i = 0; i < spec.frames; ++i) {
    const double t = double(i) / spec.rate;
    const double pitch = 140 + 40 * std::sin(2 * M_PI * 0.7 * t);
    // The phase is summed up step by step because the pitch glides between 100 and 180 Hz.
    // Computing it from t and the current pitch would make the tone jump.
    phase += 2 * M_PI * pitch / spec.rate;
    const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 4 * t);
    const double v =
        envelope * (0.6 * std::sin(phase) + 0.25 * std::sin(3 * phase) + 0.1 * std::sin(7 * phase));
    // The three parts add up to at most 0.95, so values stay within 11400 and fit 16 bits.
    for (uint16_t c = 0; c < spec.channels; ++c) out.push_back(int16_t(v * 12000));
  }
  return out;
}

std::string MakeWav(const WavSpec& spec) {
  const std::vector<int16_t> signal = MakeSignal(spec);
  std::string data;
  for (int16_t s : signal) {
    switch (spec.bits) {
      case 8:
        // WAV stores 8-bit samples unsigned with silence at 128, so -32768 becomes 0 and 0 becomes
        // 128.
        Put(data, uint32_t((s >> 8) + 128), 1);
        break;
      case 24:
        Put(data, uint32_t(int32_t(s) * 256), 3);
        break;
      case 32:
        Put(data, uint32_t(int32_t(s) * 65536), 4);
        break;
      // Odd sizes such as 12 bits land here too. They get two bytes a sample, while align below
      // comes out as 1, a header that WavReader turns down.
      default:
        Put(data, uint16_t(s), 2);
        break;
    }
  }
  const uint16_t align = uint16_t(spec.channels * spec.bits / 8);
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  Put(wav, uint32_t(36 + data.size()), 4);
  wav += "WAVEfmt ";
  Put(wav, 16, 4);
  Put(wav, spec.formatTag, 2);
  Put(wav, spec.channels, 2);
  Put(wav, spec.rate, 4);
  Put(wav, spec.rate * align, 4);
  Put(wav, align, 2);
  Put(wav, spec.bits, 2);
  wav += "data";
  Put(wav, uint32_t(data.size()), 4);
  return wav + data;
}

uint64_t Mp3Scan::TotalSamples() const {
  uint64_t n = 0;
  for (const Mp3Frame& f : frames) n += uint64_t(f.samples);
  return n;
}

// Returns early with ok still false at the first thing that is not a usable layer III header,
// keeping the frames found so far.
Mp3Scan ScanMp3(const std::string& bytes, size_t offset) {
  static const int kRates[3][3] = {
      {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  static const int kV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  Mp3Scan scan;
  size_t at = offset;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  while (at + 4 <= bytes.size()) {
    if (byte(at) != 0xff || (byte(at + 1) & 0xe0) != 0xe0) return scan;
    const int versionBits = (byte(at + 1) >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (byte(at + 1) >> 1) & 3;        // 1: layer III
    const int bitrateIndex = byte(at + 2) >> 4;
    const int rateIndex = (byte(at + 2) >> 2) & 3;
    const int padding = (byte(at + 2) >> 1) & 1;
    // Index 0 names no bit rate, so the frame's length could not be computed. The other values are
    // reserved or belong to another layer.
    if (versionBits == 1 || layer != 1 || rateIndex == 3 || bitrateIndex == 0 ||
        bitrateIndex == 15) {
      return scan;
    }
    Mp3Frame f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.bitrate = f.version == 1 ? kV1[bitrateIndex] : kV2[bitrateIndex];
    f.sampleRate = kRates[f.version == 1 ? 0 : f.version == 2 ? 1 : 2][rateIndex];
    f.samples = f.version == 1 ? 1152 : 576;
    f.mono = (byte(at + 3) >> 6) == 3;
    // A frame's samples divided by 8 give the factor: 1152 / 8 = 144 and 576 / 8 = 72. At 32
    // kbit/s and 22050 Hz that is 72 * 32000 / 22050 = 104 bytes, or 105 with padding.
    f.bytes = size_t((f.version == 1 ? 144 : 72) * f.bitrate * 1000 / f.sampleRate + padding);
    if (at + f.bytes > bytes.size()) return scan;
    scan.frames.push_back(f);
    at += f.bytes;
  }
  // Up to three stray bytes end the loop without being looked at, and this comparison catches
  // them.
  scan.ok = at == bytes.size();
  return scan;
}

}  // namespace sonavra::testing
