// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/audiooutput.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/thread.h"
#include "platform/testing/clocks.h"

namespace {

using zt::audio::AudioOutput;
using zt::audio::Device;

// Real time, whatever clock paces the device: the device's thread gets
// there by itself.
bool WaitUntilPlayed(const AudioOutput& out, int64_t frames, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 2) {
    if (out.Played() >= frames) return true;
    zt::SleepFor(2, zt::RealClock());
  }
  return false;
}

// The silent device plays at the pace of the clock and never runs ahead of
// it: event timing on a machine without a sound card depends on it.
TEST(SilentOutput, PlaysAtTheClocksPaceAndNeverAhead) {
  zt::ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  auto out = AudioOutput::Open(8000, 1, Device::kSilent);
  ASSERT_TRUE(out->IsSilent());
  std::vector<int16_t> pcm(1600, 100);  // 200 ms
  out->Write(pcm.data(), pcm.size());
  EXPECT_EQ(out->Written(), 1600);
  int64_t expected = 0;
  for (int step = 1; step <= 5; ++step) {
    while (clock.Waiters() == 0) std::this_thread::yield();
    clock.Advance(40);  // 320 frames at 8000 Hz
    expected += 320;
    ASSERT_TRUE(WaitUntilPlayed(*out, expected, 5000)) << step;
    EXPECT_EQ(out->Played(), expected);  // never ahead of the clock
  }
  EXPECT_EQ(out->Queued(), 0);
  clock.Advance(1000);  // nothing more to play
  EXPECT_EQ(out->Played(), 1600);
}

TEST(SilentOutput, FlushDropsQueuedAndKeepsPositions) {
  auto out = AudioOutput::Open(8000, 2, Device::kSilent);
  std::vector<int16_t> pcm(2 * 80000, 1);  // 10 s stereo
  out->Write(pcm.data(), 80000);
  ASSERT_TRUE(WaitUntilPlayed(*out, 1, 2000));
  out->Flush();
  int64_t played = out->Played();
  EXPECT_EQ(out->Written(), played);
  EXPECT_LT(played, 80000);
  out->Write(pcm.data(), 100);
  EXPECT_EQ(out->Written(), played + 100);
  ASSERT_TRUE(WaitUntilPlayed(*out, played + 100, 2000));
}

// Marks are held back by the played position, so a pause must stop it on
// every device and resuming must go on from where it stood.
TEST(AudioOutput, PauseHoldsThePlayedPositionUntilResume) {
  for (Device device : {Device::kSilent, Device::kDefault}) {
    SCOPED_TRACE(device == Device::kSilent ? "silent" : "default");
    auto out = AudioOutput::Open(8000, 1, device);
    std::vector<int16_t> pcm(8000, 0);  // 1 s
    out->Write(pcm.data(), pcm.size());
    ASSERT_TRUE(WaitUntilPlayed(*out, 1, 2000));
    out->Pause();
    EXPECT_TRUE(out->IsPaused());
    // Whatever the device still had in hand settles first.
    zt::SleepFor(100, zt::RealClock());
    int64_t held = out->Played();
    zt::SleepFor(300, zt::RealClock());
    EXPECT_EQ(out->Played(), held);
    EXPECT_LT(held, 8000);
    out->Write(pcm.data(), 800);  // writing while paused only queues
    EXPECT_EQ(out->Played(), held);
    out->Resume();
    EXPECT_FALSE(out->IsPaused());
    EXPECT_TRUE(WaitUntilPlayed(*out, 8800, 5000));
  }
}

TEST(AudioOutput, EnvironmentSelectsSilentAndBadFormatIsAnError) {
  setenv("ZT_AUDIO", "silent", 1);
  EXPECT_TRUE(AudioOutput::Open(22050)->IsSilent());
  unsetenv("ZT_AUDIO");
  EXPECT_THROW(AudioOutput::Open(0), zt::Error);
  EXPECT_THROW(AudioOutput::Open(22050, 0), zt::Error);
}

// The default device plays to the end, or falls back to the silent one
// where the machine has no sound card.
TEST(AudioOutput, DefaultDevicePlaysEverythingWritten) {
  unsetenv("ZT_AUDIO");
  auto out = AudioOutput::Open(22050);
  std::vector<int16_t> quiet(2205, 0);
  out->Write(quiet.data(), quiet.size());
  EXPECT_TRUE(WaitUntilPlayed(*out, 2205, 10000));
  EXPECT_EQ(out->Played(), 2205);
}

}  // namespace
