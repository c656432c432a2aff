// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_AUDIOFILE_TIMESHIFT_H
#define CONTROLS_SPEECH_ENGINES_AUDIOFILE_TIMESHIFT_H

// CTimeShift stretches 16-bit mono PCM in time without changing its pitch
// (SoundTouch), by a time factor: 2.0 makes the audio last twice as long,
// 0.5 half as long.  The recorded-audio engine sets the factor to
// 150 / voice speed.
//
// It also keeps the accounting the engine needs to say where a recording
// stands: how many input samples have gone in since the last Flush, and
// which input sample an output sample came from, so that "output heard so
// far" turns back into a position in the recording.
//
//   CTimeShift shift;
//   shift.SetSampleRate(22050);
//   shift.SetTimeFactor(150.0 / 225);       // speed 225: 1.5 times faster
//   shift.Process(in, n, out);              // out grows by about n / 1.5
//   shift.Finish(out);                      // end of the recording
//   shift.InputFrameAt(heard);              // recording frame of output frame
//
// SetTimeFactor may be called from any thread; it takes effect at the next
// Process.  Everything else belongs to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vocalon {

class CTimeShift {
 public:
  CTimeShift();
  ~CTimeShift();
  CTimeShift(const CTimeShift&) = delete;
  CTimeShift& operator=(const CTimeShift&) = delete;

  // Input and output rate; error 5 outside 8000..192000 Hz.  Flushes.
  void SetSampleRate(int rate);
  int SampleRate() const;

  // A factor of 0 or less, or not a number, is taken as 1.0.
  void SetTimeFactor(double factor);
  double TimeFactor() const;

  // Appends the output for frames input samples to out.  Some output lags
  // behind the input inside the stretcher until more input or Finish comes.
  void Process(const int16_t* in, std::size_t frames, std::vector<int16_t>& out);
  // End of the input: appends what the stretcher still holds.
  void Finish(std::vector<int16_t>& out);
  // Drops what is held and starts the accounting again.
  void Flush();

  // Input samples taken since the last Flush.
  uint64_t ConsumedSamples() const;
  // The same as a time, in 100-nanosecond units.
  int64_t ConsumedTime() const;
  // Output samples made since the last Flush.
  uint64_t ProducedSamples() const;
  // The input sample (counted from the last Flush) that output sample
  // outputFrame came from, interpolated; exact while the factor is 1.0.
  int64_t InputFrameAt(int64_t outputFrame) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_AUDIOFILE_TIMESHIFT_H
