// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_VOICESFACE_H
#define APP_READING_VOICES_VOICESFACE_H

// What the main frame asks of the program's voices: the active voice, its
// speed and volume, the speaker list its boxes show, the reading language,
// the read menus and the voice commands.  Voices count from 1.
// Implemented over the program's speech control; the frame is given it by
// the program.  UI thread only.

#include <cstdint>
#include <string>

namespace vocalonModule {

class FrameVoices {
 public:
  virtual ~FrameVoices() = default;

  // --- the active voice -------------------------------------------------------
  virtual void ResetVoiceIndexes() = 0;
  // voice 0: the reading language's voice.  False when it did not start.
  virtual bool ActivateVoiceForLanguage(int16_t voice, int32_t language) = 0;
  virtual bool ActivateReadingVoice() = 0;
  // The reading language's speed; log: the change goes to the usage log.
  virtual void SetReadingSpeed(bool log) = 0;
  // The user's volume.
  virtual void SetUserVolume() = 0;
  virtual void ReleaseVoices() = 0;
  virtual void ShutUpAll() = 0;
  virtual void SetVoiceInfo(int16_t voice, int32_t speed) = 0;

  // --- speed ------------------------------------------------------------------
  // direction "Up" or "Down".
  virtual void ChangeToolbarSpeed(const std::string& direction) = 0;
  virtual void ChangeSpeedInternational(int32_t wordsPerMinute) = 0;
  virtual void SetSpeedOnToolbar(int32_t wordsPerMinute) = 0;
  virtual int32_t ActiveVoiceMinSpeed() = 0;
  virtual int32_t ActiveVoiceMaxSpeed() = 0;

  // --- the speakers -------------------------------------------------------------
  virtual int16_t GetVoiceCount() = 0;
  virtual std::string VocalonSpeakerName(int16_t voice) = 0;
  virtual int32_t VocalonSpeakerLanguage(int16_t voice) = 0;
  // A lower-case language name to its identifier.
  virtual int32_t LanguageIdFromName(const std::string& name) = 0;
  virtual void BuildAvailableVocalonLangList() = 0;
  // False, after telling the user, when the language cannot read by phrase.
  virtual bool CheckPhraseUnitForLanguage() = 0;

  // --- menus and voice commands ---------------------------------------------------
  virtual void UpdateReadMenus() = 0;
  virtual void SaveReadMode() = 0;
  virtual void RefreshSpeedOnToolbar() = 0;
  virtual void ToggleSilentReading() = 0;
  virtual void RefreshASRCommandSet() = 0;
  virtual void DeactivateCommandSet() = 0;
  // The spelled-out form of a key name ("O" read as a letter).
  virtual std::string GetSpelledText(const std::string& text) = 0;
  // Which edition of the optional outside voice package is installed: 2
  // full, 1 the reduced 128 MB set, 3 full from version 8, 0 none.
  virtual int16_t GetVoicePackageVersion() = 0;
};

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_VOICESFACE_H
