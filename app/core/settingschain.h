// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_SETTINGSCHAIN_H
#define APP_CORE_SETTINGSCHAIN_H

// A settings sink that hands every follow-up on to the next sink, so a
// subsystem overrides only the follow-ups it owns and the program chains
// the subsystems' sinks into the one App().settings:
//
//   struct SpellingFollowUps : app::ChainedSettingsSink {
//     using ChainedSettingsSink::ChainedSettingsSink;
//     void LoadAutoSpellSetting() override { ... }
//   };
//   SpellingFollowUps spelling(voices.SettingsFollowUps());
//   app::App().settings = &spelling;

#include <cstdint>
#include <string>

#include "app/core/usersettings.h"

namespace app {

// Passes each settings follow-up unchanged to the next sink, so that a derived sink changes only
// what it overrides. A call enters at the front of the chain and travels along it until a sink
// overrides that follow-up; there it ends, unless the override calls the ChainedSettingsSink
// version to send it on. With A before B and LoadAutoSpellSetting overridden in both, B's runs
// only if A's passes the call on. The class keeps no state but the reference to the next sink.
class ChainedSettingsSink : public SettingsSink {
 public:
  // next outlives this sink.
  explicit ChainedSettingsSink(SettingsSink& next) : next_(next) {}

  // A follow-up added to SettingsSink needs a forwarder here too: if it is pure virtual this class
  // can no longer be instantiated, and if it has a body that body runs and the call stops here.
  void LoadQuickPicks() override { next_.LoadQuickPicks(); }
  void SetCurrentDictionary(int16_t number) override { next_.SetCurrentDictionary(number); }
  void LoadPictureDictionaries(bool reload) override { next_.LoadPictureDictionaries(reload); }
  void LoadLanguageVoice(int32_t language) override { next_.LoadLanguageVoice(language); }
  void ChangeReadingLanguage(int32_t language) override { next_.ChangeReadingLanguage(language); }
  void SetMessageVoice(int16_t voice) override { next_.SetMessageVoice(voice); }
  void SpeakMessage(const std::string& text) override { next_.SpeakMessage(text); }
  void SwitchSpeakerLanguage(int32_t language) override { next_.SwitchSpeakerLanguage(language); }
  void ActivateVoiceForLanguage(int16_t voice, int32_t language) override {
    next_.ActivateVoiceForLanguage(voice, language);
  }
  void SetHighlighterInactive() override { next_.SetHighlighterInactive(); }
  // Questions travel like the commands, and the answer of the first sink that overrides them comes
  // back unchanged through the sinks before it.
  bool ValidTextColorNumber(int16_t n) override { return next_.ValidTextColorNumber(n); }
  void ClearClickToReadMouse() override { next_.ClearClickToReadMouse(); }
  void SetWindowStateBeforeReadTheWeb(int16_t state) override {
    next_.SetWindowStateBeforeReadTheWeb(state);
  }
  void LoadBlockThreshold() override { next_.LoadBlockThreshold(); }
  bool ExperVisionAvailable() override { return next_.ExperVisionAvailable(); }
  void SetImageQuality(int16_t quality) override { next_.SetImageQuality(quality); }
  void ChangeScanLanguage(const std::string& name) override { next_.ChangeScanLanguage(name); }
  void ApplyVoiceCommandsSetting() override { next_.ApplyVoiceCommandsSetting(); }
  void LoadSpeakTypingSettings() override { next_.LoadSpeakTypingSettings(); }
  void SetIllegibleCharacter(const std::string& text) override { next_.SetIllegibleCharacter(text); }
  void SetJPEGQuality(int16_t quality) override { next_.SetJPEGQuality(quality); }
  int16_t ScannerDefaultBrightness() override { return next_.ScannerDefaultBrightness(); }
  void LoadScannerTWAINUISetting() override { next_.LoadScannerTWAINUISetting(); }
  void SetThumbnailSize(int16_t size) override { next_.SetThumbnailSize(size); }
  void LoadLockSettingsFromMachine() override { next_.LoadLockSettingsFromMachine(); }
  void GetServerLockFeatures() override { next_.GetServerLockFeatures(); }
  void LoadAutoSpellSetting() override { next_.LoadAutoSpellSetting(); }
  void SetAnchorSize(int16_t size) override { next_.SetAnchorSize(size); }
  void LoadNoteOptionsFromUserPrefs() override { next_.LoadNoteOptionsFromUserPrefs(); }
  void ClearVoiceCommandSet() override { next_.ClearVoiceCommandSet(); }

 private:
  // A reference, so there is always a next sink and it cannot be exchanged later; a chain is
  // therefore built from its last sink to its first. Private, so an override reaches the next sink
  // through the base class's method.
  SettingsSink& next_;
};

}  // namespace app

#endif  // APP_CORE_SETTINGSCHAIN_H
