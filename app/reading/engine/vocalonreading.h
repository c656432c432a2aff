// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_VOCALONREADING_H
#define APP_READING_ENGINE_VOCALONREADING_H

// The reading voice on the program's speech control: one voice of the
// control, activated once, spoken through the referee at the reading
// priority (2).  It also hears the control's events and hands them to the
// installed engine, for a program whose frame does not route them itself
// (the benchmark, the tests, a window without the main frame): the
// engine it is attached to, after that engine was made over it.

#include <cstdint>
#include <memory>
#include <string>

#include "app/reading/engine/readingports.h"
#include "controls/speech/vocalonctrl.h"

namespace vocalon {
class CRefereedVoice;
class CVoice;
}  // namespace vocalon

namespace Reading {

class ReadingEngine;

class VocalonReadingSpeech : public ReadingSpeech, public vocalon::VocalonEvents {
 public:
  // voiceIndex: 1-based in the control's usable voices; a missing voice
  // leaves the service mute (Speak does nothing).
  explicit VocalonReadingSpeech(vocalon::CVocalonCtrl& control, int32_t voiceIndex = 1);
  ~VocalonReadingSpeech() override;

  // The engine the control's events go to (not owned; null: nowhere).
  void Attach(ReadingEngine* engine) { engine_ = engine; }
  bool HasVoice() const { return refereed_ != nullptr; }
  const std::shared_ptr<vocalon::CVoice>& Voice() const { return voice_; }

  void Speak(const std::string& text) override;
  void ShutUpAll() override;
  bool IsSpeaking() override;
  void SpeakText(const std::string& text) override;
  // The one voice reads every text as English (language 9), without
  // pronunciation lists; reading is never silent here.
  void SwitchSpeakerLanguage(int32_t language) override;
  std::string ChangePronunciation(const std::string& text) override;
  void SetVolume(int32_t percent) override;
  int32_t ReadingLanguage() override;
  bool SilentReading() override;

  // Events of the control.
  void BookMark(const std::shared_ptr<vocalon::CVoice>& voice, int32_t markNum) override;
  void SpeechStopped(const std::shared_ptr<vocalon::CVoice>& voice) override;

 private:
  std::shared_ptr<vocalon::CVoice> voice_;
  std::shared_ptr<vocalon::CRefereedVoice> refereed_;
  ReadingEngine* engine_ = nullptr;
};

// Each backslash doubled, so that document text never becomes a speech tag.
std::string DoubleBackslashes(const std::string& text);

}  // namespace Reading

#endif  // APP_READING_ENGINE_VOCALONREADING_H
