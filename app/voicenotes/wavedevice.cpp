// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/wavedevice.h"

#include <algorithm>

namespace SoundModule {

// Holds one sound in memory and moves between stopped, playing and recording on it. Playing,
// recording and replacing the sound all go through Stop first, which folds the running state back
// into position_; that field is current only while stopped. During playing or recording the
// position is derived instead, and Poll must be called repeatedly to collect input and notice the
// end.
WaveDevice::WaveDevice(Devices devices) : devices_(std::move(devices)) {
  if (!devices_.output)
    devices_.output = [](int rate, int channels) { return zt::audio::AudioOutput::Open(rate, channels); };
  if (!devices_.input)
    devices_.input = [](int rate, int channels, std::string* why) {
      return zt::audio::AudioInput::Open(rate, channels, zt::audio::Device::kDefault, why);
    };
  NewSound();
}

WaveDevice::~WaveDevice() { Close(); }

void WaveDevice::Open(const std::string& path) {
  // Read before Close, so a throw leaves the current sound and its playing untouched.
  zt::audio::Pcm16 s = zt::audio::ReadWav(path);
  Close();
  sound_ = std::move(s);
}

void WaveDevice::NewSound() {
  Close();
  sound_ = zt::audio::Pcm16{};
  sound_.sampleRate = kRecordRate;
  sound_.channels = 1;
}

void WaveDevice::Close() {
  Stop();
  out_.reset();
  position_ = 0;
}

// With playFrom_ 1000, playedAtStart_ 5000 and Played() at 5300, the position is 1300, capped at
// the sound's length.
int64_t WaveDevice::PositionFrames() const {
  if (mode_ == Mode::kPlaying && out_)
    return std::min(sound_.Frames(), playFrom_ + (out_->Played() - playedAtStart_));
  if (mode_ == Mode::kRecording) return sound_.Frames();
  return position_;
}

int64_t WaveDevice::PositionMs() const {
  return sound_.sampleRate > 0 ? PositionFrames() * 1000 / sound_.sampleRate : 0;
}

bool WaveDevice::Play() {
  Stop();
  // At the end, or with an empty sound, nothing plays and nothing rewinds; Prev has to come first.
  if (position_ >= sound_.Frames()) return false;
  if (!out_ || out_->SampleRate() != sound_.sampleRate || out_->Channels() != sound_.channels)
    out_ = devices_.output(sound_.sampleRate, sound_.channels);
  if (!out_) return false;
  out_->Flush();
  playFrom_ = position_;
  playedAtStart_ = out_->Played();
  // Frames to interleaved samples: frame 100 of a stereo sound starts at sample 200.
  const std::size_t first = static_cast<std::size_t>(position_ * sound_.channels);
  out_->Write(sound_.samples.data() + first, static_cast<std::size_t>(sound_.Frames() - position_));
  mode_ = Mode::kPlaying;
  return true;
}

void WaveDevice::Stop() {
  if (mode_ == Mode::kPlaying) {
    // Must precede the flush and the mode change, since PositionFrames depends on the output and
    // the mode.
    position_ = PositionFrames();
    if (out_) out_->Flush();
  } else if (mode_ == Mode::kRecording) {
    // Collects what arrived since the last Poll before the input is released.
    if (in_) in_->Take(sound_.samples);
    in_.reset();
    position_ = sound_.Frames();
  }
  mode_ = Mode::kStopped;
}

void WaveDevice::Prev() {
  Stop();
  position_ = 0;
}

void WaveDevice::Next() {
  Stop();
  position_ = sound_.Frames();
}

bool WaveDevice::Record(std::string* why) {
  // Leaves the position at the end even when no input opens.
  Next();
  std::string reason;
  // Appended in the sound's own format.
  in_ = devices_.input(sound_.sampleRate, std::min(sound_.channels, 2), &reason);
  if (!in_) {
    if (why) *why = reason.empty() ? "There is no sound input device." : reason;
    return false;
  }
  mode_ = Mode::kRecording;
  return true;
}

bool WaveDevice::Save(const std::string& path, int* error) { return zt::audio::WriteWav(path, sound_, error); }

bool WaveDevice::Poll() {
  if (mode_ == Mode::kRecording && in_) {
    in_->Take(sound_.samples);
    // A stereo sound takes the input as it came; keep whole frames.
    sound_.samples.resize(static_cast<std::size_t>(sound_.Frames() * sound_.channels));
  }
  // The switch to kStopped makes this true once per finished play.
  if (mode_ == Mode::kPlaying && PositionFrames() >= sound_.Frames()) {
    mode_ = Mode::kStopped;
    position_ = sound_.Frames();
    return true;
  }
  return false;
}

}  // namespace SoundModule
