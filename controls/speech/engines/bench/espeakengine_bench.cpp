// Zandrel Tessaly - GPL-3.0-or-later
// Speak of a long text to its first audio, and how far mark events lag
// behind the audio they belong to, on the silent device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "controls/speech/engines/espeakengine.h"
#include "platform/core/eventloop.h"

namespace {

using vocalon::EspeakEngine;
using vocalon::SpeechEvent;
using Kind = SpeechEvent::Kind;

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
      loop.RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stopped = 0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SpeakToFirstAudio)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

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
    engine.Speak(LongText(400));
    while (!done) {
      loop.RunPending();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  std::sort(lagsMs.begin(), lagsMs.end());
  if (!lagsMs.empty()) {
    state.counters["lag_median_ms"] = lagsMs[lagsMs.size() / 2];
    state.counters["lag_max_ms"] = lagsMs.back();
    state.counters["marks"] = static_cast<double>(lagsMs.size());
  }
}
BENCHMARK(BM_MarkLag)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
