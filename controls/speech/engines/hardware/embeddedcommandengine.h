// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_EMBEDDEDCOMMANDENGINE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_EMBEDDEDCOMMANDENGINE_H

// CEmbeddedCommandEngine<T> turns a device with a command language of its
// own into a speech engine: texts are queued as speak infos of the
// device's form T (speakinfo.h), sent one at a time; the device reports
// positions, and the end (or the stop) of what it was sent, through
// OnDeviceProgress.  Pause stops the device and requeues the unspoken
// rest; resume sends it again from the last position reached.  Settings
// changed during speech cut the section and resend its rest behind the
// setting command.
//
// The derived engine supplies the device side: SendCurrent sends
// current_->GetTextToSend(), StopDevice makes the device stop at once.
// Everything runs on the engine's thread; the device's reports must be
// brought there (a posted call) before OnDeviceProgress is called.
//
// Example, a device that reports each word start (position) and the end
// (-1): Speak("a \mrk=3\ b") sends "a [:index reply 3]b"; the reports 0,
// then 2 and -1 give SpeechStarted, a word position, SpeechStopped.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/speech/speechengine.h"
#include "controls/speech/vocaloninfo.h"

namespace vocalon {

class CDAPISpeakInfo;
class CDECTalkExpressSpeakInfo;
class CDoubleTalkSpeakInfo;

// The record's feature bit: the voice reports word positions.
inline constexpr uint32_t kFeatureWordPosition = 0x80;

template <class T>
class CEmbeddedCommandEngine : public CSpeechEngine {
 public:
  CEmbeddedCommandEngine(CVoice& owner, const CVocalonInfo& info);
  // Drops what is queued; the derived engine has already cut its device
  // off, so no report comes after this.
  ~CEmbeddedCommandEngine() override;

  void Speak(const std::string& text) override;
  void ShutUp() override;
  void AudioPause() override;
  void AudioResume() override;

  // The queue's state, for the engines' tests.
  bool HasCurrent() const { return current_ != nullptr; }
  std::size_t QueuedTexts() const { return incoming_.size(); }
  std::size_t QueuedPrefixes() const { return prefix_.size(); }
  bool IsPaused() const { return paused_; }
  bool IsStopPending() const { return stopPending_; }
  bool IsSpeaking() const { return speaking_; }

 protected:
  enum class EngineCommand { kNextSection, kPurge, kRequeue };

  virtual void StopDevice() = 0;
  virtual void SendCurrent() = 0;
  virtual void QueueText(const std::string& text);
  virtual void OnPositionReached(int64_t position) { (void)position; }
  virtual void StartNext();

  // A report of the device: position in the text it was last sent, or -1
  // when it finished or stopped.  time: the engine's time of the report.
  void OnDeviceProgress(int32_t time, int64_t position);
  // A setting command (its text without the device's command wrapping)
  // goes in front of the next text; when speech is sounding, the section
  // is cut and its rest resent behind it.  With a keyword (the command up
  // to its value, "dv ap "), a queued command of the same kind is replaced.
  void QueueSettingCommand(const std::string& command, std::string_view keyword);
  // The device is gone or no longer answers: everything queued is dropped
  // and speech in progress ends with its stopped event, at once.
  void AbandonSpeech(int32_t time);

  const CVocalonInfo& Info() const { return info_; }

  CVocalonInfo info_;
  std::deque<std::unique_ptr<T>> incoming_;
  std::vector<std::unique_ptr<T>> prefix_;
  std::unique_ptr<T> current_;
  bool paused_ = false;
  std::vector<EngineCommand> pending_;
  bool startPending_ = false;
  bool speaking_ = false;
  bool stopPending_ = false;
  int64_t totalSpoken_ = 0;

 private:
  void RemovePending(EngineCommand command);
};

extern template class CEmbeddedCommandEngine<CDAPISpeakInfo>;
extern template class CEmbeddedCommandEngine<CDECTalkExpressSpeakInfo>;
extern template class CEmbeddedCommandEngine<CDoubleTalkSpeakInfo>;

// Replaces "\Emp=0\" and "\Emp=1\" (tag word in any case) by the texts.
std::string ReplaceEmphasisTags(std::string_view text, const std::string& begin, const std::string& end);
// The device bytes of a text: Windows-1252, "?" for what it cannot hold.
std::string DeviceBytes(std::string_view utf8);
// Whether the bytes hold anything to speak (a byte from 0x21 to 0x7F).
bool HasSpeakableByte(std::string_view bytes);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_EMBEDDEDCOMMANDENGINE_H
