// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/audiooutput.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/audio/pcmqueue.h"
#include "platform/audio/portaudiofunctions.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/module.h"
#include "platform/core/thread.h"

namespace zt::audio {
namespace {

// Small device buffers keep the played position fine-grained (about 12 ms
// at 22050 Hz), which is what event timing rests on.
constexpr unsigned long kFramesPerBuffer = 256;

class SilentOutput final : public AudioOutput {
 public:
  // Paced by the process clock: a test that installs a hand-moved clock
  // decides how much has been played.
  SilentOutput(int rate, int channels)
      : AudioOutput(rate, channels, true), queue_(channels), time_(zt::ProcessClock()) {
    clock_ = Thread([this] { Run(); });
  }
  ~SilentOutput() override {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    clock_.Join();
  }
  void Write(const int16_t* samples, std::size_t frames) override {
    {
      std::lock_guard lock(mutex_);
      startedAt_ = time_.NowMs();
    }
    queue_.Push(samples, frames);
    wake_.notify_all();
  }
  void Flush() override { queue_.Clear(); }
  int64_t Written() const override { return queue_.Written(); }
  int64_t Played() const override { return queue_.Played(); }
  void Pause() override {
    {
      std::lock_guard lock(mutex_);
      paused_ = true;
      pausedAt_ = time_.NowMs();
      ++pauses_;
    }
    wake_.notify_all();
  }
  void Resume() override {
    {
      std::lock_guard lock(mutex_);
      paused_ = false;
      startedAt_ = time_.NowMs();
    }
    wake_.notify_all();
  }
  bool IsPaused() const override {
    std::lock_guard lock(mutex_);
    return paused_;
  }

 private:
  // Consumes queued frames at the sample rate; idle or paused time is not
  // owed later, as a sound card does not catch up either.
  void Run() {
    int64_t last = time_.NowMs();
    double owed = 0;
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (paused_ || queue_.Written() == queue_.Played()) {
        time_.WaitFor(lock, wake_, kNoLimit, [this] {
          return quit_ || (!paused_ && queue_.Written() != queue_.Played());
        });
        // Playing starts when the frames came (or the pause ended), not when
        // this thread got to run: a late wake-up owes the time in between.
        last = startedAt_;
        owed = 0;
        continue;
      }
      // A tick of the sound card; a write or a pause also ends it.
      // Counted from the last reckoning, so time that passed before this
      // wait (a late wake-up, a hand-moved clock) ends the tick at once.
      const uint64_t pauses = pauses_;
      time_.WaitFor(lock, wake_, 4, [&] { return quit_ || paused_ || time_.NowMs() - last >= 4; });
      // A pause during the tick, however late this thread saw it: the time
      // from the pause to the resume plays nothing.
      const int64_t now = time_.NowMs();
      int64_t playedMs = now - last;
      if (pauses_ != pauses)
        playedMs = std::max<int64_t>(0, std::min(now, pausedAt_) - last) +
                   (paused_ ? 0 : std::max<int64_t>(0, now - startedAt_));
      owed += static_cast<double>(playedMs) * SampleRate() / 1000.0;
      last = now;
      auto whole = static_cast<std::size_t>(owed);
      std::size_t taken = queue_.Skip(whole);
      owed = taken < whole ? 0 : owed - static_cast<double>(whole);
    }
  }

  PcmQueue queue_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  bool paused_ = false;
  int64_t startedAt_ = 0;  // the last write or resume
  int64_t pausedAt_ = 0;  // the last pause
  uint64_t pauses_ = 0;
  Clock& time_;
  Thread clock_;
};

// The device takes frames some time before they are heard; the played
// position follows the time each buffer reaches the speaker, so marks are
// not shown ahead of the voice.
class PortAudioOutput final : public AudioOutput {
 public:
  PortAudioOutput(int rate, int channels) : AudioOutput(rate, channels, false), queue_(channels) {}
  ~PortAudioOutput() override {
    if (stream_ != nullptr) {
      pa_->stopStream(stream_);
      pa_->closeStream(stream_);
    }
    if (initialised_) pa_->terminate();
  }
  bool Start() {
    std::string why;
    pa_ = PortAudio(why);
    if (pa_ == nullptr || pa_->initialize() != paNoError) return false;
    initialised_ = true;
    if (pa_->openDefaultStream(&stream_, 0, Channels(), paInt16, SampleRate(), kFramesPerBuffer,
                             &PortAudioOutput::Callback, this) != paNoError) {
      stream_ = nullptr;
      return false;
    }
    const PaStreamInfo* info = pa_->getStreamInfo(stream_);
    latency_ = info != nullptr ? info->outputLatency : 0;
    return pa_->startStream(stream_) == paNoError;
  }
  void Write(const int16_t* samples, std::size_t frames) override { queue_.Push(samples, frames); }
  void Flush() override { queue_.Clear(); }
  int64_t Written() const override { return queue_.Written(); }
  // The stream keeps running while paused and plays silence, so resuming
  // needs no restart of the device and the clock stays continuous.
  void Pause() override { paused_ = true; }
  void Resume() override { paused_ = false; }
  bool IsPaused() const override { return paused_; }
  int64_t Played() const override {
    double now = pa_->getStreamTime(stream_);
    std::lock_guard lock(heardMutex_);
    // The newest buffer already reaching the speaker, and how far into it.
    for (std::size_t i = 0; i < kBuffers; ++i) {
      const Buffer& b = buffers_[(next_ + kBuffers - 1 - i) % kBuffers];
      if (b.dac <= now && (b.first > 0 || b.frames > 0)) {
        auto into = static_cast<int64_t>((now - b.dac) * SampleRate());
        heard_ = std::max(heard_, b.first + std::min<int64_t>(into, b.frames));
        break;
      }
    }
    return heard_;  // never goes back, even past a latency longer than the ring
  }

 private:
  struct Buffer {
    double dac = 0;     // stream time when its first frame is heard
    int64_t first = 0;  // frames taken before it
    int64_t frames = 0;
  };
  static constexpr std::size_t kBuffers = 64;

  static int Callback(const void*, void* out, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags, void* self) {
    auto* me = static_cast<PortAudioOutput*>(self);
    int64_t before = me->queue_.Played();
    auto* samples = static_cast<int16_t*>(out);
    int64_t taken = 0;
    if (me->paused_)
      std::fill(samples, samples + frames * me->Channels(), int16_t{0});
    else
      taken = static_cast<int64_t>(me->queue_.Pop(samples, frames, true));
    // Some hosts give no DAC time; the stream's latency stands in.
    double dac = time != nullptr && time->outputBufferDacTime > 0
                     ? time->outputBufferDacTime
                     : me->pa_->getStreamTime(me->stream_) + me->latency_;
    std::lock_guard lock(me->heardMutex_);
    me->buffers_[me->next_] = {dac, before, taken};
    me->next_ = (me->next_ + 1) % kBuffers;
    return paContinue;
  }

  PcmQueue queue_;
  std::atomic<bool> paused_{false};
  PaStream* stream_ = nullptr;
  const PortAudioFunctions* pa_ = nullptr;  // set by Start
  bool initialised_ = false;
  double latency_ = 0;
  mutable std::mutex heardMutex_;
  Buffer buffers_[kBuffers];
  std::size_t next_ = 0;
  mutable int64_t heard_ = 0;
};

}  // namespace

const PortAudioFunctions* PortAudio(std::string& why) {
  // A module that cannot be loaded raises, and the next call tries again.
  try {
    static const PortAudioFunctions* const functions =
        ModuleTable<PortAudioFunctions>(kPortAudioModule, kPortAudioFactory);
    return functions;
  } catch (const Error& e) {
    why = e.Description();
    return nullptr;
  }
}

namespace {

bool SilentRequested() {
  const char* value = std::getenv("ZT_AUDIO");
  return value != nullptr && std::string_view(value) == "silent";
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(int sampleRate, int channels, Device device) {
  if (sampleRate < 1000 || sampleRate > 192000 || channels < 1 || channels > 8)
    throw Error(5, "Unsupported audio format: " + std::to_string(sampleRate) + " Hz, " +
                       std::to_string(channels) + " channels.");
  if (device == Device::kDefault && !SilentRequested()) {
    auto out = std::make_unique<PortAudioOutput>(sampleRate, channels);
    if (out->Start()) return out;
  }
  return std::make_unique<SilentOutput>(sampleRate, channels);
}

}  // namespace zt::audio
