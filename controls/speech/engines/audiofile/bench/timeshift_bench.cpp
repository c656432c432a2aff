// Zandrel Tessaly - GPL-3.0-or-later
// The recorded-audio path: one minute of 22,050 Hz speech (recorded with
// espeak-ng) decoded, stretched to 1.5 times its speed and handed to an
// output that takes it at once, against SoundTouch's own soundstretch on
// the same file and tempo; and how far the stop event of a segment lags
// behind the moment its last sample is heard, through a voice of the
// speech control on a real-time output.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "controls/common/callchannel.h"
#include "controls/speech/engines/audiofile/audiofileengine.h"
#include "controls/speech/engines/audiofile/tests/testaudio.h"
#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/voice.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace {

using Clock = std::chrono::steady_clock;
// Times three paths over one cached recording, with test outputs in place of the sound device.
// InstantOutput removes all waiting, so the player benchmark measures decoding and stretching,
// while ClockedOutput consumes in real time and records when it ran dry. The lag benchmark
// subtracts that moment from the time its sink receives the stop event. The main function sets the
// audio mode and the roots first, since the benchmarks depend on both.
constexpr int kSpeedFaster = 225;  // 1.5 times the recording's own 150

// One minute of speech, made once.
const std::string& MinuteOfSpeech() {
  // A function-local static is built on the first call and then shared. The benchmarks call this
  // before their timed loops, so making the speech is not measured.
  static const std::string path = [] {
    const std::string dir = zt::testing::MakeTempDir("bench");
    const std::string raw = dir + "/speech-raw.wav";
    zt::EventLoop loop;
    bool stopped = false;
    vocalon::EspeakOptions options;
    options.device = zt::audio::Device::kSilent;
    vocalon::EspeakEngine engine(
        loop, [&](const vocalon::SpeechEvent& e) { stopped |= e.kind == vocalon::SpeechEvent::Kind::kStopped; },
        options);
    std::string text;
    while (text.size() < 1400)
      text += "The cat sat on the mat, and the reader heard every word of it read aloud. ";
    engine.SetDestinationFile(raw);
    engine.Speak(text);
    // The stopped flag is set by the engine's event callback, so the loop has to be pumped until
    // it arrives.
    while (!stopped) {
      loop.WaitForWork(2);
      loop.RunPending();
    }
    engine.SetDestinationFile("");
    // Exactly 60 s at 22,050 Hz.
    SF_INFO info{};
    SNDFILE* in = sf_open(raw.c_str(), SFM_READ, &info);
    // Longer speech is cut and shorter speech padded with silence, to 60 * 22050 = 1,323,000
    // samples.
    std::vector<int16_t> samples(static_cast<std::size_t>(60 * info.samplerate), 0);
    // Reads frames into a buffer with one sample per frame, which holds only for a mono file.
    sf_readf_short(in, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(in);
    const std::string out = dir + "/speech.wav";
    vocalon::audiotest::WriteWav(out, info.samplerate, samples);
    return out;
  }();
  return path;
}

// Takes every sample at once, as a device with an endless buffer would.
class InstantOutput final : public zt::audio::AudioOutput {
 public:
  explicit InstantOutput(int rate) : AudioOutput(rate, 1, true) {}
  void Write(const int16_t*, std::size_t frames) override { written_ += static_cast<int64_t>(frames); }
  void Flush() override {}
  int64_t Written() const override { return written_; }
  // Equal to Written, so the worker's final wait for the last sample ends at once.
  int64_t Played() const override { return written_; }
  void Pause() override {}
  void Resume() override {}
  bool IsPaused() const override { return false; }

 private:
  std::atomic<int64_t> written_{0};
};

void BM_TimeShiftPathOneMinuteAtOneAndAHalf(benchmark::State& state) {
  const std::string& path = MinuteOfSpeech();
  // Made outside the loop so that the output is opened once; later rounds find the same rate and
  // reuse it.
  vocalon::CAudioFilePlayer player([](int rate) { return std::make_unique<InstantOutput>(rate); });
  // 150 / 225 is about 0.67, so the minute becomes about 40 seconds of output.
  player.SetTimeFactor(150.0 / kSpeedFaster);
  for (auto _ : state) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    player.Play({path, 0, -1}, [&](int32_t) {
      std::lock_guard lock(m);
      done = true;
      // Notified with m held: the waiter cannot return and destroy cv until the handler has let go
      // of the lock.
      cv.notify_all();
    });
    std::unique_lock lock(m);
    // The predicate covers a handler that ran before this wait began.
    cv.wait(lock, [&] { return done; });
  }
}
BENCHMARK(BM_TimeShiftPathOneMinuteAtOneAndAHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(zt::testing::BenchRounds(10));

void BM_SoundstretchOneMinuteAtOneAndAHalf(benchmark::State& state) {
  const std::string& path = MinuteOfSpeech();
  const std::string out = zt::testing::MakeTempDir("bench") + "/stretched.wav";
  // (225 - 150) * 100 / 150 gives 50, the change in percent. Multiplying first matters, as 75 /
  // 150 is 0 in integers.
  std::string tempo = "-tempo=" + std::to_string((kSpeedFaster - 150) * 100 / 150);
  for (auto _ : state) {
    // Each round includes starting the process and writing the stretched file, so the figure is
    // more than pure stretching.
    zt::shell::ProcessOptions o;
    o.args = {"soundstretch", path, out, tempo};
    o.timeoutMs = 600000;
    if (zt::shell::RunProcess(o).status == zt::shell::ProcessStatus::kNotStarted) {
      state.SkipWithError("soundstretch is not installed");
      break;
    }
  }
}
BENCHMARK(BM_SoundstretchOneMinuteAtOneAndAHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(zt::testing::BenchRounds(10));

// Consumes in real time like a sound card and notes when it last ran dry.
class ClockedOutput final : public zt::audio::AudioOutput {
 public:
  explicit ClockedOutput(int rate) : AudioOutput(rate, 1, true) {
    // Started in the body, once the counters and the mutex that Run uses have been constructed.
    thread_ = zt::Thread([this](zt::StopToken stop) { Run(stop); });
  }
  ~ClockedOutput() override {
    thread_.RequestStop();
    // Joined here, because Run still uses the members until it returns.
    thread_.Join();
  }
  void Write(const int16_t*, std::size_t frames) override { written_ += static_cast<int64_t>(frames); }
  // Drops what is queued by pulling the written count back to the played one.
  void Flush() override { written_ = played_.load(); }
  int64_t Written() const override { return written_; }
  int64_t Played() const override { return played_; }
  void Pause() override {}
  void Resume() override {}
  bool IsPaused() const override { return false; }
  Clock::time_point DrainedAt() const {
    std::lock_guard lock(mutex_);
    return drainedAt_;
  }

 private:
  // A tick of a millisecond of real time: the bench measures real lag.
  void Run(const zt::StopToken& stop) {
    auto last = Clock::now();
    double owed = 0;
    while (!stop.SleepFor(1)) {
      const auto now = Clock::now();
      // Counts elapsed time rather than ticks, so a late wake-up is made good: 1 ms at 22,050 Hz
      // owes 22.05 frames, 3 ms owes 66.15.
      owed += std::chrono::duration<double>(now - last).count() * SampleRate();
      last = now;
      const int64_t queued = written_ - played_;
      if (queued <= 0) {
        // Credit from idle time is discarded; otherwise the next write would be consumed in one
        // gulp.
        owed = 0;
        continue;
      }
      const auto take = std::min<int64_t>(queued, static_cast<int64_t>(owed));
      // The fraction is carried over: of 22.05 frames 22 are taken and 0.05 stays, so the pace
      // does not drift.
      owed -= static_cast<double>(take);
      played_ += take;
      // Overwritten each time the queue empties, so after a segment it holds the moment its last
      // sample was taken.
      if (take == queued) {
        std::lock_guard lock(mutex_);
        drainedAt_ = now;
      }
    }
  }
  std::atomic<int64_t> written_{0};
  std::atomic<int64_t> played_{0};
  mutable std::mutex mutex_;
  Clock::time_point drainedAt_;
  zt::Thread thread_;
};

struct StopSink : vocalon::TtsNotifySink {
  Clock::time_point at;
  bool stopped = false;
  void AudioStop(uint64_t) override {
    // The time is taken before the flag is set, since the benchmark reads it once it sees the
    // flag.
    at = Clock::now();
    stopped = true;
  }
};

void BM_StopEventLagBehindTheAudio(benchmark::State& state) {
  const std::string& path = MinuteOfSpeech();
  zt::EventLoop loop;
  ctlcommon::SetCurrentThreadLoop(&loop);
  ClockedOutput* output = nullptr;
  vocalon::CVocalonInfo record;
  record.engineKind = vocalon::EngineKind::kAudioFile;
  // Builds the engine around a ClockedOutput and keeps a plain pointer to it. The player owns that
  // output and holds on to it because every segment comes from the same recording and so has the
  // same rate.
  record.CreateEngine = [&](vocalon::CVoice& v, const vocalon::CVocalonInfo&, int32_t) {
    return std::make_unique<vocalon::CAudioFileEngine>(v, [&](int rate) {
      auto out = std::make_unique<ClockedOutput>(rate);
      output = out.get();
      return out;
    });
  };
  auto voice = vocalon::CVoice::Create(nullptr, record);
  auto sink = std::make_shared<StopSink>();
  voice->SetExtraNotifySinks(sink, nullptr);
  voice->Activate();
  voice->SetSpeed(kSpeedFaster);
  std::vector<double> lags;
  double start = 1.0;
  for (auto _ : state) {
    sink->stopped = false;
    // Each segment is 0.45 s of the recording, about 0.3 s of sound at this speed.
    voice->Speak(path + "\r\n" + std::to_string(start) + "\r\n" + std::to_string(start + 0.45));
    // Each round moves on to fresh audio; with 20 rounds the last segment runs from 10.5 to 10.95
    // s, well inside the minute.
    start += 0.5;
    while (!sink->stopped) {
      loop.WaitForWork(1);
      loop.RunPending();
    }
    // Covers the whole way from the output running dry, through the worker's tick and the event
    // loop, to the sink.
    lags.push_back(std::chrono::duration<double, std::milli>(sink->at - output->DrainedAt()).count());
  }
  std::sort(lags.begin(), lags.end());
  // For 20 sorted values this is index 10, the upper of the two middle ones.
  state.counters["lag_median_ms"] = lags[lags.size() / 2];
  state.counters["lag_max_ms"] = lags.back();
  // Destroyed while its loop and the locals captured by the factory are still alive.
  voice.reset();
  ctlcommon::SetCurrentThreadLoop(nullptr);
}
BENCHMARK(BM_StopEventLagBehindTheAudio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(zt::testing::BenchRounds(20));

}  // namespace

int main(int argc, char** argv) {
  setenv("ZT_AUDIO", "silent", 1);
  zt::testing::MoveRootsTo(zt::testing::MakeTempDir("bench-roots"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
