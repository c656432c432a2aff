// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/programvoices.h"

#include "app/core/application.h"
#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voicechoice.h"
#include "app/reading/voices/voiceneighbours.h"
#include "app/reading/voices/voices.h"
#include "platform/core/convert.h"

namespace vocalonModule {

namespace {

// The settings load's voice follow-ups.
class VoicesSettingsSink : public app::SettingsSink {
 public:
  void LoadLanguageVoice(int32_t language) override { varModule::LoadLanguageVoice(language); }
  void ChangeReadingLanguage(int32_t language) override {
    vocalonModule::ChangeReadingLanguage(language);
  }
  void SetMessageVoice(int16_t voice) override { app::MessageVoiceIndex = voice; }
  void SpeakMessage(const std::string& text) override { vocalonModule::SpeakMessage(text); }
  void SwitchSpeakerLanguage(int32_t language) override {
    vocalonModule::SwitchSpeakerLanguage(language);
  }
  void ActivateVoiceForLanguage(int16_t voice, int32_t language) override {
    vocalonModule::ActivateVoiceForLanguage(voice, language);
  }
  void ApplyVoiceCommandsSetting() override { asrModule::ApplyVoiceCommandsSetting(); }
  void ClearVoiceCommandSet() override { asrModule::DeactivateCommandSet(); }
};

int32_t ReadingVoice() { return Language::GetLanguageVoice(app::ReadingLanguage()); }
int32_t ReadingSpeed() { return Language::GetLanguageSpeed(app::ReadingLanguage()); }

ProgramVoices* gVoices = nullptr;

}  // namespace

struct ProgramVoices::Impl {
  explicit Impl(VoiceNeighbours& n) : neighbours(n) {}
  VoiceNeighbours& neighbours;
  vocalonModule::SpeechServices services;
  VoicesSettingsSink settings;
};

VoiceNeighbours& Neighbours() {
  static VoiceNeighbours none;
  return gVoices ? gVoices->d_->neighbours : none;
}

ProgramVoices::ProgramVoices(VoiceNeighbours& neighbours) : d_(std::make_unique<Impl>(neighbours)) {
  gVoices = this;
}
ProgramVoices::~ProgramVoices() {
  if (gVoices == this) gVoices = nullptr;
}

app::SpeechSink& ProgramVoices::SpeechServices() { return d_->services; }
app::SettingsSink& ProgramVoices::SettingsFollowUps() { return d_->settings; }

void ProgramVoices::ResetVoiceIndexes() { vocalonModule::ResetVoiceIndexes(); }
bool ProgramVoices::ActivateVoiceForLanguage(int16_t voice, int32_t language) {
  return vocalonModule::ActivateVoiceForLanguage(voice, language);
}
bool ProgramVoices::ActivateReadingVoice() {
  return vocalonModule::ActivateVoiceForLanguage(static_cast<int16_t>(ReadingVoice()),
                                                 app::ReadingLanguage());
}
void ProgramVoices::SetReadingSpeed(bool log) { SetVoiceSpeed(ReadingSpeed(), log); }
void ProgramVoices::SetUserVolume() { SetVolume(app::Settings.Volume); }
void ProgramVoices::ReleaseVoices() { vocalonModule::ReleaseVoices(); }
void ProgramVoices::ShutUpAll() { vocalonModule::ShutUpAll(); }
void ProgramVoices::SetVoiceInfo(int16_t voice, int32_t speed) { varModule::SetVoiceInfo(voice, speed); }
void ProgramVoices::ChangeToolbarSpeed(const std::string& direction) {
  vocalonModule::ChangeToolbarSpeed(direction);
}
void ProgramVoices::ChangeSpeedInternational(int32_t wordsPerMinute) {
  vocalonModule::ChangeSpeedInternational(wordsPerMinute);
}
void ProgramVoices::SetSpeedOnToolbar(int32_t wordsPerMinute) {
  vocalonModule::SetSpeedOnToolbar(wordsPerMinute);
}
int32_t ProgramVoices::ActiveVoiceMinSpeed() { return VoiceState().MinSpeed; }
int32_t ProgramVoices::ActiveVoiceMaxSpeed() { return VoiceState().MaxSpeed; }
int16_t ProgramVoices::GetVoiceCount() { return vocalonModule::GetVoiceCount(); }
std::string ProgramVoices::VocalonSpeakerName(int16_t voice) {
  return vocalonModule::VocalonSpeakerName(voice);
}
int32_t ProgramVoices::VocalonSpeakerLanguage(int16_t voice) {
  return vocalonModule::VocalonSpeakerLanguage(voice);
}
int32_t ProgramVoices::LanguageIdFromName(const std::string& name) {
  return vocalonModule::LanguageIdFromName(name);
}
void ProgramVoices::BuildAvailableVocalonLangList() { Language::BuildAvailableVocalonLangList(); }
bool ProgramVoices::CheckPhraseUnitForLanguage() { return vocalonModule::CheckPhraseUnitForLanguage(); }
void ProgramVoices::UpdateReadMenus() { viewerModule::UpdateReadMenus(); }
void ProgramVoices::SaveReadMode() { viewerModule::SaveReadMode(); }
void ProgramVoices::RefreshSpeedOnToolbar() { viewerModule::RefreshSpeedOnToolbar(); }
void ProgramVoices::ToggleSilentReading() { varModule::ToggleSilentReading(); }
void ProgramVoices::RefreshASRCommandSet() { asrModule::RefreshASRCommandSet(); }
void ProgramVoices::DeactivateCommandSet() { asrModule::DeactivateCommandSet(); }
std::string ProgramVoices::GetSpelledText(const std::string& text) {
  return vocalonModule::GetSpelledText(text);
}

}  // namespace vocalonModule
