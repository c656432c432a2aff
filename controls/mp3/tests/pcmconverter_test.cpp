// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/pcmconverter.h"

#include <gtest/gtest.h>

#include <vector>

namespace sonavra {
namespace {

// Feeds PcmConverter small hand-made byte strings and compares the 16-bit samples that come out.
// Format fills in a consistent PCM header, from which the tests take the block size and the rate.
// Each conversion goes through Convert, in one or more calls, and ends with Flush, whose output
// belongs to the result.
WavFormat Format(uint16_t channels, uint16_t bits, uint32_t rate) {
  WavFormat f;
  f.formatTag = 1;
  f.channels = channels;
  f.bitsPerSample = bits;
  f.samplesPerSec = rate;
  f.blockAlign = uint16_t(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

// Samples keep their top 16 bits. An 8-bit 0xff is 127 above the middle value 128 and becomes 127
// * 256 = 32512, and the 24-bit 0x123499 becomes 0x1234. Mixing down takes the mean, so 100 and
// 200 give 150.
TEST(PcmConverterTest, SampleSizesAndChannelsBecome16Bit) {
  struct Case {
    const char* what;
    WavFormat format;
    uint16_t outChannels;
    std::vector<unsigned char> bytes;
    std::vector<int16_t> expected;
  } cases[] = {
      {"8-bit unsigned", Format(1, 8, 8000), 1, {0x00, 0x80, 0xff}, {-32768, 0, 32512}},
      {"16-bit", Format(1, 16, 8000), 1, {0x34, 0x12, 0xfe, 0xff}, {0x1234, -2}},
      {"24-bit keeps the top", Format(1, 24, 8000), 1, {0x99, 0x34, 0x12}, {0x1234}},
      {"32-bit keeps the top", Format(1, 32, 8000), 1, {0x11, 0x99, 0x00, 0x80}, {-32768}},
      {"stereo to mono averages", Format(2, 16, 8000), 1, {0x64, 0, 0xc8, 0}, {150}},
      {"three channels to mono", Format(3, 16, 8000), 1, {3, 0, 6, 0, 9, 0}, {6}},
      {"mono to stereo doubles", Format(1, 16, 8000), 2, {7, 0}, {7, 7}},
      {"stereo stays", Format(2, 16, 8000), 2, {1, 0, 2, 0}, {1, 2}},
  };
  for (const Case& c : cases) {
    PcmConverter conv(c.format, c.outChannels, c.format.samplesPerSec);
    std::vector<int16_t> out;
    // The count is in frames: six bytes of 16-bit audio with three channels are one frame.
    conv.Convert(c.bytes.data(), c.bytes.size() / c.format.blockAlign, out);
    conv.Flush(out);
    EXPECT_EQ(out, c.expected) << c.what;
  }
  // Identity needs 16-bit input with channels and rate unchanged. The next two lines break one
  // condition each.
  EXPECT_TRUE(PcmConverter(Format(2, 16, 8000), 2, 8000).IsIdentity());
  EXPECT_FALSE(PcmConverter(Format(2, 16, 8000), 1, 8000).IsIdentity());
  EXPECT_FALSE(PcmConverter(Format(1, 8, 8000), 1, 8000).IsIdentity());
}

// The converter must carry its position between the input samples from one call to the next, or
// there would be a jump at each seam.
TEST(PcmConverterTest, ResamplingInPiecesMatchesOnePiece) {
  const WavFormat format = Format(1, 16, 22050);
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 4410; ++i) {
    const int16_t v = int16_t((i * 37) % 2000 - 1000);
    bytes.push_back(uint8_t(v & 0xff));
    bytes.push_back(uint8_t((v >> 8) & 0xff));
  }
  for (uint32_t rate : {11025u, 16000u, 44100u}) {
    std::vector<int16_t> whole, pieces;
    PcmConverter one(format, 1, rate);
    one.Convert(bytes.data(), 4410, whole);
    one.Flush(whole);
    PcmConverter many(format, 1, rate);
    // 4410 frames in steps of 333 leave a last piece of 81. The byte offset is twice the frame
    // offset, as a frame is one 16-bit sample.
    for (size_t at = 0; at < 4410; at += 333) {
      many.Convert(bytes.data() + 2 * at, std::min<size_t>(333, 4410 - at), pieces);
    }
    many.Flush(pieces);
    EXPECT_EQ(whole, pieces) << rate;
    // 0.2 s of audio at the new rate.
    EXPECT_NEAR(double(whole.size()), rate / 5.0, 1.0) << rate;
  }
  // Halving the rate keeps every other sample.
  std::vector<int16_t> half;
  PcmConverter conv(format, 1, 11025);
  conv.Convert(bytes.data(), 4, half);
  conv.Flush(half);
  // The input begins -1000, -963, -926, -889, so samples 0 and 2 remain.
  EXPECT_EQ(half, (std::vector<int16_t>{-1000, -926}));
}

}  // namespace
}  // namespace sonavra
