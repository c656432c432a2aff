// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"
#include "app/core/speechhook.h"

namespace app {

bool SpeakMessagesOn = false;
bool SpeakButtonsOn = false;
bool ReadingAloud = false;

SpeechPorts* GetSpeechPorts() { return App().speech; }

}  // namespace app

namespace Reading {
bool IsReading() { return app::ReadingAloud; }
}  // namespace Reading

namespace vocalonModule {

void ShutUpAll() {
  if (app::SpeechPorts* voices = app::GetSpeechPorts()) voices->ShutUpAll();
}

bool SpeakMessage(const std::string& text) {
  app::SpeechPorts* voices = app::GetSpeechPorts();
  return voices && voices->SpeakMessage(text);
}

void SpeakControlText(const std::string& text) {
  if (app::SpeechPorts* voices = app::GetSpeechPorts()) voices->SpeakControlText(text);
}

void SpeakButtonName(const std::string& text) {
  if (app::SpeechPorts* voices = app::GetSpeechPorts()) voices->SpeakButtonName(text);
}

}  // namespace vocalonModule
