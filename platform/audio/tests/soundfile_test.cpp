// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/soundfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio/wavfile.h"
#include "platform/testing/testroots.h"

namespace {

using zt::audio::SoundFile;

// These tests drive SoundFile against WAV files in a fresh temporary folder and check results
// through SoundFile itself or the independent ReadWav. Sound goes out as a ramp of 16-bit values,
// so a read that starts at the wrong place gives different numbers. Past sample 1128 the ramp
// leaves the 16-bit range and wraps, which does no harm because written and read values are
// compared alike. WriteFloatWav builds a float file byte by byte for the scaling test.
std::vector<int16_t> RampSamples(int samples) {
  std::vector<int16_t> s;
  for (int i = 0; i < samples; ++i) s.push_back(static_cast<int16_t>(i * 37 - 9000));
  return s;
}

TEST(SoundFileTest, AWrittenWavIsValidAfterEachHeaderUpdateAndReadsBackFromAnyFrame) {
  const std::string path = zt::testing::MakeTempDir() + "/a.wav";
  const std::vector<int16_t> samples = RampSamples(2 * 600);
  std::string why;
  {
    // The scope ends the writing: the file object is gone before the path is opened again, and 600
    // frames are then expected with no second UpdateHeader call.
    auto file = SoundFile::CreateWav(path, 16000, 2, why);
    ASSERT_NE(file, nullptr) << why;
    ASSERT_EQ(file->WriteFrames(samples.data(), 400), 400);
    file->UpdateHeader();
    // Open still: what is on disk is a whole file of the frames so far.
    EXPECT_EQ(zt::audio::ReadWav(path).Frames(), 400);
    // The offset is in samples and the count in frames: 400 stereo frames already written are 800
    // samples.
    ASSERT_EQ(file->WriteFrames(samples.data() + 800, 200), 200);
  }
  auto file = SoundFile::Open(path, why);
  ASSERT_NE(file, nullptr) << why;
  EXPECT_EQ(file->SampleRate(), 16000);
  EXPECT_EQ(file->Channels(), 2);
  ASSERT_EQ(file->Frames(), 600);
  ASSERT_TRUE(file->Seek(550));
  std::vector<int16_t> got(2 * 100);
  // Of 600 frames 50 are left after frame 550, so the 100 asked for come back short, and the next
  // read gives 0.
  ASSERT_EQ(file->ReadFrames(got.data(), 100), 50) << "only what is left";
  // Frame 550 begins at sample 550 * 2 = 1100, and 50 stereo frames are 100 samples.
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 100, samples.begin() + 1100));
  EXPECT_EQ(file->ReadFrames(got.data(), 100), 0);
}

TEST(SoundFileTest, AHeaderKeptUpToDateMakesTheFileWholeAfterEveryWrite) {
  const std::string path = zt::testing::MakeTempDir() + "/grows.wav";
  const std::vector<int16_t> samples = RampSamples(300);
  std::string why;
  auto file = SoundFile::CreateWav(path, 11025, 1, why);
  ASSERT_NE(file, nullptr) << why;
  file->UpdateHeaderOnEveryWrite();
  for (int64_t written = 100; written <= 300; written += 100) {
    ASSERT_EQ(file->WriteFrames(samples.data() + written - 100, 100), 100);
    // The file is still open for writing here, so ReadWav sees just what the last write left on
    // disk.
    const zt::audio::Pcm16 now = zt::audio::ReadWav(path);
    EXPECT_EQ(now.Frames(), written);
    EXPECT_EQ(now.samples.back(), samples[static_cast<std::size_t>(written - 1)]);
  }
}

// A mono IEEE-float WAV of the given samples.
void WriteFloatWav(const std::string& path, const std::vector<float>& samples) {
  auto u32 = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [](std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  const uint32_t data = static_cast<uint32_t>(samples.size() * 4);
  std::string b = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. Three samples give 36 + 12 = 48.
  u32(b, 36 + data);
  b += "WAVEfmt ";
  u32(b, 16);
  u16(b, 3);  // IEEE float
  u16(b, 1);
  u32(b, 8000);
  u32(b, 8000 * 4);
  u16(b, 4);
  u16(b, 32);
  b += "data";
  u32(b, data);
  for (float f : samples) {
    uint32_t bits = 0;
    // Copies the float's bit pattern; a cast would convert the value instead.
    std::memcpy(&bits, &f, 4);
    u32(b, bits);
  }
  std::ofstream(path, std::ios::binary) << b;
}

TEST(SoundFileTest, FloatSamplesAreScaledToTheSixteenBitRangeWhenAsked) {
  const std::string path = zt::testing::MakeTempDir() + "/float.wav";
  WriteFloatWav(path, {0.5f, -0.5f, 0.25f});
  std::string why;
  // The file is opened anew for each pass, so the unscaled pass cannot affect the scaled one.
  for (bool scaled : {false, true}) {
    auto file = SoundFile::Open(path, why);
    ASSERT_NE(file, nullptr) << why;
    if (scaled) file->ScaleFloatSamples();
    int16_t got[3] = {};
    ASSERT_EQ(file->ReadFrames(got, 3), 3);
    if (scaled) {  // the loudest sample at full scale, the rest in proportion
      EXPECT_GT(got[0], 32000);
      EXPECT_NEAR(got[1], -got[0], 2);
      EXPECT_NEAR(got[2], got[0] / 2, 2);
    } else {
      EXPECT_LE(std::abs(got[0]) + std::abs(got[1]) + std::abs(got[2]), 3) << "taken as they are";
    }
  }
}

TEST(SoundFileTest, WhatCannotBeOpenedOrCreatedGivesNoFileAndTheReason) {
  const std::string dir = zt::testing::MakeTempDir();
  std::ofstream(dir + "/text.wav") << "no sound in here";
  std::string why;
  EXPECT_EQ(SoundFile::Open(dir + "/missing.wav", why), nullptr);
  EXPECT_FALSE(why.empty());
  // Cleared between cases, so a reason left by the previous one cannot pass for this one.
  why.clear();
  EXPECT_EQ(SoundFile::Open(dir + "/text.wav", why), nullptr);
  EXPECT_FALSE(why.empty());
  why.clear();
  EXPECT_EQ(SoundFile::CreateWav(dir + "/no/such/folder.wav", 22050, 1, why), nullptr);
  EXPECT_FALSE(why.empty());
}

}  // namespace
