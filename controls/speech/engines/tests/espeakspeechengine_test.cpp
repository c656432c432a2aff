// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/testing/runloop.h"
#include "controls/speech/engines/espeakspeechengine.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "controls/common/callchannel.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicethread.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;

struct Mark {
  int32_t mark;
  int32_t timeMs;        // the voice's EventTime when the mark arrived
  int64_t playedFrames;  // what had been heard by then
};

// The voice's client: what arrives on the creating thread.
struct Client : TtsNotifySink, TtsBufNotifySink {
  std::shared_ptr<CVoice>* voice = nullptr;
  int started = 0;
  int stopped = 0;
  std::vector<Mark> marks;
  void AudioStart(uint64_t) override { ++started; }
  void AudioStop(uint64_t) override { ++stopped; }
  void BookMark(uint64_t, int32_t mark) override {
    auto* engine = static_cast<CEspeakSpeechEngine*>((*voice)->Engine());
    marks.push_back({mark, (*voice)->EventTime(), engine->Engine().PlayedFrames()});
  }
};

// A voice made from the probe's record of English (America), its events on
// the test's loop.
class VoiceFixture : public ::testing::TestWithParam<bool> {
 protected:
  VoiceFixture() {
    setenv("ZT_AUDIO", "silent", 1);  // the timing of a sound card, without its noise
    zt::registry::RegistryControl::Reset();
    ctlcommon::SetCurrentThreadLoop(&loop_);
    RegisterEspeakEngine();
    std::vector<CVocalonInfo> list;
    FindVoiceProbe(EngineKind::kSynth)(list);
    for (const auto& info : list)
      if (info.ModeInfo.szModeName == "English (America)") record_ = info;
    EXPECT_EQ(record_.engineKind, EngineKind::kSynth);
    // With the voice thread the engine and its events live there, as in
    // the program; without, on this thread.
    voice_ = CVoice::Create(nullptr, record_, GetParam() ? GetVoiceThread(false) : nullptr);
    client_ = std::make_shared<Client>();
    client_->voice = &voice_;
    voice_->SetExtraNotifySinks(client_, client_);
  }
  ~VoiceFixture() override {
    voice_.reset();
    StopVoiceThreads();
    UnregisterEngine(EngineKind::kSynth);
    ctlcommon::SetCurrentThreadLoop(nullptr);
    zt::registry::RegistryControl::Reset();
  }

  bool RunUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
    return zt::testing::RunLoopUntil(loop_, pred, timeoutMs);
  }

  zt::testing::ScopedRoots roots_;
  zt::EventLoop loop_;
  CVocalonInfo record_;
  std::shared_ptr<CVoice> voice_;
  std::shared_ptr<Client> client_;
};

const char kSentence[] =
    "The \\mrk=1\\ cat \\mrk=2\\ sat \\mrk=3\\ on \\mrk=4\\ the \\mrk=5\\ mat.";

TEST_P(VoiceFixture, MarksArriveInOrderEachAfterTheWordBeforeIt) {
  ASSERT_TRUE(voice_->Activate());
  voice_->Speak(kSentence);
  ASSERT_TRUE(RunUntil([&] { return client_->stopped == 1; }));
  EXPECT_EQ(client_->started, 1);
  EXPECT_FALSE(voice_->IsSpeaking());
  const auto& marks = client_->marks;
  ASSERT_EQ(marks.size(), 5u);
  const int rate = static_cast<CEspeakSpeechEngine*>(voice_->Engine())->Engine().SampleRate();
  int32_t before = 0;  // the start of "The"
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marks[i].mark, static_cast<int32_t>(i + 1));
    // A word's audio lies between a mark and the one before it ...
    if (i == 4) {
      // ... but for the unstressed "the", which the voice runs into "mat":
      // their marks may share the moment, "the"'s coming first.
      EXPECT_GE(marks[i].timeMs, before);
    } else {
      EXPECT_GT(marks[i].timeMs, before + 50);
    }
    before = marks[i].timeMs;
    // ... and that audio was heard before the mark arrived.
    EXPECT_GE(marks[i].playedFrames * 1000 / rate, marks[i].timeMs - 1);
  }
  EXPECT_GT(voice_->EventTime(), marks.back().timeMs);  // "mat" after the last
}

// Every mark arrives, also one right after the end of a sentence (a
// bubble note's part mark follows its keyword's full stop).
TEST_P(VoiceFixture, AMarkAfterTheEndOfASentenceArrives) {
  ASSERT_TRUE(voice_->Activate());
  struct Case {
    const char* text;
    std::vector<int32_t> marks;
  };
  const Case cases[] = {
      {"Sun.  \\mrk=1776\\ The \\mrk=4\\ sun", {1776, 4}},
      {"Is it? \\mrk=9\\ Yes! \\mrk=12\\ It \\mrk=15\\ is.", {9, 12, 15}},
      {"The \\mrk=4\\ sun, \\mrk=9\\ a \\mrk=11\\ star.", {4, 9, 11}},
  };
  int stops = 0;
  for (const Case& c : cases) {
    client_->marks.clear();
    voice_->Speak(c.text);
    ++stops;
    ASSERT_TRUE(RunUntil([&] { return client_->stopped == stops; }));
    std::vector<int32_t> got;
    for (const Mark& m : client_->marks) got.push_back(m.mark);
    EXPECT_EQ(got, c.marks) << c.text;
  }
}

TEST_P(VoiceFixture, TheSameTextIntoAWavFile) {
  ASSERT_TRUE(voice_->Activate());
  const std::string path = zt::testing::MakeTempDir("voicewav") + "/cat.wav";
  voice_->SetFileFormat(FFT_WAV);
  voice_->SetDestinationFile(path);
  voice_->Speak(kSentence);
  ASSERT_TRUE(RunUntil([&] { return client_->stopped == 1; }));
  voice_->SetDestinationFile("");
  ASSERT_EQ(client_->marks.size(), 5u);
  for (std::size_t i = 1; i < client_->marks.size(); ++i)
    EXPECT_GE(client_->marks[i].timeMs, client_->marks[i - 1].timeMs);
  EXPECT_GT(client_->marks[3].timeMs, client_->marks[0].timeMs);
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  sf_close(f);
  EXPECT_EQ(info.channels, 1);
  // As long as the audio the stop event counted.
  EXPECT_NEAR(static_cast<double>(info.frames) * 1000 / info.samplerate, voice_->EventTime(), 2);
  EXPECT_GT(info.frames, info.samplerate / 2);
}

TEST_P(VoiceFixture, RangesAndSettingsAsTheVoiceSeesThem) {
  ASSERT_TRUE(voice_->Activate());
  EXPECT_EQ(voice_->MinPitch(), 1);
  EXPECT_EQ(voice_->MaxPitch(), 21);
  EXPECT_EQ(voice_->MinSpeed(), 60);
  EXPECT_EQ(voice_->MaxSpeed(), 540);
  voice_->SetPitch(0);
  EXPECT_EQ(voice_->Pitch(), 1);
  voice_->SetPitch(40);
  EXPECT_EQ(voice_->Pitch(), 21);
  voice_->SetVolume(65535);
  EXPECT_EQ(voice_->Volume(), 65535);
  voice_->SetVolume(0);
  EXPECT_EQ(voice_->Volume(), 0);
  voice_->SetSpeed(1000);
  EXPECT_EQ(voice_->Speed(), 540);
  if (!GetParam()) {  // the engine itself, on its own thread
    voice_->Engine()->SetSpeed(10);
    EXPECT_EQ(voice_->Engine()->GetSpeed(), 60);
    voice_->Engine()->SetSpeed(171);  // nearest listed speed: 180, rate 0
    EXPECT_EQ(voice_->Engine()->GetSpeed(), 171);
    voice_->Engine()->SetPitch(16);
    voice_->Engine()->SetVolume(32768);
    voice_->Engine()->Speak("");
    const EspeakProsody prosody =
        static_cast<CEspeakSpeechEngine*>(voice_->Engine())->Engine().Prosody();
    EXPECT_EQ(prosody.rate, 175);
    EXPECT_EQ(prosody.pitch, 75);
    EXPECT_EQ(prosody.volume, 50);
    ASSERT_TRUE(RunUntil([&] { return client_->stopped == 1; }));
  }
  ASSERT_NE(voice_->Speeds(), nullptr);
  EXPECT_EQ(voice_->Speeds()->Count(), 21);
  EXPECT_EQ(voice_->Engine()->GetPauseTag(250), "\\Pau=250\\");
}

TEST_P(VoiceFixture, ShutUpIsAlwaysFollowedByAStop) {
  ASSERT_TRUE(voice_->Activate());
  voice_->ShutUp();  // nothing spoken
  ASSERT_TRUE(RunUntil([&] { return client_->stopped == 1; }));

  std::string text;
  for (int i = 1; i <= 100; ++i) text += "\\mrk=" + std::to_string(i) + "\\ word ";
  voice_->Speak(text);
  ASSERT_TRUE(RunUntil([&] { return !client_->marks.empty(); }));
  voice_->ShutUp();
  ASSERT_TRUE(RunUntil([&] { return client_->stopped == 2; }));
  RunUntil([] { return false; }, 300);
  EXPECT_EQ(client_->stopped, 2);
  EXPECT_LT(client_->marks.size(), 100u);
}

TEST_P(VoiceFixture, AFileThatCannotBeMadeIsAnError) {
  ASSERT_TRUE(voice_->Activate());
  voice_->SetFileFormat(FFT_WAV);
  EXPECT_THROW(voice_->SetDestinationFile(zt::testing::MakeTempDir("novoicewav") + "/none/x.wav"),
               zt::Error);
  EXPECT_EQ(voice_->DestinationFile(), "");
  voice_->Speak("\\mrk=1\\ heard");
  ASSERT_TRUE(RunUntil([&] { return client_->stopped == 1; }));
  EXPECT_EQ(client_->marks.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EspeakVoice, VoiceFixture, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "OnVoiceThread" : "Here"; });

TEST(EspeakSpeechEngine, AVoiceThatCannotBeLoadedLeavesTheVoiceInactive) {
  RegisterEspeakEngine();
  CVocalonInfo info;
  info.engineKind = EngineKind::kSynth;
  info.ModeInfo.gModeID = "no/such-voice";
  info.ModeInfo.szModeName = "No such voice";
  auto voice = CVoice::Create(nullptr, info);
  EXPECT_FALSE(voice->Activate());
  EXPECT_FALSE(voice->IsActive());
  UnregisterEngine(EngineKind::kSynth);
}

}  // namespace
