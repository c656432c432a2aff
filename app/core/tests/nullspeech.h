// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_TESTS_NULLSPEECH_H
#define APP_CORE_TESTS_NULLSPEECH_H

// The voices' ports with nobody heard, recording what would be said and
// keeping the user's speech settings as the voices do: a message is
// always said, a control text only with SpeakMessagesOn and a button name
// only with SpeakButtonsOn, neither of them while a document is read
// aloud.  A test hands it to whatever speaks.

#include <string>
#include <vector>

#include "app/core/speechhook.h"

namespace app::testing {

class SpeechRecorder final : public SpeechPorts {
 public:
  // markStops: each ShutUpAll is recorded as "stop" among what was said.
  explicit SpeechRecorder(bool markStops = false) : markStops_(markStops) {}
  SpeechRecorder(const SpeechRecorder&) = delete;
  SpeechRecorder& operator=(const SpeechRecorder&) = delete;

  void ShutUpAll() override {
    if (markStops_) said.push_back("stop");
  }
  bool SpeakMessage(const std::string& text) override {
    said.push_back(text);
    return true;
  }
  void SpeakControlText(const std::string& text) override {
    if (SpeakMessagesOn && !Reading::IsReading()) said.push_back(text);
  }
  void SpeakButtonName(const std::string& text) override {
    if (SpeakButtonsOn && !Reading::IsReading()) said.push_back(text);
  }

  std::vector<std::string> said;

 private:
  bool markStops_;
};

}  // namespace app::testing

#endif  // APP_CORE_TESTS_NULLSPEECH_H
