// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/audiofile/audiofileplayer.h"

#include <gtest/gtest.h>

#include <atomic>

#include "controls/speech/engines/audiofile/tests/testaudio.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;
using vocalon::audiotest::ScriptedOutput;

// Checks how segment text splits into path, start and stop, and how the player runs, reports and
// refuses segments. The fixture writes a real twenty-second WAV file, and MakePlayer gives the
// player a ScriptedOutput in place of a sound device. Tests call Play, then use output_ to see how
// much was written and to set how much counts as heard. An instant output counts everything
// written as heard; the other kind waits for AllowTo.
constexpr int kSampleRate = 22050;

TEST(AudioSegmentText, PathStartAndStop) {
  struct Case {
    const char* text;
    const char* path;
    double start;
    double stop;
  };
  // A field that is absent leaves its default, 0 for start and -1 for stop; one that is present
  // but empty is read as a number and gives 0.
  const Case cases[] = {
      {"/a/b.wav", "/a/b.wav", 0, -1},
      {"/a/b.wav\r\n10", "/a/b.wav", 10, -1},
      {"/a/b.wav\r\n1.25\r\n3.5", "/a/b.wav", 1.25, 3.5},
      {"/a/b.wav\r\n-4\r\n2", "/a/b.wav", 0, 2},   // no start before the file
      {"/a/b.wav\r\nsoon\r\n", "/a/b.wav", 0, 0},  // as the C library reads numbers
      {"", "", 0, -1},
      {"/a/b c.wav\n5", "/a/b c.wav\n5", 0, -1},   // only CR LF parts the fields
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AudioSegment s = ParseAudioSegment(c.text);
    EXPECT_EQ(s.path, c.path);
    EXPECT_DOUBLE_EQ(s.startSeconds, c.start);
    EXPECT_DOUBLE_EQ(s.stopSeconds, c.stop);
  }
}

class PlayerFixture : public ::testing::Test {
 protected:
  PlayerFixture() {
    path_ = zt::testing::MakeTempDir("player") + "/tone.wav";
    // Twenty seconds with a burst every second.
    std::vector<int64_t> onsets;
    for (int s = 0; s < 20; ++s) onsets.push_back(int64_t{s} * kSampleRate);
    audiotest::WriteWav(path_, kSampleRate, audiotest::Bursts(kSampleRate, 20 * kSampleRate, onsets));
  }

  CAudioFilePlayer MakePlayer(bool instant) {
    return CAudioFilePlayer([this, instant](int rate) {
      auto out = std::make_unique<ScriptedOutput>(rate, instant);
      // Borrowed before ownership passes to the player, so the pointer is good only while the
      // player keeps this output.
      output_ = out.get();
      return out;
    });
  }

  bool WaitFor(const std::function<bool()>& done) { return zt::testing::PollUntil(done, 10000); }

  std::string path_;
  ScriptedOutput* output_ = nullptr;
};

TEST_F(PlayerFixture, ASegmentPlaysToItsStopAndEndsOnce) {
  auto player = MakePlayer(true);
  std::atomic<int> ends{0};
  std::atomic<int32_t> at{-1};
  ASSERT_TRUE(player.Play({path_, 2.0, 3.5}, [&](int32_t ms) {
    at = ms;
    ++ends;
  }));
  // at is stored before ends is raised, so once the wait sees an end the position is already
  // there.
  ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
  EXPECT_EQ(at, 3500);
  // 1.5 s at 22050 Hz is 33075 frames; nothing past the stop may be written.
  EXPECT_EQ(output_->Written(), kSampleRate * 3 / 2);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.Stop().has_value());  // already claimed by its end
  EXPECT_EQ(ends, 1);
}

TEST_F(PlayerFixture, StopReportsTheHeardPointOfTheRecordingAtAnySpeed) {
  struct Case {
    double factor;      // 150 / speed
    double heardSecs;   // of output
    int32_t expectMs;   // in the recording, from 10 s
  };
  // Output time divided by the factor gives recording time: 2.5 s heard at factor 2.0 is 1.25 s of
  // recording, so 10 s becomes 11250 ms.
  for (const Case& c : {Case{1.0, 2.5, 12500}, Case{2.0, 2.5, 11250}, Case{0.5, 1.0, 12000}}) {
    SCOPED_TRACE(c.factor);
    auto player = MakePlayer(false);
    player.SetTimeFactor(c.factor);
    bool ended = false;
    ASSERT_TRUE(player.Play({path_, 10.0, -1}, [&](int32_t) { ended = true; }));
    const auto heard = static_cast<int64_t>(c.heardSecs * kSampleRate);
    // The player keeps its lead; let the listener catch up step by step.
    for (int64_t f = 0; f <= heard; f += kSampleRate / 20) {
      // Waiting for more than the target makes the limit, not the end of the written data, decide
      // what counts as played.
      ASSERT_TRUE(WaitFor([&] { return output_->Written() > std::min(f + kSampleRate / 20, heard); }));
      output_->AllowTo(std::min(f + kSampleRate / 20, heard));
    }
    EXPECT_NEAR(player.HeardPositionMs(), c.expectMs, 30);
    const auto stopped = player.Stop();
    ASSERT_TRUE(stopped.has_value());
    EXPECT_NEAR(*stopped, c.expectMs, 30);
    EXPECT_FALSE(ended);
  }
}

TEST_F(PlayerFixture, PauseHoldsThePositionAndResumeGoesOn) {
  auto player = MakePlayer(false);
  ASSERT_TRUE(player.Play({path_, 0.0, -1}, [](int32_t) {}));
  ASSERT_TRUE(WaitFor([&] { return output_->Written() > kSampleRate / 20; }));
  output_->AllowTo(kSampleRate / 20);
  player.Pause();
  // Raised during the pause: the output still reports the held 1102 frames, 49.98 ms, and the new
  // limit counts only after Resume.
  output_->AllowTo(kSampleRate);
  EXPECT_TRUE(player.IsPaused());
  EXPECT_NEAR(player.HeardPositionMs(), 50, 2);
  player.Resume();
  EXPECT_GT(player.HeardPositionMs(), 50);
}

TEST_F(PlayerFixture, WhatCannotBePlayedIsSaidAndNothingPlays) {
  auto player = MakePlayer(true);
  const std::string notAudio = zt::testing::MakeTempDir("player") + "/text.wav";
  zt::testing::WriteFile(notAudio, "RIFF....WAVEfmt nonsense");
  std::string error;
  for (const AudioSegment& s : {AudioSegment{"/no/such/file.wav", 0, -1}, AudioSegment{notAudio, 0, -1},
                                AudioSegment{path_, 30.0, -1}, AudioSegment{path_, 5.0, 4.0}}) {
    SCOPED_TRACE(s.path);
    // Cleared each round so that an earlier message cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(player.Play(s, [](int32_t) { FAIL(); }, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(player.IsPlaying());
  }
}

}  // namespace
