// Zandrel Tessaly - GPL-3.0-or-later
// Speak of a long text to its first audio, and how far mark events lag
// behind the audio they belong to, on the silent device: of the engine
// alone and through a voice of the speech control.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "controls/common/callchannel.h"
#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/engines/espeakspeechengine.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/voice.h"
#include "platform/core/eventloop.h"
#include "platform/audio/soundfile.h"
#include "platform/core/tempnames.h"
#include "platform/shell/process.h"

namespace {

using vocalon::EspeakEngine;
using vocalon::SpeechEvent;
using Kind = SpeechEvent::Kind;

// The text the mark lags are measured over, spoken at real-time pace on the
// silent device: a smoke run speaks a few words of it.
std::size_t MarkLagChars() { return zt::testing::BenchSize<std::size_t>(400, 40); }

std::string LongText(std::size_t chars) {
  std::string text;
  for (int i = 1; text.size() < chars; ++i)
    text += "\\Mrk=" + std::to_string(i) + "\\reading aloud ";
  text.resize(chars);
  return text;
}

vocalon::EspeakOptions Silent() {
  vocalon::EspeakOptions options;
  options.device = zt::audio::Device::kSilent;
  return options;
}

void BM_SpeakToFirstAudio(benchmark::State& state) {
  zt::EventLoop loop;
  int stopped = 0;
  EspeakEngine engine(loop, [&](const SpeechEvent& e) { stopped += e.kind == Kind::kStopped; }, Silent());
  const std::string text = LongText(10000);
  for (auto _ : state) {
    int64_t before = engine.PlayedFrames();
    engine.Speak(text);
    while (engine.PlayedFrames() == before) std::this_thread::yield();
    state.PauseTiming();
    engine.ShutUp();
    while (stopped == 0) {
      loop.WaitForWork(1);
      loop.RunPending();
    }
    stopped = 0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SpeakToFirstAudio)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10))->UseRealTime();

void BM_MarkLag(benchmark::State& state) {
  zt::EventLoop loop;
  std::vector<double> lagsMs;
  bool done = false;
  EspeakEngine* self = nullptr;
  EspeakEngine engine(loop, [&](const SpeechEvent& e) {
    if (e.kind == Kind::kBookmark)
      lagsMs.push_back((self->PlayedFrames() - e.frame) * 1000.0 / self->SampleRate());
    done = done || e.kind == Kind::kStopped;
  }, Silent());
  self = &engine;
  for (auto _ : state) {
    done = false;
    engine.Speak(LongText(MarkLagChars()));
    while (!done) {
      loop.WaitForWork(1);
      loop.RunPending();
    }
  }
  std::sort(lagsMs.begin(), lagsMs.end());
  if (!lagsMs.empty()) {
    state.counters["lag_median_ms"] = lagsMs[lagsMs.size() / 2];
    state.counters["lag_max_ms"] = lagsMs.back();
    state.counters["marks"] = static_cast<double>(lagsMs.size());
  }
}
BENCHMARK(BM_MarkLag)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(1))->UseRealTime();

// Reading with the highlight against the voice alone: a page of words
// (ZT_BENCH_PAGE, else the first 555 words of the GPL-3 text, 20 in a smoke run) written to
// WAV files plain and with a mark before every word, as reading writes
// them.  Target: at most 1 % longer, every mark reported in order, no mark
// more than 30 ms before the sound of its word (the first sample at or
// after it louder than -54 dB).
void BM_MarkedReading(benchmark::State& state) {
  const char* page = std::getenv("ZT_BENCH_PAGE");
  std::ifstream in(page != nullptr ? page : "/usr/share/common-licenses/GPL-3");
  std::vector<std::string> words;
  const std::size_t count = zt::testing::BenchSize<std::size_t>(555, 20);
  for (std::string w; words.size() < count && in >> w;) words.push_back(w);
  if (words.empty()) {
    state.SkipWithError("no page to read");
    return;
  }
  std::string plain, marked;
  for (std::size_t i = 0; i < words.size(); ++i) {
    plain += words[i] + " ";
    marked += "\\Mrk=" + std::to_string(i + 1) + "\\" + words[i] + " ";
  }
  zt::EventLoop loop;
  bool stopped = false;
  std::vector<int64_t> markFrames, markNumbers;
  EspeakEngine engine(loop, [&](const SpeechEvent& e) {
    if (e.kind == Kind::kBookmark) {
      markFrames.push_back(e.frame);
      markNumbers.push_back(e.value);
    }
    stopped = stopped || e.kind == Kind::kStopped;
  }, Silent());
  auto speak = [&](const std::string& text) {
    const std::string path = zt::temp::NewFile("marked-bench-", ".wav");
    engine.SetDestinationFile(path);
    stopped = false;
    engine.Speak(text);
    while (!stopped) {
      loop.WaitForWork(zt::kNoLimit);
      loop.RunPending();
    }
    engine.SetDestinationFile("");
    std::string why;
    std::vector<int16_t> samples;
    if (auto file = zt::audio::SoundFile::Open(path, why)) {
      samples.resize(static_cast<std::size_t>(file->Frames()));
      samples.resize(static_cast<std::size_t>(file->ReadFrames(samples.data(), file->Frames())));
    }
    ::unlink(path.c_str());
    return samples;
  };
  std::vector<int16_t> plainAudio, markedAudio;
  for (auto _ : state) {
    plainAudio = speak(plain);
    markFrames.clear();
    markNumbers.clear();
    markedAudio = speak(marked);
  }
  const double rate = engine.SampleRate();
  std::vector<double> earlyMs;
  for (int64_t at : markFrames) {
    auto from = static_cast<std::size_t>(std::max<int64_t>(at, 0));
    std::size_t sound = from;
    while (sound < markedAudio.size() && std::abs(markedAudio[sound]) < 64) ++sound;
    earlyMs.push_back((sound - from) * 1000.0 / rate);
  }
  std::sort(earlyMs.begin(), earlyMs.end());
  bool inOrder = markNumbers.size() == words.size();
  for (std::size_t i = 0; inOrder && i < markNumbers.size(); ++i)
    inOrder = markNumbers[i] == static_cast<int64_t>(i + 1);
  state.counters["words"] = static_cast<double>(words.size());
  state.counters["plain_s"] = plainAudio.size() / rate;
  state.counters["marked_s"] = markedAudio.size() / rate;
  state.counters["longer_pct"] =
      plainAudio.empty() ? 0 : 100.0 * (double(markedAudio.size()) / double(plainAudio.size()) - 1);
  state.counters["marks"] = static_cast<double>(markNumbers.size());
  state.counters["marks_in_order"] = inOrder ? 1 : 0;
  if (!earlyMs.empty()) {
    state.counters["early_median_ms"] = earlyMs[earlyMs.size() / 2];
    state.counters["early_max_ms"] = earlyMs.back();
    state.counters["early_over_30ms"] = static_cast<double>(
        std::count_if(earlyMs.begin(), earlyMs.end(), [](double ms) { return ms > 30; }));
  }
}
BENCHMARK(BM_MarkedReading)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(1))->UseRealTime();

// A voice of English (America) on this thread, its events on loop.
struct VoiceBench : vocalon::TtsNotifySink, vocalon::TtsBufNotifySink {
  zt::EventLoop loop;
  std::shared_ptr<vocalon::CVoice> voice;
  int stopped = 0;
  std::vector<double> lagsMs;

  VoiceBench() {
    setenv("ZT_AUDIO", "silent", 1);
    ctlcommon::SetCurrentThreadLoop(&loop);
    vocalon::CVocalonInfo record;
    for (const auto& v : EspeakEngine::ListVoices())
      if (v.name == "English (America)") record = vocalon::MakeSynthVoiceRecord(v);
    record.CreateEngine = &vocalon::MakeEspeakSpeechEngine;
    voice = vocalon::CVoice::Create(nullptr, record);
    voice->Activate();
  }
  ~VoiceBench() override {
    voice.reset();
    ctlcommon::SetCurrentThreadLoop(nullptr);
  }
  EspeakEngine& Engine() const {
    return static_cast<vocalon::CEspeakSpeechEngine*>(voice->Engine())->Engine();
  }
  void AudioStop(uint64_t) override { ++stopped; }
  void BookMark(uint64_t, int32_t) override {
    // One request on a fresh engine: its audio starts at frame 0.
    lagsMs.push_back(Engine().PlayedFrames() * 1000.0 / Engine().SampleRate() - voice->EventTime());
  }
  void RunUntilStopped(int count) {
    while (stopped < count) {
      loop.WaitForWork(1);
      loop.RunPending();
    }
  }
};

void BM_VoiceSpeakToFirstAudio(benchmark::State& state) {
  auto bench = std::make_shared<VoiceBench>();
  bench->voice->SetExtraNotifySinks(bench, bench);
  const std::string text = LongText(10000);
  for (auto _ : state) {
    int64_t before = bench->Engine().PlayedFrames();
    bench->voice->Speak(text);
    while (bench->Engine().PlayedFrames() == before) std::this_thread::yield();
    state.PauseTiming();
    bench->voice->ShutUp();
    bench->RunUntilStopped(bench->stopped + 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_VoiceSpeakToFirstAudio)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10))->UseRealTime();

void BM_VoiceMarkLag(benchmark::State& state) {
  auto bench = std::make_shared<VoiceBench>();
  bench->voice->SetExtraNotifySinks(bench, bench);
  for (auto _ : state) {
    bench->voice->Speak(LongText(MarkLagChars()));
    bench->RunUntilStopped(1);
  }
  auto& lags = bench->lagsMs;
  std::sort(lags.begin(), lags.end());
  if (!lags.empty()) {
    state.counters["lag_median_ms"] = lags[lags.size() / 2];
    state.counters["lag_max_ms"] = lags.back();
    state.counters["marks"] = static_cast<double>(lags.size());
  }
}
BENCHMARK(BM_VoiceMarkLag)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(1))->UseRealTime();

// The voice list's probe of the installed voices (131 with the Debian
// data), after the first, which reads espeak-ng's own list.
void BM_SynthVoiceProbe(benchmark::State& state) {
  std::size_t voices = 0;
  for (auto _ : state) {
    std::vector<vocalon::CVocalonInfo> list;
    vocalon::AddSynthVoices(list);
    voices = list.size();
  }
  state.counters["voices"] = static_cast<double>(voices);
}
BENCHMARK(BM_SynthVoiceProbe)->Unit(benchmark::kMillisecond);

}  // namespace

// Writing 30,000 characters (300 in a smoke run) of speech to a WAV file, against the espeak-ng
// program writing the same text with the same voice.  Target: at most its
// time.
const std::string& PlainText() {
  static const std::string text = [] {
    std::string t;
    const std::size_t chars = zt::testing::BenchSize<std::size_t>(30000, 300);
    while (t.size() < chars)
      t += "The students read the page aloud together, one sentence at a time. ";
    return t;
  }();
  return text;
}

void BM_WriteWavFile(benchmark::State& state) {
  zt::EventLoop loop;
  int stopped = 0;
  EspeakEngine engine(loop, [&](const SpeechEvent& e) { stopped += e.kind == Kind::kStopped; }, Silent());
  const std::string path = zt::temp::NewFile("wav-bench-", ".wav");
  for (auto _ : state) {
    engine.SetDestinationFile(path);
    engine.Speak(PlainText());
    while (stopped == 0) {
      loop.WaitForWork(zt::kNoLimit);
      loop.RunPending();
    }
    stopped = 0;
    engine.SetDestinationFile("");
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_WriteWavFile)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(5))->UseRealTime();

void BM_EspeakProgramWritesWav(benchmark::State& state) {
  const std::string path = zt::temp::NewFile("wav-bench-cli-", ".wav");
  for (auto _ : state) {
    zt::shell::ProcessOptions o;
    o.args = {"espeak-ng", "-w", path, PlainText()};
    o.timeoutMs = 600000;
    zt::shell::RunProcess(o);
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_EspeakProgramWritesWav)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(5))->UseRealTime();

BENCHMARK_MAIN();
