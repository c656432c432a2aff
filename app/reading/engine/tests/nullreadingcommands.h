// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_TESTS_NULLREADINGCOMMANDS_H
#define APP_READING_ENGINE_TESTS_NULLREADINGCOMMANDS_H

// Reading's and the voices' faces and the Read menu's ports with nothing
// behind them: nothing read, one voice of any speed, no combo bars.  Fakes
// derive from them.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/reading/engine/readingcommands.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"

namespace Reading::testing {

class NullFrameReading : public FrameReading {
 public:
  bool IsReading() override { return false; }
  bool DocumentReading() override { return false; }
  void StopReading() override {}
  void StopReadingIfActive() override {}
  void StopReadingNoSelect() override {}
  void ResetReading() override {}
  void ResetReadingString(bool) override {}
  void PauseOrResumeReadingCommand() override {}
  void ReadPreviousUnit() override {}
  void ReadNextUnit() override {}
  void BookmarkEvent(int32_t) override {}
  void SpeechStoppedEvent() override {}
};

class NullFrameVoices : public vocalonModule::FrameVoices {
 public:
  void ResetVoiceIndexes() override {}
  // Succeeds for any language, and no voice is recorded as active.
  bool ActivateVoiceForLanguage(int16_t, int32_t) override { return true; }
  bool ActivateReadingVoice() override { return true; }
  void SetReadingSpeed(bool) override {}
  void SetUserVolume() override {}
  void ReleaseVoices() override {}
  void ShutUpAll() override {}
  void SetVoiceInfo(int16_t, int32_t) override {}
  void ChangeToolbarSpeed(const std::string&) override {}
  void ChangeSpeedInternational(int32_t) override {}
  void SetSpeedOnToolbar(int32_t) override {}
  // With the maximum below this gives the range 1 to 1000, so a speed such as 180 passes a range
  // check unclamped. Speeds set through the methods above are not kept.
  int32_t ActiveVoiceMinSpeed() override { return 1; }
  int32_t ActiveVoiceMaxSpeed() override { return 1000; }
  // A loop over the voices runs zero times, though the activation calls above still succeed. A
  // test that lists voices must override the count together with the name and language lookups.
  int16_t GetVoiceCount() override { return 0; }
  std::string VocalonSpeakerName(int16_t) override { return {}; }
  int32_t VocalonSpeakerLanguage(int16_t) override { return 0; }
  int32_t LanguageIdFromName(const std::string&) override { return 0; }
  void BuildAvailableVocalonLangList() override {}
  bool CheckPhraseUnitForLanguage() override { return true; }
  void UpdateReadMenus() override {}
  void SaveReadMode() override {}
  void RefreshSpeedOnToolbar() override {}
  void ToggleSilentReading() override {}
  void RefreshASRCommandSet() override {}
  void DeactivateCommandSet() override {}
  // Gives the text back as it came, so "cat" stays "cat" and is not spelled out.
  std::string GetSpelledText(const std::string& text) override { return text; }
  int16_t GetVoicePackageVersion() override { return 0; }
};

class NullReadingCommandPorts : public ReadingCommandPorts {
 public:
  // False for either argument, telling the caller that no bar took the step.
  bool StepReadingSpeedOnBars(bool) override { return false; }
};

}  // namespace Reading::testing

#endif  // APP_READING_ENGINE_TESTS_NULLREADINGCOMMANDS_H
