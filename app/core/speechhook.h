// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_SPEECHHOOK_H
#define APP_CORE_SPEECHHOOK_H

// The spoken feedback of the program's windows: messages, button names and
// control texts.  Every window speaks through these procedures, which go to
// one SpeechSink.  The speech subsystem installs its sink, whose procedures
// are the program's; until then nothing is heard.  The sink's defaults
// apply the user's speech settings and pass what would be said to Speak,
// so tests install a sink that records it.

#include <string>
#include <string_view>

namespace app {

// User settings: "SpeakMessagesOn" and "SpeakButtonsOn" of the "Speech"
// group.
extern bool SpeakMessagesOn;
extern bool SpeakButtonsOn;
// The reading flag of the read-aloud state: a document is being read.
extern bool ReadingAloud;

enum class SpeechKind { Message, ButtonName, ControlText };

class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  // What the default procedures say and stop.
  virtual void Speak(const std::string& /*text*/, SpeechKind /*kind*/) {}
  virtual void StopAll() {}

  // The procedures below (vocalonModule's) come here.  SpeakMessage is
  // false when no voice could say it.
  virtual void ShutUpAll() { StopAll(); }
  virtual bool SpeakMessage(const std::string& text);
  virtual void SpeakControlText(const std::string& text);
  virtual void SpeakButtonName(const std::string& text);
};

// The program's sink (App().speech); null for none.
SpeechSink* GetSpeechSink();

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
