// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"
#include "app/core/speechhook.h"

namespace app {

bool SpeakMessagesOn = false;
bool SpeakButtonsOn = false;
bool ReadingAloud = false;

void SetSpeechSink(SpeechSink* sink) { App().speech = sink; }
SpeechSink* GetSpeechSink() { return App().speech; }

}  // namespace app

namespace Reading {
bool IsReading() { return app::ReadingAloud; }
}  // namespace Reading

namespace vocalonModule {

void ShutUpAll() {
  if (app::SpeechSink* sink = app::GetSpeechSink()) sink->StopAll();
}

void SpeakMessage(const std::string& text) {
  if (app::SpeechSink* sink = app::GetSpeechSink()) sink->Speak(text, app::SpeechKind::Message);
}

void SpeakControlText(const std::string& text) {
  if (!app::SpeakMessagesOn || Reading::IsReading()) return;
  if (app::SpeechSink* sink = app::GetSpeechSink()) {
    sink->Speak(text, app::SpeechKind::ControlText);
  }
}

void SpeakButtonName(const std::string& text) {
  if (!app::SpeakButtonsOn || Reading::IsReading()) return;
  if (app::SpeechSink* sink = app::GetSpeechSink()) {
    sink->Speak(text, app::SpeechKind::ButtonName);
  }
}

}  // namespace vocalonModule
