// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_AUDIOFILE_AUDIOFILEPLAYER_H
#define CONTROLS_SPEECH_ENGINES_AUDIOFILE_AUDIOFILEPLAYER_H

// CAudioFilePlayer plays a stretch of a recording: decoded with libsndfile
// (mixed down to mono), stretched in time by a CTimeShift, scaled by a
// gain and written to an audio output, on a worker thread of its own.  It
// knows at any moment which point of the recording the listener is hearing
// (the output's played position taken back through the time shift), which
// is what a stop reports.
//
// A segment ends once: either the worker hears it to its end and calls the
// end handler (on the worker), or Stop claims it first and returns the
// position.  The output stays open between segments of the same rate.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zt::audio {
class AudioOutput;
}

namespace vocalon {

// What the recorded-audio voice is asked to say: a file, and where in it
// to start and stop ("path", "path\r\nstart", "path\r\nstart\r\nstop",
// seconds as decimal numbers).  A stop of -1: to the end of the file.
struct AudioSegment {
  std::string path;
  double startSeconds = 0;
  double stopSeconds = -1;
};
AudioSegment ParseAudioSegment(std::string_view text);

class CAudioFilePlayer {
 public:
  // Opens the output for a rate (mono); the default opens the sound device
  // (zt::audio::AudioOutput::Open).
  using OutputFactory = std::function<std::unique_ptr<zt::audio::AudioOutput>(int rate)>;
  // The position reached, in milliseconds of the recording.
  using EndHandler = std::function<void(int32_t positionMs)>;

  explicit CAudioFilePlayer(OutputFactory factory = {});
  ~CAudioFilePlayer();
  CAudioFilePlayer(const CAudioFilePlayer&) = delete;
  CAudioFilePlayer& operator=(const CAudioFilePlayer&) = delete;

  // Ends what plays (without its end handler) and starts the segment.
  // False, with the reason in error, when the file cannot be read or the
  // segment holds no audio; nothing plays then.
  bool Play(const AudioSegment& segment, EndHandler onEnd, std::string* error = nullptr);
  // Ends playback at what has been heard and returns that position; empty
  // when no segment was playing (never started, or already ended).
  std::optional<int32_t> Stop();
  // Whether a segment is playing (paused counts) and has not ended.
  bool IsPlaying() const;

  // The output holds its played position while paused.
  void Pause();
  void Resume();
  bool IsPaused() const;

  // 150 / voice speed; takes effect within the output's short lead.
  void SetTimeFactor(double factor);
  // Linear gain applied to the samples, 0..1.
  void SetGain(double gain);

  // The point of the recording being heard, in milliseconds.
  int32_t HeardPositionMs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_AUDIOFILE_AUDIOFILEPLAYER_H
