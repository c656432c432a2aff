// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/audiofile/audiofileengine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "controls/common/callchannel.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/audiofile/tests/testaudio.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicethread.h"
#include "platform/core/eventloop.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;
using vocalon::audiotest::ScriptedOutput;

// Tests the recorded-audio voice from end to end: the fixture creates a voice on a voice thread,
// and a Client sink logs its start and stop events while the test pumps the loop. Some tests play
// through the silent device, others through a ScriptedOutput that moves on only as far as the test
// allows, which makes heard positions predictable. Since Speak is carried out on another thread,
// the tests wait for events or for the output to appear before they check anything.
struct Event {
  char kind;  // 'S' started, 'E' stopped
  // For a stop, the voice's EventTime in milliseconds of the recording; a start leaves it at 0.
  int32_t time;
};

struct Client : TtsNotifySink {
  // Points at the fixture's own pointer instead of taking a share, so the client does not keep the
  // voice alive once the fixture resets it.
  std::shared_ptr<CVoice>* voice = nullptr;
  std::vector<Event> events;
  void AudioStart(uint64_t) override { events.push_back({'S', 0}); }
  // EventTime is read inside the event, before a later stop can change it.
  void AudioStop(uint64_t) override { events.push_back({'E', (*voice)->EventTime()}); }
  int Stops() const {
    int n = 0;
    for (const Event& e : events) n += e.kind == 'E';
    return n;
  }
};

// The recorded-audio voice as the control makes it, on a voice thread,
// with its events on the test's loop.  scripted: a test output instead of
// the (silent) sound device.
class AudioVoice : public ::testing::Test {
 protected:
  AudioVoice() {
    setenv("ZT_AUDIO", "silent", 1);
    ctlcommon::SetCurrentThreadLoop(&loop_);
    RegisterAudioFileEngine();
    record_.engineKind = EngineKind::kAudioFile;
    record_.nVolume = 65535;
    record_.nSpeed = 150;
    record_.nPitch = 1;
    record_.bUseVoiceThread = true;
  }
  ~AudioVoice() override {
    // Torn down in the reverse of the set-up: the voice goes before the threads that serve it, and
    // the loop is withdrawn last.
    voice_.reset();
    StopVoiceThreads();
    UnregisterEngine(EngineKind::kAudioFile);
    ctlcommon::SetCurrentThreadLoop(nullptr);
  }

  // Returns void because ASSERT_TRUE needs that. Unless scripted, the voice gets its engine from
  // the factory registered in the constructor.
  void MakeVoice(bool scripted) {
    if (scripted) {
      record_.CreateEngine = [this](CVoice& v, const CVocalonInfo&, int32_t) {
        return std::make_unique<CAudioFileEngine>(v, [this](int rate) {
          auto out = std::make_unique<ScriptedOutput>(rate, false);
          // The player owns the output; this pointer stays null until the first segment that can
          // be played, so tests wait for it.
          output_ = out.get();
          return out;
        });
      };
    }
    voice_ = CVoice::Create(nullptr, record_, GetVoiceThread(false));
    client_ = std::make_shared<Client>();
    client_->voice = &voice_;
    voice_->SetExtraNotifySinks(client_, nullptr);
    ASSERT_TRUE(voice_->Activate());
  }
  bool RunUntilStops(int n) {
    // Counts stops since events was last cleared, and accepts more than n.
    return zt::testing::RunLoopUntil(loop_, [&] { return client_->Stops() >= n; });
  }
  static std::string Segment(const std::string& path, int32_t startMs, int32_t stopMs) {
    // Dividing by 1000.0 keeps the milliseconds: 1234 becomes "1.234000".
    return path + "\r\n" + std::to_string(startMs / 1000.0) + "\r\n" + std::to_string(stopMs / 1000.0);
  }

  // Declared first and so destroyed last, after the voice and the loop.
  zt::testing::ScopedRoots roots_;
  zt::EventLoop loop_;
  CVocalonInfo record_;
  std::shared_ptr<CVoice> voice_;
  std::shared_ptr<Client> client_;
  ScriptedOutput* output_ = nullptr;
};

// A sentence recorded with espeak-ng, played whole and then word by word
// between the marks espeak-ng reported: each segment starts, and stops
// where it was asked to, in order.
TEST_F(AudioVoice, TheCatSatOnMyMatWholeAndWordByWord) {
  const std::string path = zt::testing::MakeTempDir("recording") + "/cat.wav";
  const auto rec = audiotest::RecordSentence(path);
  // Five marks lie between six words; with 0 and the length added that makes seven bounds and six
  // segments.
  ASSERT_EQ(rec.markMs.size(), 5u);
  MakeVoice(false);
  voice_->Speak(path);
  ASSERT_TRUE(RunUntilStops(1));
  ASSERT_EQ(client_->events.size(), 2u);
  EXPECT_EQ(client_->events[0].kind, 'S');
  EXPECT_NEAR(client_->events[1].time, rec.lengthMs, 2);

  std::vector<int32_t> bounds{0};
  bounds.insert(bounds.end(), rec.markMs.begin(), rec.markMs.end());
  bounds.push_back(rec.lengthMs);
  // Cleared so that the stop counts below start from zero again.
  client_->events.clear();
  for (std::size_t w = 0; w + 1 < bounds.size(); ++w) {
    voice_->Speak(Segment(path, bounds[w], bounds[w + 1]));
    // Waiting for each stop keeps the next Speak from cutting the segment short.
    ASSERT_TRUE(RunUntilStops(static_cast<int>(w) + 1));
  }
  // A start and a stop for each segment: 12 events for six words.
  ASSERT_EQ(client_->events.size(), 2 * (bounds.size() - 1));
  for (std::size_t w = 0; w + 1 < bounds.size(); ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(client_->events[2 * w].kind, 'S');
    EXPECT_EQ(client_->events[2 * w + 1].kind, 'E');
    EXPECT_NEAR(client_->events[2 * w + 1].time, bounds[w + 1], 1);
  }
  EXPECT_FALSE(voice_->IsSpeaking());
}

TEST_F(AudioVoice, ShutUpReportsTheHeardPositionOnce) {
  const std::string path = zt::testing::MakeTempDir("engine") + "/long.wav";
  // Twenty seconds of audio, so the segment from 10 s cannot end by itself before ShutUp.
  audiotest::WriteWav(path, 22050, std::vector<int16_t>(22050 * 20, 100));
  MakeVoice(true);
  voice_->Speak(path + "\r\n10");
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return output_ != nullptr; }));
  for (int64_t f = 0; f <= 22050 * 5 / 2; f += 1000) {
    // The worker writes on only as its queue drains, so playback is released in steps, each no
    // further than what has been written.
    ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return output_->Written() > f; }));
    output_->AllowTo(f);
  }
  voice_->ShutUp();
  ASSERT_TRUE(RunUntilStops(1));
  // The last step releases frame 55000, which is 2494 ms at 22,050 Hz; from 10 s that is 12494,
  // within the tolerance.
  EXPECT_NEAR(voice_->EventTime(), 12500, 50);
  voice_->ShutUp();  // nothing plays: nothing more to report
  loop_.RunPending();
  EXPECT_EQ(client_->Stops(), 1);
}

TEST_F(AudioVoice, AnotherTextEndsTheSegmentPlayingAndAMissingFileStillStartsAndStops) {
  const std::string path = zt::testing::MakeTempDir("engine") + "/long.wav";
  audiotest::WriteWav(path, 22050, std::vector<int16_t>(22050 * 20, 100));
  MakeVoice(true);
  // Scripted playback is never released here, so this segment can end only by the second Speak.
  voice_->Speak(path);
  voice_->Speak("/no/such/recording.wav");
  ASSERT_TRUE(RunUntilStops(2));
  ASSERT_EQ(client_->events.size(), 4u);
  EXPECT_EQ(std::string({client_->events[0].kind, client_->events[1].kind, client_->events[2].kind,
                         client_->events[3].kind}),
            "SESE");
  // Only this stop has a fixed position; the first depends on how far playback had come.
  EXPECT_EQ(client_->events[3].time, 0);
}

TEST_F(AudioVoice, VolumeSpeedAndPitchRules) {
  MakeVoice(true);
  EXPECT_EQ(voice_->MinSpeed(), 75);
  EXPECT_EQ(voice_->MaxSpeed(), 300);
  EXPECT_EQ(voice_->MinPitch(), 1);
  EXPECT_EQ(voice_->MaxPitch(), 1);
  voice_->SetPitch(50);
  EXPECT_EQ(voice_->Pitch(), 1);
  struct Speed {
    int32_t set, read;
  };
  // The engine keeps its speeds in range (below it, the voice slows speech
  // down with pauses of its own).
  CSpeechEngine& engine = *voice_->Engine();
  for (const Speed& s : {Speed{150, 150}, Speed{75, 75}, Speed{300, 300}, Speed{500, 300}, Speed{20, 75},
                         Speed{0, 75}, Speed{-1, 75}}) {
    // Zero and -1 matter most: SetSpeed divides by the result, so they must come out as 75.
    engine.SetSpeed(s.set);
    EXPECT_EQ(engine.GetSpeed(), s.read) << s.set;
  }
  EXPECT_EQ(voice_->Volume(), 65535);  // a new voice is at full volume
  for (int32_t v : {0, 1, 100, 32768, 40000, 65534, 65535}) {
    voice_->SetVolume(v);
    const int32_t read = voice_->Volume();
    // About 1500 levels stand for 65535 volumes, so a value may come back a step away: 65535 /
    // 1500 + 1 is 44.
    EXPECT_LE(std::abs(read - v), 65535 / 1500 + 1) << v;
    voice_->SetVolume(read);  // read back and written again: unchanged
    EXPECT_EQ(voice_->Volume(), read) << v;
  }
  voice_->SetVolume(0);
  EXPECT_EQ(voice_->Volume(), 0);
  voice_->SetVolume(65535);
  EXPECT_EQ(voice_->Volume(), 65535);
}

TEST_F(AudioVoice, PauseHoldsAndResumeFinishes) {
  const std::string path = zt::testing::MakeTempDir("engine") + "/short.wav";
  audiotest::WriteWav(path, 22050, std::vector<int16_t>(22050, 100));
  MakeVoice(true);
  voice_->Speak(path);
  // Pausing is only a test once samples have been written, when the output exists and the segment
  // is under way.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop_, [&] { return output_ != nullptr && output_->Written() > 0; }));
  voice_->AudioPause();
  // Allows the whole second while paused; no stop may follow until the resume.
  output_->AllowTo(22050);
  loop_.RunPending();
  EXPECT_EQ(client_->Stops(), 0);
  voice_->AudioResume();
  ASSERT_TRUE(RunUntilStops(1));
  // Exact, because a segment heard out reports its end frame: 22050 * 1000 / 22050 is 1000.
  EXPECT_EQ(voice_->EventTime(), 1000);
}

}  // namespace
