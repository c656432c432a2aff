// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_COMMANDQUEUEENGINE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_COMMANDQUEUEENGINE_H

// CEmbeddedCommandEngine2: a queue of prepared device texts for a device
// that reports how far it got through index marks the engine puts before
// every word (a DECtalk on USB).  Each text keeps its plain form (tags
// taken out) and its device form (an index mark at each word start and
// bookmark, emphasis texts in place); the device's index replies are plain
// positions, which reach the bookmarks.  A pause stops the device and cuts
// the text at the last bookmark reached; resume sends the rest.  A change
// of pitch, speed or volume during speech does the same, so it is heard at
// once.
//
// The derived engine sends the text (SendText) and stops the device
// (StopDevice), and calls OnIndex with the replies, OnSectionDone when the
// device has finished or stopped a text, on the engine's thread.
//
//   Speak("one \mrk=7\ two") with the index form "[:index mark %d]":
//   device text "[:index mark 0]one [:index mark 4]two[:index mark 7]",
//   plain text "one two", bookmark 7 at plain position 4.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "controls/speech/speechengine.h"
#include "controls/speech/vocaloninfo.h"

namespace vocalon {

class CEmbeddedCommandEngine2 : public CSpeechEngine {
 public:
  struct CommandQueueEntry {
    std::string plainText;
    std::string deviceText;
    std::vector<std::pair<int64_t, int32_t>> marks;  // (plain position, bookmark)
    std::size_t marksReached = 0;
  };

  CEmbeddedCommandEngine2(CVoice& owner, const CVocalonInfo& info);
  ~CEmbeddedCommandEngine2() override;

  void Speak(const std::string& text) override;
  void ShutUp() override;
  void AudioPause() override;
  void AudioResume() override { SpeakNext(); }
  int16_t GetPitch() override { return pitch_; }
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override { return volume_; }
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override { return speed_; }
  void SetSpeed(int32_t speed) override;

  // Builds the queue entry of a text (public for the tests).
  CommandQueueEntry MakeEntry(const std::string& text);
  std::size_t QueuedTexts() const { return queue_.size(); }

 protected:
  virtual void StopDevice() = 0;
  virtual void SendText(const std::string& text) = 0;
  virtual std::string GetIndexMarkFormat() = 0;  // one "%d"
  virtual std::string GetPitchCommand(int32_t pitch) = 0;
  virtual std::string GetSpeedCommand(int32_t speed) = 0;
  virtual std::string GetVolumeCommand(int32_t deviceVolume) = 0;
  virtual std::string GetCommandPrefix() = 0;

  void SpeakNext();
  // A reply of the device: -2 its start, -1 its end, else a plain position.
  void OnIndex(int64_t n);
  void OnSectionDone();

  // Called by the derived engine once it knows the device.
  void SetVolumeRange(int32_t minimum, int32_t maximum, int32_t current);
  void SetPitchRange(int32_t minimum, int32_t maximum, int32_t current);
  void SetSpeedRange(int32_t minimum, int32_t maximum, int32_t current);

  bool speaking_ = false;
  const CVocalonInfo& Info() const { return info_; }

 private:
  std::string IndexMark(int64_t position);
  void Restart();

  CVocalonInfo info_;
  int32_t deviceVolume_ = 0;
  int32_t deviceVolumeMin_ = 0;
  int32_t deviceVolumeMax_ = 0;
  int32_t volume_ = 0;
  int16_t pitch_ = 0;
  int32_t speed_ = 0;
  std::deque<CommandQueueEntry> queue_;
  bool restartRequested_ = false;
  bool pausePending_ = false;
  bool announced_ = false;  // started reported, stopped not yet
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_COMMANDQUEUEENGINE_H
