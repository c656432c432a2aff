// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_PROGRAMVOICES_H
#define APP_READING_VOICES_PROGRAMVOICES_H

// The program's voices as its other parts call them: the frame's face
// (voicesface.h), the Options dialog's voices, the application core's
// speech services and the settings load's voice follow-ups.  The program makes one and hands these out.
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/core/settingsowners.h"
#include "app/options/optionsports.h"
#include "app/reading/voices/voicesface.h"
#include "app/wordref/wordrefports.h"

namespace app {
class LanguagePorts;
class Modes;
class SpeechPorts;
}  // namespace app
namespace asrModule {
class VoiceCommands;
}  // namespace asrModule
namespace PrefFileModule {
class PendingWrites;
}  // namespace PrefFileModule

namespace vocalonModule {

class SpeechControl;
class VoiceModulePorts;
struct VoiceParts;
class Voices;

// The settings load's voice follow-ups.
class VoiceSettingsFollowUps final : public app::VoiceSettings {
 public:
  // All three outlive this object.
  VoiceSettingsFollowUps(Voices& voices, asrModule::VoiceCommands& commands,
                         app::SpeechPorts& feedback)
      : voices_(voices), commands_(commands), feedback_(feedback) {}
  void LoadLanguageVoice(int32_t language, PrefFileModule::PendingWrites* pending) override;
  void ChangeReadingLanguage(int32_t language) override;
  void SetMessageVoice(int16_t voice) override;
  void SpeakMessage(const std::string& text) override;
  void SwitchSpeakerLanguage(int32_t language) override;
  void ActivateVoiceForLanguage(int16_t voice, int32_t language) override;
  void ApplyVoiceCommandsSetting() override;
  // Empties the name of the active voice-command set.
  void ClearVoiceCommandSet() override;

 private:
  Voices& voices_;
  asrModule::VoiceCommands& commands_;
  app::SpeechPorts& feedback_;
};

class ProgramVoices final : public FrameVoices,
                            public Options::OptionsVoices,
                            public LexicalModule::LookupVoiceCommands,
                            public LexicalModule::LookupSpeech {
 public:
  // All outlive this object; the parts may be filled in later.  prefs:
  // the user's preference files.
  ProgramVoices(VoiceModulePorts& neighbours, const VoiceParts& parts, app::Modes& modes,
                PrefFileModule::PrefFiles& prefs);
  ~ProgramVoices() override;
  ProgramVoices(const ProgramVoices&) = delete;
  ProgramVoices& operator=(const ProgramVoices&) = delete;

  // The voices themselves, for the parts that speak.
  Voices& Engine();
  // The speech control, for the parts that ask about its voices or
  // listen to its events.
  SpeechControl& Speech();
  asrModule::VoiceCommands& Commands();
  // The spoken feedback of the windows (app/core/speechhook.h).
  app::SpeechPorts& VoiceSpeechPorts();
  // The voices as the language procedures ask them (app/core/language.h).
  app::LanguagePorts& Languages();
  VoiceSettingsFollowUps& SettingsFollowUps();

  // ---- FrameVoices (and, in the same members, Options::OptionsVoices)
  void ResetVoiceIndexes() override;
  bool ActivateVoiceForLanguage(int16_t voice, int32_t language) override;
  bool ActivateReadingVoice() override;
  void SetReadingSpeed(bool log) override;
  void SetUserVolume() override;
  void ReleaseVoices() override;
  void ShutUpAll() override;
  void SetVoiceInfo(int16_t voice, int32_t speed) override;
  void ChangeToolbarSpeed(const std::string& direction) override;
  void ChangeSpeedInternational(int32_t wordsPerMinute) override;
  void SetSpeedOnToolbar(int32_t wordsPerMinute) override;
  int32_t ActiveVoiceMinSpeed() override;
  int32_t ActiveVoiceMaxSpeed() override;
  int16_t GetVoiceCount() override;
  std::string VocalonSpeakerName(int16_t voice) override;
  int32_t VocalonSpeakerLanguage(int16_t voice) override;
  int32_t LanguageIdFromName(const std::string& name) override;
  void BuildAvailableVocalonLangList() override;
  bool CheckPhraseUnitForLanguage() override;
  void UpdateReadMenus() override;
  void SaveReadMode() override;
  void RefreshSpeedOnToolbar() override;
  void ToggleSilentReading() override;
  void RefreshASRCommandSet() override;
  void DeactivateCommandSet() override;
  // The word reference's dialogs turn the voice commands off while they
  // speak, when they are on.
  bool VoiceCommandsOn() override;
  std::string GetSpelledText(const std::string& text) override;
  int16_t GetVoicePackageVersion() override;

  // ---- Options::OptionsVoices alone
  int16_t LanguageVoice(int32_t language) override;
  // (and the word reference's LexicalModule::LookupSpeech)
  int32_t ReadingLanguage() override;

  // ---- LexicalModule::LookupSpeech: the languages and the speech
  // settings the look-up speaks by.
  int32_t InterfaceLanguage() override;
  bool SilentReading() override;
  int32_t VolumeSetting() override;
  void RestoreReadingVoice() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_PROGRAMVOICES_H
