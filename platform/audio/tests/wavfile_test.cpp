// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/wavfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/audioinput.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/testing/clocks.h"
#include "platform/testing/testroots.h"

namespace {

using namespace zt::audio;

// These tests check the WAV functions and the silent recording device. Most start from EncodeWav
// of a short ramp and then patch single header bytes, relying on its fixed 44-byte layout: format
// fields from offset 20, data size at 40, samples from 44. The damaged bytes go to DecodeWav, and
// the zt::Error it throws is compared by number, and in places by its full text. The device test
// runs on a ManualClock, so no real time passes.
Pcm16 Ramp(int rate, int channels, int frames) {
  Pcm16 s;
  s.sampleRate = rate;
  s.channels = channels;
  for (int i = 0; i < frames * channels; ++i) s.samples.push_back(static_cast<int16_t>(i * 37 - 9000));
  return s;
}

// Gives the number of the error DecodeWav throws, or 0 when it accepts the bytes. It also checks
// that the message names the file.
int32_t ErrorOf(const std::string& bytes) {
  try {
    DecodeWav(bytes, "x.wav");
  } catch (const zt::Error& e) {
    EXPECT_NE(std::string(e.what()).find("x.wav"), std::string::npos) << e.what();
    return e.Number();
  }
  return 0;
}

TEST(WavFileTest, RoundTripThroughAFileKeepsEverySample) {
  const std::string path = zt::testing::MakeTempDir() + "/a.wav";
  const Pcm16 s = Ramp(16000, 2, 1234);
  ASSERT_TRUE(WriteWav(path, s));
  const Pcm16 back = ReadWav(path);
  EXPECT_EQ(back.sampleRate, 16000);
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.samples, s.samples);
  // Whole-number division drops the fraction: 1234 frames at 16000 a second are 77 ms.
  EXPECT_EQ(back.LengthMs(), 1234 * 1000 / 16000);
}

TEST(WavFileTest, EightBitPcmIsConvertedToSixteen) {
  std::string wav = EncodeWav(Ramp(8000, 1, 0));
  // Rewrite the header for 8-bit samples and append three of them.
  wav[32] = 1, wav[34] = 8;  // block align, bits
  wav[28] = static_cast<char>(0x40), wav[29] = static_cast<char>(0x1F);  // bytes per second 8000
  // The explicit length keeps the last byte, a zero, which would otherwise end the string.
  wav += std::string("\x80\xFF\x00", 3);
  wav[40] = 3;
  wav[4] = static_cast<char>(36 + 3);
  const Pcm16 s = DecodeWav(wav, "x.wav");
  ASSERT_EQ(s.samples.size(), 3u);
  // Eight-bit WAV samples are unsigned with silence at 0x80, so 0xFF and 0x00 land near the two
  // ends of the 16-bit range.
  EXPECT_EQ(s.samples[0], 0);
  EXPECT_GT(s.samples[1], 32000);
  EXPECT_LT(s.samples[2], -32000);
}

TEST(WavFileTest, DamagedFilesAreRefusedWithTheirName) {
  const std::string good = EncodeWav(Ramp(22050, 1, 100));
  // The first 36 bytes are the RIFF header and the whole format chunk, so the file ends cleanly
  // just before its data chunk.
  std::string noData = good.substr(0, 36);
  noData[4] = 28;
  struct Case {
    const char* what;
    std::string bytes;
    int32_t error;
  } cases[] = {
      {"empty", "", kErrNotWav},
      {"not RIFF", "GIF89a........................................", kErrNotWav},
      {"data cut short", good.substr(0, good.size() - 10), kErrWavTruncated},
      {"no data chunk", noData, kErrWavTruncated},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.bytes), c.error) << c.what;
}

TEST(WavFileTest, AHeaderWithoutRateOrChannelsIsRefusedInTheUsersWords) {
  const std::string good = EncodeWav(Ramp(22050, 1, 100));
  std::string noRate = good, noChannels = good, noFormat = good;
  for (int i = 24; i < 28; ++i) noRate[i] = 0;
  noChannels[22] = noChannels[23] = 0;
  // CheckRiff steps over the renamed chunk and is content once it finds the data, so this refusal
  // comes from a later step of DecodeWav.
  noFormat[12] = 'f', noFormat[13] = 'a', noFormat[14] = 'c', noFormat[15] = 't';  // no "fmt "
  struct Case {
    const char* what;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"rate 0", noRate, "The sound file 'x.wav' is damaged: it gives no sample rate."},
      {"no channels", noChannels, "The sound file 'x.wav' is damaged: it gives no channels."},
      {"no format", noFormat, "The sound file 'x.wav' cannot be read: it is damaged or incomplete."},
  };
  for (const Case& c : cases) {
    try {
      DecodeWav(c.bytes, "x.wav");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << " was read";
    } catch (const zt::Error& e) {
      EXPECT_EQ(e.Number(), kErrWavUnreadable) << c.what;
      EXPECT_STREQ(e.what(), c.said) << c.what;
    }
  }
}

TEST(WavFileTest, AHugeFileIsRefusedBeforeItIsRead) {
  const std::string path = zt::testing::MakeTempDir() + "/huge.wav";
  zt::testing::WriteFile(path, EncodeWav(Ramp(22050, 1, 10)));
  std::filesystem::resize_file(path, static_cast<uintmax_t>(kMaxWavBytes) + 100);  // sparse
  try {
    ReadWav(path);
    FAIL() << "read";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), kErrWavTooLarge);
  }
}

TEST(AudioInputTest, TheSilentDeviceRecordsSilenceAtRealTimePace) {
  zt::ManualClock clock;
  // Declared after the clock and before the device, so the device is destroyed first and the clock
  // last.
  zt::testing::ScopedProcessClock use(&clock);
  auto in = AudioInput::Open(22050, 1, Device::kSilent);
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->IsSilent());
  std::vector<int16_t> got;
  in->Take(got);
  EXPECT_TRUE(got.empty());
  clock.Advance(1000);
  in->Take(got);
  clock.Advance(500);
  in->Take(got);
  // Take appends: 1000 ms bring 22050 samples and the next 500 ms bring 11025 more.
  EXPECT_EQ(got.size(), 22050u + 11025u);
  EXPECT_EQ(std::count(got.begin(), got.end(), int16_t{0}), static_cast<long>(got.size()));
}

}  // namespace
