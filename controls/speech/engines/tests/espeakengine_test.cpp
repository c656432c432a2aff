// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/testing/runloop.h"
#include "controls/speech/engines/espeakengine.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "controls/speech/engines/espeakparameters.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/testing/testroots.h"

namespace {

using vocalon::EspeakEngine;
using vocalon::EspeakOptions;
using vocalon::EspeakProsody;
using vocalon::SpeechEvent;
using Kind = SpeechEvent::Kind;

// The voice's typical pitch in Hz: the median over loud stretches of the
// strongest autocorrelation lag between 70 and 400 Hz.
double MedianPitchHz(const std::vector<int16_t>& s, int rate) {
  constexpr std::size_t kWindow = 1024;
  std::vector<double> found;
  for (std::size_t at = 0; at + kWindow <= s.size(); at += kWindow / 2) {
    double energy = 0;
    for (std::size_t i = 0; i < kWindow; ++i) energy += double(s[at + i]) * s[at + i];
    if (energy < kWindow * 1e6) continue;
    int best = 0;
    double bestValue = 0;
    for (int lag = rate / 400; lag <= rate / 70; ++lag) {
      double c = 0;
      for (std::size_t i = 0; i + lag < kWindow; ++i) c += double(s[at + i]) * s[at + i + lag];
      if (c > bestValue) bestValue = c, best = lag;
    }
    if (best > 0) found.push_back(double(rate) / best);
  }
  if (found.empty()) return 0;
  std::nth_element(found.begin(), found.begin() + found.size() / 2, found.end());
  return found[found.size() / 2];
}

// espeak-ng varies its output a little from one run to the next, so
// lengths are compared with some room.
bool AboutAsLong(std::size_t a, std::size_t b) {
  return a * 100 < b * 102 && b * 100 < a * 102;
}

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
  bool RunUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
    return zt::testing::RunLoopUntil(loop_, pred, timeoutMs);
  }

  std::vector<Heard> Of(Kind kind) const {
    std::vector<Heard> out;
    for (const auto& h : heard_)
      if (h.event.kind == kind) out.push_back(h);
    return out;
  }

  std::size_t Stopped() const { return Of(Kind::kStopped).size(); }

  // Speaks into a fresh WAV file and returns its samples.
  std::vector<int16_t> SpeakToFile(const std::string& text, const std::string& tag) {
    std::string path = zt::testing::MakeTempDir(tag) + "/out.wav";
    engine_->SetDestinationFile(path);
    std::size_t stopped = Stopped();
    engine_->Speak(text);
    EXPECT_TRUE(RunUntil([&] { return Stopped() == stopped + 1; }));
    engine_->SetDestinationFile("");
    return ReadWav(path);
  }

  static std::vector<int16_t> ReadWav(const std::string& path, SF_INFO* infoOut = nullptr) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(f, nullptr) << path << ": " << sf_strerror(nullptr);
    if (f == nullptr) return {};
    std::vector<int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(f, samples.data(), info.frames);
    sf_close(f);
    if (infoOut) *infoOut = info;
    return samples;
  }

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

TEST_F(EngineFixture, PauseHoldsPlaybackAndMarksUntilResume) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "\\Mrk=" + std::to_string(i) + "\\word ";
  engine_->Speak(text);
  ASSERT_TRUE(RunUntil([&] { return Of(Kind::kBookmark).size() >= 2; }));
  engine_->Pause();
  EXPECT_TRUE(engine_->IsPaused());
  RunUntil([] { return false; }, 100);  // what was due before the pause
  std::size_t marks = Of(Kind::kBookmark).size();
  int64_t played = engine_->PlayedFrames();
  RunUntil([] { return false; }, 600);
  EXPECT_EQ(Of(Kind::kBookmark).size(), marks);
  EXPECT_EQ(engine_->PlayedFrames(), played);
  EXPECT_EQ(Stopped(), 0u);
  engine_->Resume();
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));
  auto all = Of(Kind::kBookmark);
  ASSERT_EQ(all.size(), 12u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].event.value, static_cast<int64_t>(i + 1));
    EXPECT_GE(all[i].playedAtDelivery, all[i].event.frame);
  }
}

TEST_F(EngineFixture, APausedReadingLeavesTheOtherVoicesFree) {
  // A second voice, made while nothing speaks, writing to a file.
  std::vector<SpeechEvent> other;
  EspeakOptions options;
  options.device = zt::audio::Device::kSilent;
  EspeakEngine second(loop_, [&](const SpeechEvent& e) { other.push_back(e); }, options);
  const std::string path = zt::testing::MakeTempDir("paused") + "/other.wav";
  second.SetDestinationFile(path);

  // Far more than the device is ever given ahead: its synthesis outruns
  // the paused playback.
  std::string page;
  for (int i = 0; i < 150; ++i) page += "The students read the page aloud together. ";
  engine_->Speak(page);
  ASSERT_TRUE(RunUntil([&] { return !Of(Kind::kStarted).empty(); }));
  engine_->Pause();

  second.Speak("The cat sat on the mat.");
  auto stopped = [&] {
    return std::any_of(other.begin(), other.end(),
                       [](const SpeechEvent& e) { return e.kind == Kind::kStopped; });
  };
  ASSERT_TRUE(RunUntil(stopped, 30000)) << "the other voice was kept silent";
  second.SetDestinationFile("");
  EXPECT_GT(ReadWav(path).size(), 10000u);
  EXPECT_EQ(Stopped(), 0u);  // the paused one still waits
  engine_->ShutUp();
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));
}

TEST_F(EngineFixture, FileOutputWritesWavWithMarksAtTheirFilePositions) {
  const std::string path = zt::testing::MakeTempDir("wav") + "/speech.wav";
  engine_->SetDestinationFile(path);
  EXPECT_EQ(engine_->DestinationFile(), path);
  uint64_t first = engine_->Speak("\\Mrk=1\\The \\Mrk=2\\cat \\Mrk=3\\sat.");
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));
  // The header is kept valid while the file is still open.
  SF_INFO info{};
  auto samples = ReadWav(path, &info);
  EXPECT_EQ(info.samplerate, engine_->SampleRate());
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const int64_t firstEnd = info.frames;
  ASSERT_GT(firstEnd, 0);
  EXPECT_EQ(Of(Kind::kStopped)[0].event.frame, firstEnd);

  uint64_t second = engine_->Speak("\\Mrk=4\\on \\Mrk=5\\the mat.");
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 2; }));
  engine_->SetDestinationFile("");
  EXPECT_EQ(engine_->DestinationFile(), "");
  samples = ReadWav(path, &info);
  EXPECT_GT(info.frames, firstEnd);  // appended, not replaced
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](int16_t v) { return v != 0; }));
  // Nothing went to the sound device.
  EXPECT_EQ(engine_->PlayedFrames(), 0);

  // Started, marks in order within the file, stopped: for each request.
  std::vector<Kind> kinds;
  for (const auto& h : heard_)
    if (h.event.kind != Kind::kWord) kinds.push_back(h.event.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kStarted, Kind::kBookmark, Kind::kBookmark,
                                      Kind::kBookmark, Kind::kStopped, Kind::kStarted,
                                      Kind::kBookmark, Kind::kBookmark, Kind::kStopped}));
  auto marks = Of(Kind::kBookmark);
  ASSERT_EQ(marks.size(), 5u);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marks[i].event.value, static_cast<int64_t>(i + 1));
    EXPECT_EQ(marks[i].event.request, i < 3 ? first : second);
    EXPECT_LE(marks[i].event.frame, info.frames);
    if (i > 0) {
      EXPECT_GT(marks[i].event.frame, marks[i - 1].event.frame);
    }
  }
  EXPECT_GE(marks[3].event.frame, firstEnd);
  EXPECT_EQ(Of(Kind::kStopped)[1].event.frame, info.frames);

  // Back on the device.
  heard_.clear();
  engine_->Speak("\\Mrk=6\\again");
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));
  EXPECT_GT(engine_->PlayedFrames(), 0);
  EXPECT_EQ(ReadWav(path).size(), samples.size());
}

// Marks before every word, as reading with the highlight writes them,
// across sentence ends, commas and short words.
TEST_F(EngineFixture, MarksCostNoTimeAndStandWhereTheirWordsAreHeard) {
  const std::string plain =
      "The cat sat on the mat. Then, after a while, it went to the door and "
      "waited. Nobody came! So it sat down again, looked at the window, and "
      "slept until the evening. \"Who is there?\" asked the old man; the cat "
      "did not answer. In the end, on the 3rd of May, they both went home.";
  std::string marked;
  std::vector<int64_t> numbers;
  for (std::size_t at = 0; at < plain.size();) {
    const std::size_t end = std::min(plain.find(' ', at), plain.size());
    numbers.push_back(static_cast<int64_t>(numbers.size()) + 1);
    marked += "\\Mrk=" + std::to_string(numbers.back()) + "\\" + plain.substr(at, end - at) + " ";
    at = end + 1;
  }
  const std::vector<int16_t> plainAudio = SpeakToFile(plain, "plainwav");
  heard_.clear();
  const std::vector<int16_t> markedAudio = SpeakToFile(marked, "markedwav");

  // No longer than the voice alone, to within a hundredth.
  ASSERT_FALSE(plainAudio.empty());
  EXPECT_LT(std::abs(double(markedAudio.size()) - double(plainAudio.size())),
            0.01 * double(plainAudio.size()))
      << markedAudio.size() << " samples marked, " << plainAudio.size() << " plain";

  // Every word's mark, in order, each at sound: the highlight never
  // reaches a word more than 30 ms before it is heard.
  std::vector<int64_t> got;
  const auto marks = Of(Kind::kBookmark);
  const int64_t within = engine_->SampleRate() * 30 / 1000;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    got.push_back(marks[i].event.value);
    const auto from = static_cast<std::size_t>(marks[i].event.frame);
    ASSERT_LE(from, markedAudio.size());
    const auto to = std::min(markedAudio.size(), from + static_cast<std::size_t>(within));
    EXPECT_TRUE(std::any_of(markedAudio.begin() + from, markedAudio.begin() + to,
                            [](int16_t v) { return std::abs(v) >= 64; }))
        << "mark " << marks[i].event.value << " at " << from << " before any sound";
    if (i > 0) {
      EXPECT_GE(marks[i].event.frame, marks[i - 1].event.frame);
    }
  }
  EXPECT_EQ(got, numbers);
}

// Marks in the gaps after each word, as the reading engine writes them:
// espeak-ng may give the mark after a sentence's end only once the word
// behind it was heard, and that late mark must not bring on the marks of
// the words still to come.
TEST_F(EngineFixture, AMarkGivenLateAfterASentenceEndLeavesTheLaterMarksToTheirWords) {
  const std::string plain =
      "Ab fast. The cat sleeps all day. A new paragraph starts here. It has two sentences.";
  std::string marked;
  std::vector<std::pair<int64_t, std::size_t>> markAt;  // number, where in the marked text
  for (std::size_t at = 0; at < plain.size();) {
    const std::size_t end = std::min(plain.find(' ', at), plain.size());
    if (at > 0) {
      const auto number = static_cast<int64_t>(at);
      markAt.push_back({number, marked.size()});
      marked += " \\mrk=" + std::to_string(number) + "\\ ";
    }
    marked += plain.substr(at, end - at);
    at = end + 1;
  }
  engine_->Speak(marked);
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));
  const auto marks = Of(Kind::kBookmark);
  const auto words = Of(Kind::kWord);
  ASSERT_EQ(marks.size(), markAt.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(marks[i].event.value);
    EXPECT_EQ(marks[i].event.value, markAt[i].first);
    // Not before the word in front of the mark is heard.
    for (const auto& word : words)
      if (word.event.value < static_cast<int64_t>(markAt[i].second))
        EXPECT_GE(marks[i].event.frame, word.event.frame) << "word at " << word.event.value;
  }
}

TEST_F(EngineFixture, AFileThatCannotBeCreatedIsAnErrorAndTheDeviceStays) {
  const std::string bad = zt::testing::MakeTempDir("badwav") + "/no-such-folder/x.wav";
  try {
    engine_->SetDestinationFile(bad);
    FAIL() << "no error for " << bad;
  } catch (const zt::Error& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
  EXPECT_EQ(engine_->DestinationFile(), "");
  engine_->Speak("\\Mrk=1\\still heard");
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 1; }));
  EXPECT_EQ(Of(Kind::kBookmark).size(), 1u);
  EXPECT_GT(engine_->PlayedFrames(), 0);
}

// A full disk (here: a file size limit) ends the request where the file
// stopped growing, and closing the file tells that it is incomplete.
TEST_F(EngineFixture, AudioThatCouldNotBeWrittenIsAnErrorWhenTheFileCloses) {
  const std::string path = zt::testing::MakeTempDir("fullwav") + "/full.wav";
  engine_->SetDestinationFile(path);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string text;
  for (int i = 0; i < 100; ++i) text += "many words to write ";
  engine_->Speak(text);
  bool stopped = RunUntil([&] { return Stopped() == 1; });
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  ASSERT_TRUE(stopped);
  try {
    engine_->SetDestinationFile("");
    FAIL() << "an incomplete file passed for complete";
  } catch (const zt::Error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(engine_->DestinationFile(), "");
  SF_INFO info{};
  ReadWav(path, &info);
  EXPECT_GT(info.frames, 0);
  EXPECT_LE(info.frames, 32 * 1024);
  EXPECT_EQ(Of(Kind::kStopped)[0].event.frame, info.frames);
}

TEST_F(EngineFixture, ShutUpWhileWritingAFileStopsOnce) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "many words to write ";
  engine_->SetDestinationFile(zt::testing::MakeTempDir("wavstop") + "/stop.wav");
  engine_->Speak(text);
  engine_->Speak("second");
  engine_->ShutUp();
  ASSERT_TRUE(RunUntil([&] { return Stopped() == 2; }));
  RunUntil([] { return false; }, 200);
  EXPECT_EQ(Stopped(), 2u);
}

// Rate, pitch and volume reach espeak-ng with each request.
TEST_F(EngineFixture, ProsodyOfEachRequestShapesItsAudio) {
  const std::string text = "The quick brown fox jumps over the lazy dog.";
  auto peak = [](const std::vector<int16_t>& s) {
    int m = 0;
    for (int16_t v : s) m = std::max(m, std::abs(int(v)));
    return m;
  };
  EspeakProsody normal;
  engine_->SetProsody(normal);
  auto plain = SpeakToFile(text, "p0");
  EspeakProsody slow = normal;
  slow.rate = 80;
  engine_->SetProsody(slow);
  auto slowAudio = SpeakToFile(text, "p1");
  EspeakProsody fast = normal;
  fast.rate = 450;
  engine_->SetProsody(fast);
  auto fastAudio = SpeakToFile(text, "p2");
  EXPECT_GT(slowAudio.size(), plain.size() * 3 / 2);
  EXPECT_LT(fastAudio.size(), plain.size() * 2 / 3);

  EspeakProsody quiet = normal;
  quiet.volume = 20;
  engine_->SetProsody(quiet);
  EXPECT_LT(peak(SpeakToFile(text, "p3")), peak(plain) / 2);

  EspeakProsody high = normal;
  high.pitch = 100;
  engine_->SetProsody(high);
  const int rate = engine_->SampleRate();
  EXPECT_GT(MedianPitchHz(SpeakToFile(text, "p4"), rate), MedianPitchHz(plain, rate) * 1.3);
  // Out of range values are clamped.
  engine_->SetProsody({5, 500, -3});
  EXPECT_EQ(engine_->Prosody().rate, 80);
  EXPECT_EQ(engine_->Prosody().pitch, 100);
  EXPECT_EQ(engine_->Prosody().volume, 0);

  // The next request speaks as set again.
  engine_->SetProsody(normal);
  EXPECT_TRUE(AboutAsLong(SpeakToFile(text, "p5").size(), plain.size()));
}

// espeak-ng accepts the SSML of each emphasis mode (every mark still
// arrives) and does what the mode is for.
TEST_F(EngineFixture, EmphasisTextsOfEveryModeAreSpokenAsSsml) {
  const std::string text =
      "\\Mrk=1\\\\Emp=1\\The quick brown fox \\Mrk=2\\jumps over the dog.\\Emp=0\\";
  const int rate = engine_->SampleRate();
  auto plain = SpeakToFile(text, "e0");
  auto emphasised = [&](int32_t mode, const std::string& begin, const std::string& end) {
    auto tags = vocalon::MakeEspeakEmphasisTags(mode, begin, end, 21);
    engine_->SetEmphasisTexts(tags.begin, tags.end);
    heard_.clear();
    auto audio = SpeakToFile(text, "e" + std::to_string(mode));
    EXPECT_EQ(Of(Kind::kBookmark).size(), 2u) << "mode " << mode;
    return audio;
  };
  // Stressed words are drawn out.
  auto stressed = emphasised(1, vocalon::kEspeakEmphasisOn, vocalon::kEspeakEmphasisOff);
  EXPECT_GT(stressed.size(), plain.size() * 11 / 10);
  // The emphasis pitch.
  EXPECT_GT(MedianPitchHz(emphasised(2, "", ""), rate), MedianPitchHz(plain, rate) * 1.3);
  // The other voice, at its middle pitch even when this one speaks high.
  EspeakProsody high;
  high.pitch = 100;
  engine_->SetProsody(high);
  auto highPlain = SpeakToFile(text, "e4high");
  auto other =
      emphasised(4, vocalon::EspeakVoiceSelectText("German"), vocalon::kEspeakVoiceEndText);
  EXPECT_LT(MedianPitchHz(other, rate), MedianPitchHz(highPlain, rate) * 0.8);
  EXPECT_FALSE(AboutAsLong(other.size(), highPlain.size()));
}

TEST(EspeakEngine, ListsInstalledVoicesWithLanguages) {
  auto voices = EspeakEngine::ListVoices();
  ASSERT_FALSE(voices.empty());
  bool english = false;
  for (const auto& v : voices) {
    EXPECT_FALSE(v.name.empty());
    EXPECT_FALSE(v.language.empty()) << v.name;
    ASSERT_FALSE(v.languages.empty()) << v.name;
    EXPECT_EQ(v.languages.front(), v.language);
    english = english || v.language.rfind("en", 0) == 0;
  }
  EXPECT_TRUE(english);
}

}  // namespace
