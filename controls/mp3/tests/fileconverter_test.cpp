// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/fileconverter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/mp3/lameencdll.h"
#include "controls/mp3/tests/mp3fixture.h"

namespace sonavra {
namespace {

// Tests the converter from the text of a format description to the finished file: parsing, the
// choice of a format for a source rate and quality, the RIFF file around the MP3 frames, and the
// failures. The choice is tested on hand-made lists given to SetMp3Formats, while the file tests
// call CollectFormats, set source, target and the ready flag, and run Wave2Mp3. Le32 builds a
// number from its highest byte down, so the bytes 30, 0, 0, 0 read as 30.
uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

TEST(Mp3FormatInfoTest, ParsesDriverDescriptions) {
  struct Case {
    const char* text;
    const char* thousands;
    bool ok;
    int rate;
    int kbps;
  } cases[] = {
      {"24 kBit/s, 11,025 Hz, Mono", ",", true, 11025, 24},
      {"8 kBit/s, 8 kHz, Mono", ",", true, 8000, 8},
      {"56 kBit/s, 22.050 Hz, Mono", ".", true, 22050, 56},
      {"32 kBit/s, 16,000 Hz, Stereo", ",", true, 16000, 32},
      {"24 kBit/s, Mono", ",", false, 0, 24},
      {"", ",", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that a failed parse sets both values too: "24 kBit/s, Mono" gives
    // rate 0 but still 24 kbit/s.
    int rate = -1, kbps = -1;
    EXPECT_EQ(CMp3FormatInfo::ParseDescription(c.text, c.thousands, rate, kbps), c.ok) << c.text;
    EXPECT_EQ(rate, c.rate) << c.text;
    EXPECT_EQ(kbps, c.kbps) << c.text;
  }
}

CMp3FormatInfo F(uint32_t rate, int kbps) {
  CMp3FormatInfo f;
  f.samplesPerSec = rate;
  f.nSampleRate = int(rate);
  f.nKbps = kbps;
  return f;
}

TEST(FileConverterTest, ChoosesTheFormatThatFitsTheSource) {
  CFileConverter conv(kLameLibraryName);
  conv.SetMp3Formats(
      {F(8000, 16), F(11025, 24), F(22050, 16), F(22050, 32), F(22050, 56), F(24000, 32)});
  // At or above the source, dividing evenly, nearest; then the bit rate.
  EXPECT_EQ(conv.ChooseMp3Format(22050, 1), 3);
  EXPECT_EQ(conv.ChooseMp3Format(22050, 0), 2);
  EXPECT_EQ(conv.ChooseMp3Format(22050, 2), 4);
  conv.SetMp3Formats({F(11025, 24), F(16000, 24)});
  // 11025 Hz is nearer to 8000, but 16000 is its exact double and wins.
  EXPECT_EQ(conv.ChooseMp3Format(8000, 1), 1);
  conv.SetMp3Formats({});
  EXPECT_EQ(conv.ChooseMp3Format(8000, 1), -1);
}

class FileConverterFileTest : public testing::Mp3Fixture {};

TEST_F(FileConverterFileTest, WritesMp3FramesInsideARiffWaveFile) {
  CFileConverter conv(kLameLibraryName);
  ASSERT_TRUE(conv.CollectFormats());
  const std::string wav = Wav("in.wav", {1, 2, 44100, 16, 44100});
  const std::string out = dir_ + "/out.mp3";
  conv.SetSourceFile(wav);
  conv.SetTargetFile(out);
  EXPECT_FALSE(conv.SetQuality(3));
  ASSERT_TRUE(conv.SetQuality(1));
  EXPECT_FALSE(conv.Wave2Mp3(nullptr)) << "nothing runs before SetReady";
  conv.SetReady(true);
  std::vector<MP3STATUS> statuses;
  ASSERT_TRUE(conv.Wave2Mp3([&](CFileConverter& c) -> long {
    statuses.push_back(c.GetStatus());
    // Zero lets the conversion go on; the test below returns 1 to stop it.
    return 0;
  }));
  for (MP3STATUS s : statuses) EXPECT_EQ(s, MP3S_PROGRESS);
  const std::string bytes = zt::testing::ReadFile(out);
  // The header takes 58 bytes: 12 for RIFF and WAVE, 8 and 30 for the fmt chunk, 8 for the head of
  // the data chunk.
  ASSERT_GT(bytes.size(), 58u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // A RIFF size leaves out the 8 bytes of its own name and length.
  EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(bytes, 16), 30u);
  EXPECT_EQ(bytes[20], 0x55);
  EXPECT_EQ(Le32(bytes, 24), 44100u);
  EXPECT_EQ(bytes.substr(50, 4), "data");
  EXPECT_EQ(Le32(bytes, 54), bytes.size() - 58);
  const testing::Mp3Scan scan = testing::ScanMp3(bytes, 58);
  ASSERT_TRUE(scan.ok);
  ASSERT_FALSE(scan.frames.empty());
  EXPECT_EQ(scan.frames.front().sampleRate, 44100);
  EXPECT_EQ(scan.frames.front().bitrate, 32);
  // The source has two channels, yet the frames are mono.
  EXPECT_TRUE(scan.frames.front().mono);
}

TEST_F(FileConverterFileTest, FailuresAndStopsLeaveNoTarget) {
  CFileConverter conv(kLameLibraryName);
  ASSERT_TRUE(conv.CollectFormats());
  conv.SetReady(true);
  const std::string out = dir_ + "/out.mp3";
  conv.SetTargetFile(out);
  conv.SetSourceFile(Wav("float.wav", {3, 1, 8000, 32, 8000}));
  std::vector<MP3STATUS> statuses;
  auto record = [&](CFileConverter& c) -> long {
    statuses.push_back(c.GetStatus());
    return 0;
  };
  EXPECT_FALSE(conv.Wave2Mp3(record));
  // A source that is refused gives a single notification, with no progress before it.
  EXPECT_EQ(statuses, std::vector<MP3STATUS>{MP3S_SOURCE_FAILED});
  EXPECT_FALSE(std::filesystem::exists(out));

  // The same converter serves again after a failure, with target and ready flag still set.
  conv.SetSourceFile(Wav("long.wav", {1, 1, 22050, 16, 10 * 22050}));
  EXPECT_FALSE(conv.Wave2Mp3([](CFileConverter&) -> long { return 1; }));
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(FileConverterTest, OffersNoMp3FormatWithoutTheLibrary) {
  CFileConverter conv("libzt-no-such-lame.so.0");
  EXPECT_FALSE(conv.CollectFormats());
  int pcm = -1, mp3 = -1;
  EXPECT_TRUE(conv.GetNumConverters(&pcm, &mp3));
  // The PCM formats are counted even when the LAME library is missing; only the MP3 count is 0.
  EXPECT_GT(pcm, 0);
  EXPECT_EQ(mp3, 0);
  EXPECT_FALSE(conv.GetNumConverters(nullptr, nullptr));
}

}  // namespace
}  // namespace sonavra
