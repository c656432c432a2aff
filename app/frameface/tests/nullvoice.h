// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_TESTS_NULLVOICE_H
#define APP_FRAMEFACE_TESTS_NULLVOICE_H

// A voice that says nothing: no product, no language, the texts as they
// are; a test's fake overrides what it records.

#include "app/frameface/voice.h"

namespace app::testing {

class NullVoice : public Voice {
 public:
  bool Speak(const std::string&, Speaker) override { return false; }
  void SpeakText(const std::string&, Speaker) override {}
  void SpeakCharacter(const std::string&) override {}
  void ShutUpAll() override {}
  bool SwitchSpeakerLanguage(int32_t) override { return false; }
  void SetVolume(int32_t) override {}
  int32_t GetActiveVoiceLanguage() override { return -1; }
  std::string GetActiveVoiceProductName() override { return {}; }
  bool IsDECtalkVoice() override { return false; }
  bool IsViaVoiceVoice() override { return false; }
  bool VoiceSupportsPhoTag() override { return false; }
  std::string GetSpelledText(const std::string& text) override { return text; }
  std::string ChangePronunciation(const std::string& text, bool, bool) override { return text; }
};

}  // namespace app::testing

#endif  // APP_FRAMEFACE_TESTS_NULLVOICE_H
