// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/programvoices.h"

#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/speechcontrol.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voicechoice.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "platform/core/convert.h"

namespace vocalonModule {

namespace {

// Gives the rest of the program one object for its voices and passes most calls on to the parts
// held in Impl: the voices, the speech control, the voice commands and the follow-ups of a
// settings change. Language, volume and switches are read from the program-wide app state at the
// time of the call, so little is stored here. The voice and speed of a language are looked up in
// the preferences that the voices hold. VoiceSettingsFollowUps works on the same voices and
// commands, so a change made through it is seen by ProgramVoices too.
int32_t ReadingVoice(Voices& voices) {
  return Language::GetLanguageVoice(app::ReadingLanguage(), voices.Languages(),
                                    voices.Prefs());
}
int32_t ReadingSpeed(Voices& voices) {
  return Language::GetLanguageSpeed(app::ReadingLanguage(), voices.Prefs());
}

}  // namespace

// Member order matters: members are built from top to bottom, and voices is handed speech,
// services is handed voices, and settings takes the three before it. Moving one above what it
// takes would pass on an object not yet constructed. Destruction runs the other way, so the users
// go first.
struct ProgramVoices::Impl {
  Impl(VoiceModulePorts& n, const VoiceParts& p, app::Modes& m, PrefFileModule::PrefFiles& f)
      : modes(m), voices(n, p, speech, m, f) {}
  // Held by reference, so the caller's Modes must outlive this object; UpdateReadMenus and
  // SaveReadMode use it later.
  app::Modes& modes;
  SpeechControl speech;
  Voices voices;
  asrModule::VoiceCommands commands;
  // The namespace is spelled out because inside ProgramVoices the bare name VoiceSpeechPorts means
  // the method, which hides the type.
  vocalonModule::VoiceSpeechPorts services{voices};
  VoiceSettingsFollowUps settings{voices, commands, services};
};

ProgramVoices::ProgramVoices(VoiceModulePorts& neighbours, const VoiceParts& parts, app::Modes& modes,
                             PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(neighbours, parts, modes, prefs)) {}
// Defaulted here, where Impl is a complete type, because destroying the owned Impl needs its
// definition.
ProgramVoices::~ProgramVoices() = default;

// This and the accessors below return references into Impl, valid only while this ProgramVoices
// lives.
Voices& ProgramVoices::Engine() { return d_->voices; }
SpeechControl& ProgramVoices::Speech() { return d_->speech; }
asrModule::VoiceCommands& ProgramVoices::Commands() { return d_->commands; }
app::SpeechPorts& ProgramVoices::VoiceSpeechPorts() { return d_->services; }
app::LanguagePorts& ProgramVoices::Languages() { return d_->voices.Languages(); }
VoiceSettingsFollowUps& ProgramVoices::SettingsFollowUps() { return d_->settings; }

void VoiceSettingsFollowUps::LoadLanguageVoice(int32_t language, PrefFileModule::PendingWrites* pending) {
  varModule::LoadLanguageVoice(voices_, language, pending);
}
void VoiceSettingsFollowUps::ChangeReadingLanguage(int32_t language) {
  voices_.ChangeReadingLanguage(language);
}
// Stores the index in the program-wide state and does nothing more; no voice is activated at this
// point.
void VoiceSettingsFollowUps::SetMessageVoice(int16_t voice) { app::MessageVoiceIndex = voice; }
void VoiceSettingsFollowUps::SpeakMessage(const std::string& text) { feedback_.SpeakMessage(text); }
void VoiceSettingsFollowUps::SwitchSpeakerLanguage(int32_t language) {
  voices_.SwitchSpeakerLanguage(language);
}
// The success flag that the voices return is dropped here; a caller that needs it uses the
// ProgramVoices method of the same name.
void VoiceSettingsFollowUps::ActivateVoiceForLanguage(int16_t voice, int32_t language) {
  voices_.ActivateVoiceForLanguage(voice, language);
}
void VoiceSettingsFollowUps::ApplyVoiceCommandsSetting() { commands_.ApplyVoiceCommandsSetting(); }
// Ends in the same DeactivateCommandSet call, on the same commands object, as
// ProgramVoices::DeactivateCommandSet.
void VoiceSettingsFollowUps::ClearVoiceCommandSet() { commands_.DeactivateCommandSet(); }

void ProgramVoices::ResetVoiceIndexes() { d_->voices.ResetVoiceIndexes(); }
bool ProgramVoices::ActivateVoiceForLanguage(int16_t voice, int32_t language) {
  return d_->voices.ActivateVoiceForLanguage(voice, language);
}
// Looks up the voice set for the reading language and activates it for that language; the result
// is that of the activation.
bool ProgramVoices::ActivateReadingVoice() {
  return d_->voices.ActivateVoiceForLanguage(static_cast<int16_t>(ReadingVoice(d_->voices)),
                                             app::ReadingLanguage());
}
// The voice and speed of the reading language, as they were before a
// pane tried others.
void ProgramVoices::RestoreReadingVoice() {
  // Voice first, then speed. The result is not looked at, so the language's speed is set even when
  // the voice could not be activated.
  ActivateReadingVoice();
  d_->voices.ChangeSpeedInternational(ReadingSpeed(d_->voices));
}
// A lookup for whichever language is passed; it activates nothing.
int16_t ProgramVoices::LanguageVoice(int32_t language) {
  return Language::GetLanguageVoice(language, d_->voices.Languages(), d_->voices.Prefs());
}
// The app:: prefix is needed: without it the method would call itself without end. The same holds
// for the other methods here that share their name with a free function.
int32_t ProgramVoices::ReadingLanguage() { return app::ReadingLanguage(); }
int32_t ProgramVoices::InterfaceLanguage() { return app::InterfaceLanguageId; }
bool ProgramVoices::SilentReading() { return app::SilentReading; }
int32_t ProgramVoices::VolumeSetting() { return app::Settings.Volume; }
// Takes the speed stored for the reading language, not the one in use, and hands the log choice
// through unchanged.
void ProgramVoices::SetReadingSpeed(bool log) {
  d_->voices.SetVoiceSpeed(ReadingSpeed(d_->voices), log);
}
// Sends the stored volume to the voices; VolumeSetting above reads that same setting and changes
// nothing.
void ProgramVoices::SetUserVolume() { d_->voices.SetVolume(app::Settings.Volume); }
void ProgramVoices::ReleaseVoices() { d_->voices.ReleaseVoices(); }
void ProgramVoices::ShutUpAll() { d_->voices.ShutUpAll(); }
void ProgramVoices::SetVoiceInfo(int16_t voice, int32_t speed) {
  varModule::SetVoiceInfo(d_->voices, voice, speed);
}
void ProgramVoices::ChangeToolbarSpeed(const std::string& direction) {
  d_->voices.ChangeToolbarSpeed(direction);
}
void ProgramVoices::ChangeSpeedInternational(int32_t wordsPerMinute) {
  d_->voices.ChangeSpeedInternational(wordsPerMinute);
}
void ProgramVoices::SetSpeedOnToolbar(int32_t wordsPerMinute) {
  d_->voices.SetSpeedOnToolbar(wordsPerMinute);
}
// Both limits are read from the voices' state at each call, so a caller should ask again after
// switching voices instead of keeping them.
int32_t ProgramVoices::ActiveVoiceMinSpeed() { return d_->voices.State().MinSpeed; }
int32_t ProgramVoices::ActiveVoiceMaxSpeed() { return d_->voices.State().MaxSpeed; }
// This and the two speaker queries below go straight to the speech control, not through the
// voices.
int16_t ProgramVoices::GetVoiceCount() { return d_->speech.GetVoiceCount(); }
std::string ProgramVoices::VocalonSpeakerName(int16_t voice) {
  return d_->speech.VocalonSpeakerName(voice);
}
int32_t ProgramVoices::VocalonSpeakerLanguage(int16_t voice) {
  return d_->speech.VocalonSpeakerLanguage(voice);
}
int32_t ProgramVoices::LanguageIdFromName(const std::string& name) {
  return vocalonModule::LanguageIdFromName(name);
}
// Fills the same language object that Languages() returns, so its holders see the new list.
void ProgramVoices::BuildAvailableVocalonLangList() {
  Language::BuildAvailableVocalonLangList(d_->voices.Languages());
}
bool ProgramVoices::CheckPhraseUnitForLanguage() { return d_->voices.CheckPhraseUnitForLanguage(); }
void ProgramVoices::UpdateReadMenus() {
  viewerModule::UpdateReadMenus(d_->modes, d_->voices.Ports());
}
// Needs the modes, the preferences and the users, the last taken from the parts given at
// construction.
void ProgramVoices::SaveReadMode() { viewerModule::SaveReadMode(d_->modes, d_->voices.Prefs(), d_->voices.Parts().users); }
void ProgramVoices::RefreshSpeedOnToolbar() { viewerModule::RefreshSpeedOnToolbar(d_->voices); }
void ProgramVoices::ToggleSilentReading() { d_->voices.ToggleSilentReading(); }
// Calls a free function without passing it the commands held here, unlike DeactivateCommandSet
// below, which acts on them.
void ProgramVoices::RefreshASRCommandSet() { asrModule::RefreshASRCommandSet(); }
void ProgramVoices::DeactivateCommandSet() { d_->commands.DeactivateCommandSet(); }
// Reports the user's setting, not whether a command set is active at the moment.
bool ProgramVoices::VoiceCommandsOn() { return app::Settings.VoiceCommandsOn; }
std::string ProgramVoices::GetSpelledText(const std::string& text) {
  return d_->voices.GetSpelledText(text);
}
// The voices are the speech engines' own; no outside voice package is
// made for them.
int16_t ProgramVoices::GetVoicePackageVersion() { return 0; }

}  // namespace vocalonModule
