// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_SPEECHHOOK_H
#define APP_CORE_SPEECHHOOK_H

// The spoken feedback of the program's windows: messages, button names and
// control texts.  Every window and command speaks through the SpeechPorts
// it is handed: the program's voices, which apply the user's speech
// settings and say it (a test hands its SpeechRecorder, tests/nullspeech.h).

#include <string>
#include <string_view>

namespace app {

// User settings: "SpeakMessagesOn" and "SpeakButtonsOn" of the "Speech"
// group.
extern bool SpeakMessagesOn;
extern bool SpeakButtonsOn;
// The reading flag of the read-aloud state: a document is being read.
extern bool ReadingAloud;

// What the core asks of the voices.
class SpeechPorts {
 public:
  virtual ~SpeechPorts() = default;
  // Silences every voice.
  virtual void ShutUpAll() = 0;
  // A message box's text, in the voice of the message language; false
  // when no voice could say it.
  virtual bool SpeakMessage(const std::string& text) = 0;
  // A window's text: only with SpeakMessagesOn and no document read aloud.
  virtual void SpeakControlText(const std::string& text) = 0;
  // A control's spoken name or state: only with SpeakButtonsOn and no
  // document read aloud.
  virtual void SpeakButtonName(const std::string& text) = 0;
};

}  // namespace app

namespace Reading {
bool IsReading();
}  // namespace Reading

#endif  // APP_CORE_SPEECHHOOK_H
