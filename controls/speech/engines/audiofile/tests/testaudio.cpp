// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/audiofile/tests/testaudio.h"

#include <sndfile.h>

#include <cmath>
#include <stdexcept>

#include "controls/speech/engines/espeakengine.h"
#include "platform/core/eventloop.h"
#include "platform/testing/runloop.h"

namespace vocalon::audiotest {

// Makes test recordings, finds the bursts in them again, and simulates an audio output. Bursts
// builds a signal whose onsets FindOnsets can recover after processing, while RecordSentence runs
// a speech engine on its own event loop and collects the mark times. ScriptedOutput derives the
// played position from its counters under one mutex, so a test and a player thread can use it
// together.
void WriteWav(const std::string& path, int rate, const std::vector<int16_t>& samples) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

std::vector<int16_t> Bursts(int rate, int64_t frames, const std::vector<int64_t>& onsets) {
  std::vector<int16_t> s(static_cast<std::size_t>(frames), 0);
  const int64_t length = rate * 150 / 1000;
  for (int64_t onset : onsets)
    for (int64_t i = 0; i < length && onset + i < frames; ++i)
      s[static_cast<std::size_t>(onset + i)] =
          static_cast<int16_t>(12000 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / rate));
  return s;
}

// A tone dips under the threshold at each zero crossing, but only for a few samples, far short of
// the 2646 that make 120 ms at 22050 Hz. Counting starts at zero, so a burst within the first 120
// ms is not reported.
std::vector<int64_t> FindOnsets(const std::vector<int16_t>& samples, int rate) {
  std::vector<int64_t> onsets;
  int64_t quiet = 0;
  const int64_t needQuiet = rate * 120 / 1000;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 3000) {
      if (quiet >= needQuiet) onsets.push_back(static_cast<int64_t>(i));
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}

Recording RecordSentence(const std::string& path) {
  zt::EventLoop loop;
  Recording rec;
  bool stopped = false;
  EspeakOptions options;
  options.device = zt::audio::Device::kSilent;
  // Declared after loop, rec and stopped, so it is destroyed before the variables its callback
  // refers to.
  EspeakEngine engine(
      loop,
      [&](const SpeechEvent& e) {
        if (e.kind == SpeechEvent::Kind::kBookmark) rec.markMs.push_back(e.timeMs);
        if (e.kind == SpeechEvent::Kind::kStopped) {
          rec.lengthMs = e.timeMs;
          stopped = true;
        }
      },
      options);
  engine.SetDestinationFile(path);
  engine.Speak("The \\mrk=1\\ cat \\mrk=2\\ sat \\mrk=3\\ on \\mrk=4\\ my \\mrk=5\\ mat.");
  zt::testing::RunLoopUntil(loop, [&] { return stopped; }, 20000);
  engine.SetDestinationFile("");
  if (!stopped) throw std::runtime_error("espeak-ng did not finish the recording");
  return rec;
}

void ScriptedOutput::Write(const int16_t* samples, std::size_t frames) {
  std::lock_guard lock(mutex_);
  samples_.insert(samples_.end(), samples, samples + frames);
  // Counted apart from samples_, because Flush takes written_ back while samples_ keeps
  // everything.
  written_ += static_cast<int64_t>(frames);
}

// The caller must hold mutex_, which cannot be locked twice by one thread. A pause overrides every
// limit.
int64_t ScriptedOutput::PlayedLocked() const {
  if (paused_) return held_;
  const int64_t limit = instant_ ? written_ : std::max(allowed_, floor_);
  return std::min(written_, limit);
}

void ScriptedOutput::Flush() {
  std::lock_guard lock(mutex_);
  // The position is taken from the old values first: with 5000 written and 3000 allowed, both
  // become 3000, and a later lower limit cannot pull it below that.
  written_ = floor_ = PlayedLocked();
}

int64_t ScriptedOutput::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

int64_t ScriptedOutput::Played() const {
  std::lock_guard lock(mutex_);
  return PlayedLocked();
}

void ScriptedOutput::Pause() {
  std::lock_guard lock(mutex_);
  // Must come before paused_ is set, or PlayedLocked would return the old held_; a repeated Pause
  // keeps the first position.
  if (!paused_) held_ = PlayedLocked();
  paused_ = true;
}

void ScriptedOutput::Resume() {
  std::lock_guard lock(mutex_);
  paused_ = false;
}

bool ScriptedOutput::IsPaused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void ScriptedOutput::AllowTo(int64_t frame) {
  std::lock_guard lock(mutex_);
  allowed_ = frame;
}

std::vector<int16_t> ScriptedOutput::Samples() const {
  std::lock_guard lock(mutex_);
  return samples_;
}

}  // namespace vocalon::audiotest
