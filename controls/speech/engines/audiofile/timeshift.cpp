// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/audiofile/timeshift.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/errors.h"

namespace vocalon {
namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// Factors beyond these make speech unintelligible and the stretcher's
// buffers large; the engine's speeds stay well inside.
constexpr double kMinFactor = 0.1;
constexpr double kMaxFactor = 10.0;
constexpr std::size_t kReceiveChunk = 4096;

int16_t ToSample(float x) {
  // Saturate; truncate toward zero like the conversion of the stretcher's
  // own integer build.
  const float scaled = x * 32768.0f;
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<int16_t>(scaled);
}

}  // namespace

struct CTimeShift::Impl {
  soundtouch::SoundTouch stretcher;
  bool stretching = false;  // input goes through the stretcher since Flush
  int rate = 44100;
  double tempo = 1.0;       // what the stretcher was last given

  mutable std::mutex paramMutex;
  double factor = 1.0;
  bool changed = true;

  uint64_t consumed = 0;
  uint64_t produced = 0;
  // Output stretches of one tempo: output sample o of a stretch stands for
  // input sample in + (o - out) * tempo + lag.  The stretcher works in
  // sequences of a nominal input and output length; what comes out trails
  // (slowing down) or leads (speeding up) that line by half their
  // difference, with a jitter of about half a sequence.
  struct Stretch {
    int64_t out;
    double in;
    double tempo;
    double lag;
  };
  std::vector<Stretch> map{{0, 0.0, 1.0, 0.0}};
  std::vector<float> floats;

  void Reset() {
    stretcher.clear();
    stretching = false;
    consumed = 0;
    produced = 0;
    map.assign(1, {0, 0.0, 1.0, 0.0});
  }

  double At(const Stretch& s, int64_t o) const {
    return s.in + static_cast<double>(o - s.out) * s.tempo + s.lag;
  }

  // Applies a factor set since the last call; the first factor other
  // than 1.0 switches the stream onto the stretcher.
  void TakeFactor() {
    double f;
    {
      std::lock_guard lock(paramMutex);
      if (!changed) return;
      changed = false;
      f = factor;
    }
    tempo = 1.0 / f;
    if (!stretching && f != 1.0) {
      stretching = true;
      stretcher.clear();
    }
    if (!stretching) return;
    stretcher.setTempo(tempo);
    const auto out = static_cast<int64_t>(produced);
    const double lag = (stretcher.getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE) -
                        stretcher.getSetting(SETTING_NOMINAL_INPUT_SEQUENCE)) /
                       2.0;
    // The new stretch goes on from the old one's nominal line.
    const Stretch next{out, At(map.back(), out) - map.back().lag, tempo, lag};
    if (map.back().out == out)
      map.back() = next;
    else
      map.push_back(next);
  }

  void Receive(std::vector<int16_t>& out, std::size_t limit) {
    if (floats.size() < kReceiveChunk) floats.resize(kReceiveChunk);
    while (limit > 0) {
      const auto want = static_cast<unsigned int>(std::min(limit, kReceiveChunk));
      const unsigned int got = stretcher.receiveSamples(floats.data(), want);
      if (got == 0) break;
      const std::size_t at = out.size();
      out.resize(at + got);
      std::transform(floats.begin(), floats.begin() + got, out.begin() + static_cast<std::ptrdiff_t>(at),
                     ToSample);
      produced += got;
      limit -= got;
    }
  }
};

CTimeShift::CTimeShift() : d_(std::make_unique<Impl>()) {
  d_->stretcher.setChannels(1);
  d_->stretcher.setSampleRate(static_cast<unsigned int>(d_->rate));
}

CTimeShift::~CTimeShift() = default;

void CTimeShift::SetSampleRate(int rate) {
  if (rate < kMinRate || rate > kMaxRate)
    zt::Raise(zt::errnum::kInvalidCall,
              "The time shift cannot take audio of " + std::to_string(rate) + " Hz.");
  d_->rate = rate;
  d_->stretcher.setSampleRate(static_cast<unsigned int>(rate));
  d_->Reset();
  std::lock_guard lock(d_->paramMutex);
  d_->changed = true;
}

int CTimeShift::SampleRate() const { return d_->rate; }

void CTimeShift::SetTimeFactor(double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1.0;
  factor = std::clamp(factor, kMinFactor, kMaxFactor);
  std::lock_guard lock(d_->paramMutex);
  if (factor != d_->factor) d_->changed = true;
  d_->factor = factor;
}

double CTimeShift::TimeFactor() const {
  std::lock_guard lock(d_->paramMutex);
  return d_->factor;
}

void CTimeShift::Process(const int16_t* in, std::size_t frames, std::vector<int16_t>& out) {
  d_->TakeFactor();
  if (frames == 0 || in == nullptr) return;
  if (!d_->stretching) {
    out.insert(out.end(), in, in + frames);
    d_->consumed += frames;
    d_->produced += frames;
    return;
  }
  d_->floats.resize(std::max(frames, kReceiveChunk));
  for (std::size_t i = 0; i < frames; ++i) d_->floats[i] = static_cast<float>(in[i]) / 32768.0f;
  d_->stretcher.putSamples(d_->floats.data(), static_cast<unsigned int>(frames));
  d_->consumed += frames;
  d_->Receive(out, SIZE_MAX);
}

void CTimeShift::Finish(std::vector<int16_t>& out) {
  if (!d_->stretching) return;
  // Flushing pads with silence; keep only what the input still owed.
  const Impl::Stretch& last = d_->map.back();
  const double owedInput = static_cast<double>(d_->consumed) -
                           (d_->At(last, static_cast<int64_t>(d_->produced)) - last.lag);
  const auto owedOutput = static_cast<std::size_t>(std::ceil(std::max(owedInput, 0.0) / d_->tempo));
  d_->stretcher.flush();
  d_->Receive(out, owedOutput);
  d_->stretcher.clear();
}

void CTimeShift::Flush() {
  d_->Reset();
  std::lock_guard lock(d_->paramMutex);
  d_->changed = true;
}

uint64_t CTimeShift::ConsumedSamples() const { return d_->consumed; }

int64_t CTimeShift::ConsumedTime() const {
  return static_cast<int64_t>(d_->consumed) * 10'000'000 / d_->rate;
}

uint64_t CTimeShift::ProducedSamples() const { return d_->produced; }

int64_t CTimeShift::InputFrameAt(int64_t outputFrame) const {
  const auto& map = d_->map;
  if (outputFrame <= 0) return 0;
  auto it = std::upper_bound(map.begin(), map.end(), outputFrame,
                             [](int64_t v, const Impl::Stretch& s) { return v < s.out; });
  const double in = d_->At(*(it - 1), outputFrame);
  return std::clamp<int64_t>(std::llround(in), 0, static_cast<int64_t>(d_->consumed));
}

}  // namespace vocalon
