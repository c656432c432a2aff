// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/programvoices.h"

#include "app/core/application.h"
#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voicechoice.h"
#include "app/reading/voices/voiceneighbours.h"
#include "app/reading/voices/voices.h"
#include "platform/core/convert.h"

namespace vocalonModule {

namespace {

int32_t ReadingVoice() { return Language::GetLanguageVoice(app::ReadingLanguage()); }
int32_t ReadingSpeed() { return Language::GetLanguageSpeed(app::ReadingLanguage()); }

ProgramVoices* gVoices = nullptr;

// Before the program's voices are made and after they go: no frame, no
// documents, nothing read; a message still shows in the program's box.
class NoNeighbours final : public VoiceNeighbours {
 public:
  void SetStatusText(const std::string&) override {}
  int16_t MessageBox(const std::string& text, int buttons, int icon, bool noSpeech) override {
    std::string prompt;
    return varModule::ZNDLBox(text, noSpeech ? nullptr : &prompt, buttons, icon, noSpeech ? 1 : 0);
  }
  std::string WpmText() override { return {}; }
  void SetWpmText(const std::string&) override {}
  std::vector<std::string> ReadByItems() override { return ReadByCaptions(); }
  std::string ReadByText() override { return {}; }
  void SelectReadBy(int) override {}
  std::vector<std::string> ReadModeItems() override { return ReadModeCaptions(); }
  void SelectReadMode(int) override {}
  bool IsReading() override { return Reading::IsReading(); }
  void ClearReadingActive() override {}
  void ReadingSpeechHandedOn() override {}
  void StopReadingIfActive() override {}
  bool ReadingActive() override { return false; }
  int32_t ActiveDocTag() override { return 0; }
  std::string LocalPronFile(int32_t) override { return {}; }
  bool SpeechTestRunning() override { return false; }
  void RearmScanLanguageWarning() override {}
  void ChangeScanLanguage(const std::string&) override {}
  void UpdateLanguageControl() override {}
  void DictionaryMenusFollow(int32_t) override {}
  bool BrowserAddOn() override { return false; }
  void SendToBrowser(int32_t, const std::string&) override {}
  void AppBarSpeed(int32_t) override {}
  void AppBarSpeedRange(int32_t, int32_t) override {}
};

}  // namespace

struct ProgramVoices::Impl {
  explicit Impl(VoiceNeighbours& n) : neighbours(n) {}
  VoiceNeighbours& neighbours;
  vocalonModule::SpeechServices services;
  VoiceSettingsFollowUps settings;
};

VoiceNeighbours& Neighbours() {
  static NoNeighbours none;
  return gVoices ? gVoices->d_->neighbours : none;
}

ProgramVoices::ProgramVoices(VoiceNeighbours& neighbours) : d_(std::make_unique<Impl>(neighbours)) {
  gVoices = this;
}
ProgramVoices::~ProgramVoices() {
  if (gVoices == this) gVoices = nullptr;
}

app::SpeechPorts& ProgramVoices::SpeechServices() { return d_->services; }
VoiceSettingsFollowUps& ProgramVoices::SettingsFollowUps() { return d_->settings; }

void VoiceSettingsFollowUps::LoadLanguageVoice(int32_t language) { varModule::LoadLanguageVoice(language); }
void VoiceSettingsFollowUps::ChangeReadingLanguage(int32_t language) {
  vocalonModule::ChangeReadingLanguage(language);
}
void VoiceSettingsFollowUps::SetMessageVoice(int16_t voice) { app::MessageVoiceIndex = voice; }
void VoiceSettingsFollowUps::SpeakMessage(const std::string& text) { vocalonModule::SpeakMessage(text); }
void VoiceSettingsFollowUps::SwitchSpeakerLanguage(int32_t language) {
  vocalonModule::SwitchSpeakerLanguage(language);
}
void VoiceSettingsFollowUps::ActivateVoiceForLanguage(int16_t voice, int32_t language) {
  vocalonModule::ActivateVoiceForLanguage(voice, language);
}
void VoiceSettingsFollowUps::ApplyVoiceCommandsSetting() { asrModule::ApplyVoiceCommandsSetting(); }
void VoiceSettingsFollowUps::ClearVoiceCommandSet() { asrModule::DeactivateCommandSet(); }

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
