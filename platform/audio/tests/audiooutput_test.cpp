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

// The device's own thread takes the frames; this waits (bounded) until it
// has, without sleeping.
bool WaitUntilPlayed(const AudioOutput& out, int64_t frames, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.Played() < frames) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

// Waits until a thread waits on the clock (the silent device's own).
void UntilWaiting(const zt::ManualClock& clock) {
  while (clock.Waiters() == 0) std::this_thread::yield();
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
    UntilWaiting(clock);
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
  zt::ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  auto out = AudioOutput::Open(8000, 2, Device::kSilent);
  std::vector<int16_t> pcm(2 * 80000, 1);  // 10 s stereo
  out->Write(pcm.data(), 80000);
  UntilWaiting(clock);
  clock.Advance(10);
  ASSERT_TRUE(WaitUntilPlayed(*out, 80, 5000));
  out->Flush();
  int64_t played = out->Played();
  EXPECT_EQ(out->Written(), played);
  EXPECT_LT(played, 80000);
  out->Write(pcm.data(), 100);
  EXPECT_EQ(out->Written(), played + 100);
  UntilWaiting(clock);
  clock.Advance(20);
  ASSERT_TRUE(WaitUntilPlayed(*out, played + 100, 5000));
}

// Marks are held back by the played position, so a pause must stop it on
// every device and resuming must go on from where it stood.  A silent
// device (the default one falls back to it without a sound card) plays on
// the hand-moved clock; a sound card keeps its own time.
TEST(AudioOutput, PauseHoldsThePlayedPositionUntilResume) {
  for (Device device : {Device::kSilent, Device::kDefault}) {
    SCOPED_TRACE(device == Device::kSilent ? "silent" : "default");
    zt::ManualClock clock;
    zt::testing::ScopedProcessClock use(&clock);
    auto out = AudioOutput::Open(8000, 1, device);
    std::vector<int16_t> pcm(8000, 0);  // 1 s
    out->Write(pcm.data(), pcm.size());
    if (!out->IsSilent()) {
      out->Pause();
      out->Write(pcm.data(), 800);
      out->Resume();
      EXPECT_TRUE(WaitUntilPlayed(*out, 8800, 10000));
      continue;
    }
    UntilWaiting(clock);
    clock.Advance(100);
    ASSERT_TRUE(WaitUntilPlayed(*out, 800, 5000));
    out->Pause();
    EXPECT_TRUE(out->IsPaused());
    // However much time passes, nothing more is played: after the resume
    // the position goes on from 800 with the clock, never ahead of it.
    clock.Advance(1000);
    out->Write(pcm.data(), 800);  // writing while paused only queues
    clock.Advance(1000);
    EXPECT_EQ(out->Played(), 800);
    out->Resume();
    EXPECT_FALSE(out->IsPaused());
    UntilWaiting(clock);
    clock.Advance(500);  // 4000 frames
    ASSERT_TRUE(WaitUntilPlayed(*out, 4800, 5000));
    EXPECT_EQ(out->Played(), 4800);
    UntilWaiting(clock);
    clock.Advance(1000);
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
  zt::ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  auto out = AudioOutput::Open(22050);
  std::vector<int16_t> quiet(2205, 0);
  out->Write(quiet.data(), quiet.size());
  if (out->IsSilent()) {
    UntilWaiting(clock);
    clock.Advance(100);
  }
  EXPECT_TRUE(WaitUntilPlayed(*out, 2205, 10000));
  EXPECT_EQ(out->Played(), 2205);
}

}  // namespace
