// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"
#include "app/core/speechhook.h"

namespace app {

bool SpeakMessagesOn = false;
bool SpeakButtonsOn = false;
bool ReadingAloud = false;

SpeechSink* GetSpeechSink() { return App().speech; }

bool SpeechSink::SpeakMessage(const std::string& text) {
  Speak(text, SpeechKind::Message);
  return true;
}

void SpeechSink::SpeakControlText(const std::string& text) {
  if (!SpeakMessagesOn || Reading::IsReading()) return;
  Speak(text, SpeechKind::ControlText);
}

void SpeechSink::SpeakButtonName(const std::string& text) {
  if (!SpeakButtonsOn || Reading::IsReading()) return;
  Speak(text, SpeechKind::ButtonName);
}

}  // namespace app

namespace Reading {
bool IsReading() { return app::ReadingAloud; }
}  // namespace Reading

namespace vocalonModule {

void ShutUpAll() {
  if (app::SpeechSink* sink = app::GetSpeechSink()) sink->ShutUpAll();
}

bool SpeakMessage(const std::string& text) {
  app::SpeechSink* sink = app::GetSpeechSink();
  return sink && sink->SpeakMessage(text);
}

void SpeakControlText(const std::string& text) {
  if (app::SpeechSink* sink = app::GetSpeechSink()) sink->SpeakControlText(text);
}

void SpeakButtonName(const std::string& text) {
  if (app::SpeechSink* sink = app::GetSpeechSink()) sink->SpeakButtonName(text);
}

}  // namespace vocalonModule
