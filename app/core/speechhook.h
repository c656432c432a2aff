// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_SPEECHHOOK_H
#define APP_CORE_SPEECHHOOK_H

// The spoken feedback of the program's windows: messages, button names and
// control texts.  Every window speaks through these procedures, which ask
// the one SpeechPorts of the program: the voices, which apply the user's
// speech settings and say it.  Until the voices are installed nothing is
// heard.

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

// The program's voices (App().speech); null for none.
SpeechPorts* GetSpeechPorts();

}  // namespace app

namespace Reading {
bool IsReading();
}  // namespace Reading

namespace vocalonModule {

void ShutUpAll();
// A message box's text, in the voice of the message language; false when
// it could not be said.
bool SpeakMessage(const std::string& text);
// A window's text: only with SpeakMessagesOn and no document read aloud.
void SpeakControlText(const std::string& text);
// A control's spoken name or state: only with SpeakButtonsOn and no
// document read aloud.
void SpeakButtonName(const std::string& text);

}  // namespace vocalonModule

#endif  // APP_CORE_SPEECHHOOK_H
