// Zandrel Tessaly - GPL-3.0-or-later
// Read to first audio on the silent device, for a text document of 1 and
// 100 pages (read again unchanged, and read after an edit at its end) and a
// 100-page recognised one, beside the control's voice speaking the same
// first unit directly; and how far the word highlight lags behind the
// audio of its word (espeak-ng, one fresh voice, one paragraph); and the
// reading's own work up to the voice, without one.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core/usersettings.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/tests/readingfakes.h"
#include "app/reading/engine/vocalonreading.h"
#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/engines/espeakspeechengine.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/refereedvoice.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"

namespace {

using Reading::testing::FakeDocuments;
using Reading::testing::FakeFrame;

const char* const kWords[] = {"The",    "student", "reads", "the",  "page", "aloud,", "and",
                              "every",  "word",    "lights", "up",  "as",   "it",     "is",
                              "spoken.", "Then",   "the",    "next", "one", "follows."};

std::string Paragraph(int words, int seed) {
  std::string p;
  for (int i = 0; i < words; ++i) {
    if (i) p += ' ';
    p += kWords[(i + seed) % std::size(kWords)];
  }
  return p;
}

// About 3000 characters a page.
std::string TextDocument(int pages) {
  std::string text;
  for (int page = 0; page < pages; ++page)
    for (int para = 0; para < 5; ++para) text += Paragraph(100, page + para) + "\r\n";
  return text;
}

Reading::ReadingPage RecognisedPage(int seed) {
  std::vector<std::vector<std::string>> lines;
  for (int l = 0; l < 40; ++l) {
    std::vector<std::string> line;
    for (int w = 0; w < 10; ++w) line.push_back(kWords[(seed + l * 10 + w) % std::size(kWords)]);
    lines.push_back(line);
  }
  return Reading::testing::MakePage(lines);
}

int FindVoice(vocalon::CVocalonCtrl& control, const std::string& speaker) {
  auto voices = control.Voices();
  for (int32_t i = 1; i <= voices->Count(); ++i) {
    auto v = voices->Item(i);
    if (v && (v->SpeakerName() == speaker || v->ModeName() == speaker)) return i;
  }
  return 1;
}

struct Setup {
  zt::EventLoop loop;
  std::unique_ptr<vocalon::CVocalonCtrl> control;
  std::unique_ptr<Reading::VocalonReadingSpeech> speech;
  FakeDocuments docs;
  FakeFrame frame;
  Reading::testing::NullReadingAnnotations none;
  Reading::testing::NullReadingBubbleNotes noBubbles;
  std::unique_ptr<Reading::ReadingEngine> engine;

  Setup() {
    setenv("ZT_AUDIO", "silent", 1);
    zt::EventLoop::InstallUi(&loop);
    vocalon::RegisterEspeakEngine();
    app::Settings = app::UserSettings{};
    control = std::make_unique<vocalon::CVocalonCtrl>();
    speech = std::make_unique<Reading::VocalonReadingSpeech>(*control, FindVoice(*control, "English (America)"));
    control->SetEventSink(speech.get());
    engine = std::make_unique<Reading::ReadingEngine>(
        Reading::ReadingPorts{nullptr, &docs, speech.get(), &none, &frame, &noBubbles});
    speech->Attach(engine.get());
  }
  ~Setup() {
    speech->Attach(nullptr);
    engine.reset();
    speech.reset();
    control.reset();
    loop.RunPending();
    zt::EventLoop::InstallUi(nullptr);
  }
  vocalon::EspeakEngine& Espeak() {
    return static_cast<vocalon::CEspeakSpeechEngine*>(speech->Voice()->Engine())->Engine();
  }
  void WaitFirstAudio(int64_t before) {
    while (Espeak().PlayedFrames() == before) {
      loop.RunPending();
      std::this_thread::yield();
    }
  }
  // Silences everything and lets every stop come back.
  void Settle() {
    engine->StopReading();
    speech->ShutUpAll();
    for (int i = 0; i < 3000 && (engine->StaleStops() > 0 || speech->Voice()->IsSpeaking()); ++i) {
      loop.RunPending();
      zt::SleepFor(1);
    }
    loop.RunPending();
  }
};

// edited: the text changes at its end before each Read (its first unit
// stays), so nothing of the last Read's string can be kept.
void ReadToFirstAudio(benchmark::State& state, bool recognised, bool direct, int pages = 100,
                      bool edited = false) {
  Setup s;
  if (!s.speech->HasVoice()) {
    state.SkipWithError("no espeak-ng voice");
    return;
  }
  // A smoke run reads a document of at most two pages.
  pages = zt::testing::BenchSize(pages, std::min(pages, 2));
  if (recognised) {
    s.docs.picture = true;
    s.docs.pageBased = true;
    for (int p = 0; p < pages; ++p) s.docs.pages.push_back(RecognisedPage(p));
    s.docs.pages.erase(s.docs.pages.begin());
  } else {
    s.docs.text = TextDocument(pages);
  }
  // The first unit as the reading marks it, for the direct road.
  s.engine->SetupReadingString(1, false);
  const std::string firstUnit =
      s.engine->MarkUpUnitText(1, std::min<int32_t>(s.engine->State().ReadingStringLength + 1,
                                                    recognised ? 60 : 600));
  auto refereed = s.speech->Voice()->Referee(vocalon::VOCALONPR_Reading);
  for (auto _ : state) {
    state.PauseTiming();
    s.Settle();
    s.engine->ResetReadingString(false);
    if (edited) s.docs.text.back() = s.docs.text.back() == '\n' ? ' ' : '\n';
    int64_t before = s.Espeak().PlayedFrames();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    if (direct) {
      refereed->Speak(firstUnit);
    } else {
      s.engine->PauseOrResumeReadingCommand();
    }
    auto t1 = std::chrono::steady_clock::now();
    s.WaitFirstAudio(before);
    auto t2 = std::chrono::steady_clock::now();
    if (getenv("ZT_BENCH_TRACE"))
      fprintf(stderr, "read %.1f ms, audio %.1f ms\n",
              std::chrono::duration<double, std::milli>(t1 - t0).count(),
              std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  refereed->ShutUpAll();
  s.Settle();
  refereed.reset();
  s.Settle();
}

void BM_ReadToFirstAudio_Text1(benchmark::State& st) { ReadToFirstAudio(st, false, false, 1); }
void BM_ReadToFirstAudio_Text1Edited(benchmark::State& st) {
  ReadToFirstAudio(st, false, false, 1, true);
}
void BM_DirectToFirstAudio_Text1(benchmark::State& st) { ReadToFirstAudio(st, false, true, 1); }
void BM_ReadToFirstAudio_Text100(benchmark::State& st) { ReadToFirstAudio(st, false, false); }
void BM_ReadToFirstAudio_Text100Edited(benchmark::State& st) {
  ReadToFirstAudio(st, false, false, 100, true);
}
void BM_DirectToFirstAudio_Text100(benchmark::State& st) { ReadToFirstAudio(st, false, true); }
void BM_ReadToFirstAudio_Recognised100(benchmark::State& st) { ReadToFirstAudio(st, true, false); }
void BM_DirectToFirstAudio_Recognised100(benchmark::State& st) { ReadToFirstAudio(st, true, true); }
BENCHMARK(BM_ReadToFirstAudio_Text1)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10))->UseRealTime();
BENCHMARK(BM_ReadToFirstAudio_Text1Edited)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(10))
    ->UseRealTime();
BENCHMARK(BM_DirectToFirstAudio_Text1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(10))
    ->UseRealTime();
BENCHMARK(BM_ReadToFirstAudio_Text100)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10))->UseRealTime();
BENCHMARK(BM_ReadToFirstAudio_Text100Edited)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(10))
    ->UseRealTime();
BENCHMARK(BM_DirectToFirstAudio_Text100)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10))->UseRealTime();
BENCHMARK(BM_ReadToFirstAudio_Recognised100)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10))->UseRealTime();
BENCHMARK(BM_DirectToFirstAudio_Recognised100)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(10))->UseRealTime();

// The reading's own work from the Read command to the first unit handed
// to the voice, without the voice (a recording one takes the unit at
// once, and stops when silenced): what grows with the document, if
// anything does.
// lastPage: the caret stands at the start of the last page.
void ReadStartWork(benchmark::State& state, int pages, bool edited, bool lastPage = false) {
  zt::EventLoop loop;
  zt::EventLoop::InstallUi(&loop);
  app::Settings = app::UserSettings{};
  {
    FakeDocuments docs;
    FakeFrame frame;
    Reading::testing::RecordingSpeech speech;
    Reading::testing::NullReadingAnnotations none;
    Reading::testing::NullReadingBubbleNotes noBubbles;
    Reading::ReadingEngine engine(
        Reading::ReadingPorts{nullptr, &docs, &speech, &none, &frame, &noBubbles});
    // The earlier speech stops when silenced, so the Read waits for none.
    speech.markStopped = [&] { engine.SetSpeechStopped(true); };
    docs.text = TextDocument(pages);
    if (lastPage) docs.selStart = static_cast<int32_t>(TextDocument(pages - 1).size());
    for (auto _ : state) {
      state.PauseTiming();
      engine.StopReading();
      loop.RunPending();
      speech.spoken.clear();
      engine.ResetReadingString(false);
      if (edited) docs.text.back() = docs.text.back() == '\n' ? ' ' : '\n';
      state.ResumeTiming();
      engine.PauseOrResumeReadingCommand();
      if (speech.spoken.empty()) state.SkipWithError("no unit went to the voice");
    }
    engine.StopReading();
    loop.RunPending();
  }
  zt::EventLoop::InstallUi(nullptr);
}
void BM_ReadStartWork_Text1(benchmark::State& st) { ReadStartWork(st, 1, false); }
void BM_ReadStartWork_Text1Edited(benchmark::State& st) { ReadStartWork(st, 1, true); }
void BM_ReadStartWork_Text100(benchmark::State& st) { ReadStartWork(st, 100, false); }
void BM_ReadStartWork_Text100Edited(benchmark::State& st) { ReadStartWork(st, 100, true); }
void BM_ReadStartWork_Text100EditedLastPage(benchmark::State& st) {
  ReadStartWork(st, 100, true, true);
}
BENCHMARK(BM_ReadStartWork_Text1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadStartWork_Text1Edited)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadStartWork_Text100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadStartWork_Text100Edited)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadStartWork_Text100EditedLastPage)->Unit(benchmark::kMicrosecond);

// The word highlight against the audio of its word: the played position
// when the highlight is drawn less the audio time of its mark.
struct LagSpeech : Reading::VocalonReadingSpeech {
  using VocalonReadingSpeech::VocalonReadingSpeech;
  bool inMark = false;
  int32_t markMs = 0;
  void BookMark(const std::shared_ptr<vocalon::CVoice>& voice, int32_t markNum) override {
    inMark = true;
    markMs = voice->EventTime();
    VocalonReadingSpeech::BookMark(voice, markNum);
    inMark = false;
  }
};

struct LagDocuments : FakeDocuments {
  LagSpeech* speech = nullptr;
  std::vector<double> lagsMs;
  void TextHighlight(int16_t, int32_t, int32_t, uint32_t rgb) override {
    if (!speech || !speech->inMark || rgb != Reading::ColorNumberToRGB(10)) return;
    auto& e = static_cast<vocalon::CEspeakSpeechEngine*>(speech->Voice()->Engine())->Engine();
    lagsMs.push_back(e.PlayedFrames() * 1000.0 / e.SampleRate() - speech->markMs);
  }
};

void BM_HighlightLag(benchmark::State& state) {
  setenv("ZT_AUDIO", "silent", 1);
  zt::EventLoop loop;
  zt::EventLoop::InstallUi(&loop);
  vocalon::RegisterEspeakEngine();
  app::Settings = app::UserSettings{};
  {
    vocalon::CVocalonCtrl control;
    // A fresh voice: its engine's audio starts at frame 0 with this request.
    LagSpeech speech(control, FindVoice(control, "English (America)"));
    control.SetEventSink(&speech);
    LagDocuments docs;
    docs.speech = &speech;
    // Spoken at real-time pace on the silent device: a few words in a smoke run.
    docs.text = Paragraph(zt::testing::BenchSize(40, 4), 0) + "\r\n";
    FakeFrame frame;
    Reading::testing::NullReadingAnnotations none;
    Reading::testing::NullReadingBubbleNotes noBubbles;
    Reading::ReadingEngine engine(Reading::ReadingPorts{nullptr, &docs, &speech, &none, &frame, &noBubbles});
    speech.Attach(&engine);
    for (auto _ : state) {
      engine.PauseOrResumeReadingCommand();
      while (engine.State().ReadingSession) {
        loop.RunPending();
        std::this_thread::yield();
      }
    }
    std::vector<double> lags = docs.lagsMs;
    std::sort(lags.begin(), lags.end());
    if (!lags.empty()) {
      state.counters["lag_median_ms"] = lags[lags.size() / 2];
      state.counters["lag_max_ms"] = lags.back();
      state.counters["words"] = static_cast<double>(lags.size());
    }
  }
  loop.RunPending();
  zt::EventLoop::InstallUi(nullptr);
}
BENCHMARK(BM_HighlightLag)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(1))->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
