// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/testing/testroots.h"

namespace {

using vocalon::EspeakEngine;
using vocalon::EspeakOptions;
using vocalon::SpeechEvent;
using Kind = SpeechEvent::Kind;

struct Heard {
  SpeechEvent event;
  int64_t playedAtDelivery;
};

// An engine on the silent device whose events are kept with the played
// position at the moment each reached the owner's loop.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    EspeakOptions options;
    options.device = zt::audio::Device::kSilent;
    engine_ = std::make_unique<EspeakEngine>(
        loop_, [this](const SpeechEvent& e) { heard_.push_back({e, engine_->PlayedFrames()}); },
        options);
  }

  // Runs the loop until pred holds or timeoutMs pass.
  template <class Pred>
  bool RunUntil(Pred pred, int timeoutMs = 20000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      loop_.RunPending();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::vector<Heard> Of(Kind kind) const {
    std::vector<Heard> out;
    for (const auto& h : heard_)
      if (h.event.kind == kind) out.push_back(h);
    return out;
  }

  std::size_t Stopped() const { return Of(Kind::kStopped).size(); }

  zt::EventLoop loop_;
  std::vector<Heard> heard_;
  std::unique_ptr<EspeakEngine> engine_;
};

// First in the program: espeak-ng keeps the first data folder that works.
TEST(EspeakEngine, MissingDataOrVoiceIsAClearError) {
  zt::EventLoop loop;
  EspeakOptions noData;
  noData.dataPath = zt::testing::MakeTempDir("nodata");
  noData.device = zt::audio::Device::kSilent;
  try {
    EspeakEngine engine(loop, nullptr, noData);
    FAIL() << "an engine without data was made";
  } catch (const zt::Error& e) {
    EXPECT_NE(std::string(e.what()).find("voice data"), std::string::npos) << e.what();
  }
  EXPECT_THROW(EspeakEngine::ListVoices(noData.dataPath), zt::Error);

  EspeakOptions badVoice;
  badVoice.voice = "no-such-voice-xyz";
  badVoice.device = zt::audio::Device::kSilent;
  EXPECT_THROW(EspeakEngine(loop, nullptr, badVoice), zt::Error);
}

TEST_F(EngineFixture, MarksArriveInOrderWhenTheirAudioIsPlayed) {
  const std::string text =
      "\\Mrk=1\\The \\Mrk=2\\cat \\Mrk=3\\sat \\Mrk=4\\on \\Mrk=5\\the \\Mrk=6\\mat.";
  // Where each word begins in the tagged text.
  const int64_t wordAt[] = {7, 18, 29, 40, 50, 61};
  uint64_t id = engine_->Speak(text);
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));

  ASSERT_EQ(heard_.front().event.kind, Kind::kStarted);
  ASSERT_EQ(heard_.back().event.kind, Kind::kStopped);
  auto marks = Of(Kind::kBookmark);
  auto words = Of(Kind::kWord);
  ASSERT_EQ(marks.size(), 6u);
  // espeak-ng may run a short word into the next one and give no word
  // event for it; every word event it gives must point at a word start.
  ASSERT_GE(words.size(), 4u);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& mark = marks[i];
    EXPECT_EQ(mark.event.request, id);
    EXPECT_EQ(mark.event.value, static_cast<int64_t>(i + 1));
    // Heard no earlier than its audio plays, and never before the one before.
    EXPECT_GE(mark.playedAtDelivery, mark.event.frame);
    if (i > 0) {
      EXPECT_GE(mark.event.frame, marks[i - 1].event.frame);
    }
  }
  for (const auto& word : words) {
    auto at = std::find(std::begin(wordAt), std::end(wordAt), word.event.value);
    ASSERT_NE(at, std::end(wordAt)) << word.event.value;
    // The mark written before the word stands no later than its audio.
    EXPECT_LE(marks[at - std::begin(wordAt)].event.frame, word.event.frame);
  }
  EXPECT_GE(heard_.back().playedAtDelivery, heard_.back().event.frame);
  EXPECT_FALSE(engine_->IsSpeaking());
}

TEST_F(EngineFixture, ShutUpEndsEachRequestWithOneStoppedEvent) {
  std::string longText;
  for (int i = 1; i <= 200; ++i) longText += "\\Mrk=" + std::to_string(i) + "\\word ";
  uint64_t first = engine_->Speak(longText);
  uint64_t second = engine_->Speak("never heard");
  ASSERT_TRUE(RunUntil([&] { return !Of(Kind::kBookmark).empty(); }));
  engine_->ShutUp();
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 2; }));
  // Nothing more arrives once stopped, and nothing was heard of the second.
  RunUntil([] { return false; }, 300);
  auto stopped = Of(Kind::kStopped);
  ASSERT_EQ(stopped.size(), 2u);
  EXPECT_EQ(stopped[0].event.request, first);
  EXPECT_EQ(stopped[1].event.request, second);
  EXPECT_EQ(heard_.back().event.kind, Kind::kStopped);
  EXPECT_LT(Of(Kind::kBookmark).size(), 50u);
  for (const auto& h : heard_)
    EXPECT_TRUE(h.event.request != second || h.event.kind == Kind::kStopped);

  // The engine speaks again after a stop.
  heard_.clear();
  engine_->Speak("\\Mrk=7\\again");
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));
  ASSERT_EQ(Of(Kind::kBookmark).size(), 1u);
  EXPECT_EQ(Of(Kind::kBookmark)[0].event.value, 7);
}

TEST_F(EngineFixture, EmptyMarkOnlyAndDamagedTextsStillStop) {
  using namespace std::string_literals;
  engine_->Speak("");
  engine_->Speak("\\Mrk=9\\");
  engine_->Speak("\xff\xfe<&>\0x [[ \\Mrk=oops"s);
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 3; }));
  auto marks = Of(Kind::kBookmark);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].event.value, 9);
}

TEST(EspeakEngine, ListsInstalledVoicesWithLanguages) {
  auto voices = EspeakEngine::ListVoices();
  ASSERT_FALSE(voices.empty());
  bool english = false;
  for (const auto& v : voices) {
    EXPECT_FALSE(v.name.empty());
    EXPECT_FALSE(v.language.empty()) << v.name;
    english = english || v.language.rfind("en", 0) == 0;
  }
  EXPECT_TRUE(english);
}

}  // namespace
