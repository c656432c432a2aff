// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_AUDIOFILE_TESTS_TESTAUDIO_H
#define CONTROLS_SPEECH_ENGINES_AUDIOFILE_TESTS_TESTAUDIO_H

// Recordings and audio outputs for the recorded-audio tests and benchmark.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audiooutput.h"

namespace vocalon::audiotest {

// A mono 16-bit WAV file.
void WriteWav(const std::string& path, int rate, const std::vector<int16_t>& samples);

// Silence with a 150 ms burst of a 1 kHz tone at each onset (frames);
// longer than the stretcher's windows, so a burst is neither repeated nor
// dropped.
std::vector<int16_t> Bursts(int rate, int64_t frames, const std::vector<int64_t>& onsets);
// Where bursts begin in samples (rising over a threshold after 120 ms of
// quiet).
std::vector<int64_t> FindOnsets(const std::vector<int16_t>& samples, int rate);

// "The cat sat on my mat." with a mark before each word after the first,
// recorded with espeak-ng into path; the marks' times in milliseconds of
// the file (five of them, each word apart: espeak-ng runs "the" into the
// next word and gives both marks one moment), and the file's length.
struct Recording {
  std::vector<int32_t> markMs;
  int32_t lengthMs = 0;
};
Recording RecordSentence(const std::string& path);

// An output that plays what the test lets it: everything at once
// (instant) or up to a frame the test sets.  Keeps what was written.
class ScriptedOutput final : public zt::audio::AudioOutput {
 public:
  explicit ScriptedOutput(int rate, bool instant = true)
      : AudioOutput(rate, 1, true), instant_(instant) {}
  void Write(const int16_t* samples, std::size_t frames) override;
  void Flush() override;
  int64_t Written() const override;
  int64_t Played() const override;
  void Pause() override;
  void Resume() override;
  bool IsPaused() const override;

  // Lets the output play up to frame (counted since it opened).
  void AllowTo(int64_t frame);
  std::vector<int16_t> Samples() const;

 private:
  int64_t PlayedLocked() const;
  bool instant_;
  mutable std::mutex mutex_;
  bool paused_ = false;
  int64_t allowed_ = 0;
  int64_t held_ = 0;  // played when paused
  std::vector<int16_t> samples_;
  int64_t written_ = 0;
  int64_t floor_ = 0;  // played at the last flush
};

}  // namespace vocalon::audiotest

#endif  // CONTROLS_SPEECH_ENGINES_AUDIOFILE_TESTS_TESTAUDIO_H
