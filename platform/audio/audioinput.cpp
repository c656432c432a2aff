// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/audio/audioinput.h"

#include <cstdlib>
#include <string_view>

#include "platform/audio/pcmqueue.h"
#include "platform/audio/portaudiofunctions.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"

namespace zt::audio {
namespace {

// Supplies recorded sound as 16-bit samples, either silence paced by the clock or input from
// PortAudio's default device. AudioInput::Open checks the format, picks the source and returns it
// ready for use. Callers then call Take repeatedly, which appends what has come in since the last
// call and does not wait for more. For the device, a callback pushes samples into a queue that
// Take empties.
class SilentInput final : public AudioInput {
 public:
  SilentInput(int rate, int channels)
      : AudioInput(rate, channels, true), clock_(zt::ProcessClock()), start_(clock_.NowMs()) {}
  void Take(std::vector<int16_t>& out) override {
    // Counted from the start and not from the last call, so rounding does not add up: 250 ms at
    // 44100 Hz makes 11025 frames due.
    const int64_t due = (clock_.NowMs() - start_) * SampleRate() / 1000;
    if (due > given_) out.insert(out.end(), static_cast<std::size_t>((due - given_) * Channels()), int16_t{0});
    // Frames already given are never taken back, even if the clock were to yield a smaller count.
    given_ = std::max(given_, due);
  }

 private:
  Clock& clock_;
  int64_t start_;
  int64_t given_ = 0;
};

class PortAudioInput final : public AudioInput {
 public:
  PortAudioInput(int rate, int channels) : AudioInput(rate, channels, false), queue_(channels) {}
  // The stream is stopped and closed before PortAudio is terminated, and the queue outlives all
  // three steps, so the callback never meets a destroyed queue.
  ~PortAudioInput() override {
    if (stream_ != nullptr) {
      pa_->stopStream(stream_);
      pa_->closeStream(stream_);
    }
    if (initialised_) pa_->terminate();
  }
  bool Start(std::string& why) {
    pa_ = PortAudio(why);
    if (pa_ == nullptr) {
      why = "The sound input device cannot be opened: " + why;
      return false;
    }
    PaError e = pa_->initialize();
    if (e == paNoError) {
      // Noted at once, so that the destructor balances this initialize on the failing paths below
      // too.
      initialised_ = true;
      if (pa_->getDefaultInputDevice() == paNoDevice) {
        why = "There is no sound input device.";
        return false;
      }
      e = pa_->openDefaultStream(&stream_, Channels(), 0, paInt16, SampleRate(), 256, &Callback, this);
      if (e == paNoError) e = pa_->startStream(stream_);
      if (e != paNoError && stream_ != nullptr) {
        pa_->closeStream(stream_);
        // Opened but not started: with the pointer cleared, the destructor does not stop and close
        // the stream a second time.
        stream_ = nullptr;
      }
    }
    if (e != paNoError) why = std::string("The sound input device cannot be opened: ") + pa_->getErrorText(e);
    return e == paNoError;
  }
  void Take(std::vector<int16_t>& out) override {
    // Frames that arrive after this count stay in the queue for the next call.
    const int64_t frames = queue_.Written() - queue_.Played();
    if (frames <= 0) return;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(frames * Channels()));
    const std::size_t got = queue_.Pop(out.data() + at, static_cast<std::size_t>(frames), false);
    // Cuts off the room that Pop did not fill, so no made-up zeros reach the caller.
    out.resize(at + got * static_cast<std::size_t>(Channels()));
  }

 private:
  static int Callback(const void* in, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* self) {
    // Runs on PortAudio's own thread, so it does no more than push; a null buffer is skipped and
    // the stream goes on.
    if (in != nullptr) static_cast<PortAudioInput*>(self)->queue_.Push(static_cast<const int16_t*>(in), frames);
    return paContinue;
  }

  PcmQueue queue_;
  PaStream* stream_ = nullptr;
  const PortAudioFunctions* pa_ = nullptr;  // set by Start
  bool initialised_ = false;
};

bool SilentInputRequested() {
  const char* value = std::getenv("ZT_AUDIO");
  return value != nullptr && std::string_view(value) == "silent";
}

}  // namespace

std::unique_ptr<AudioInput> AudioInput::Open(int sampleRate, int channels, Device device, std::string* why) {
  // An unsupported format throws, for the silent source as well; null is kept for a device that
  // cannot be opened.
  if (sampleRate < 1000 || sampleRate > 192000 || channels < 1 || channels > 2)
    throw Error(5, "Unsupported audio format: " + std::to_string(sampleRate) + " Hz, " +
                       std::to_string(channels) + " channels.");
  // ZT_AUDIO=silent overrides a request for the real device, which is then never touched.
  if (device == Device::kSilent || SilentInputRequested()) return std::make_unique<SilentInput>(sampleRate, channels);
  auto in = std::make_unique<PortAudioInput>(sampleRate, channels);
  std::string reason;
  if (in->Start(reason)) return in;
  if (why) *why = reason;
  return nullptr;
}

}  // namespace zt::audio
