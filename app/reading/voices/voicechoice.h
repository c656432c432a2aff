// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_VOICECHOICE_H
#define APP_READING_VOICES_VOICECHOICE_H

// The voice and speed chosen for each reading language.  English, French,
// Spanish, German, Italian and Dutch are kept in memory
// (app::LanguageVoiceChoice); every language's choice is stored in the
// "Speech" group as "<Language>VoiceManufacturer", "<Language>ReadingVoice"
// and "<Language>ReadingSpeed" (default 170).  The older English values
// without the language name are copied over once.

#include <cstdint>
#include <string>

#include "app/core/application.h"

namespace PrefFileModule {
class PendingWrites;
class PrefFiles;
}
namespace vocalonModule {
class SpeechControl;
class VoiceModulePorts;
class Voices;

// The language procedures' view of the voices (app/core/language.h): the
// speech control's voices and their languages, the message voice, the
// reading and scanning languages, and the frame's status bar.
class VoiceLanguages final : public app::LanguagePorts {
 public:
  // Both outlive this object.
  VoiceLanguages(SpeechControl& speech, VoiceModulePorts& neighbours)
      : speech_(speech), neighbours_(neighbours) {}

  int16_t GetVoiceCount() override;
  int32_t VoiceLanguage(int16_t voice) override;
  int16_t FindVoiceIndex(int32_t language, const std::string& speaker,
                         const std::string& maker) override;
  void SetDefaultVoice(int16_t voice) override;
  void SetStatusText(const std::string& text) override;
  int32_t ReadingLanguage() override;
  std::string ScanLanguageName() override;

 private:
  SpeechControl& speech_;
  VoiceModulePorts& neighbours_;
};

}  // namespace vocalonModule

namespace varModule {

std::string VoiceManufacturerKey(int32_t language);
std::string ReadingVoiceKey(int32_t language);
std::string ReadingSpeedKey(int32_t language);
// Each looks through the voices of the speech control it is given.
bool IsVoiceInstalled(vocalonModule::SpeechControl& speech, const std::string& manufacturer,
                      const std::string& speaker);
// The voice of the language that fits best; 0 when none does.
int16_t FindVoiceIndex(vocalonModule::SpeechControl& speech, int32_t language,
                       const std::string& speaker, const std::string& manufacturer);
// The English voice stored among prefs, or the first of the known ones
// installed.  A call handed pending writes gathers what it writes back there.
std::string GetDefaultVoice(vocalonModule::SpeechControl& speech, PrefFileModule::PrefFiles& prefs,
                            int32_t language, std::string& manufacturer,
                            PrefFileModule::PendingWrites* pending = nullptr);
void LoadLanguageVoice(vocalonModule::Voices& voices, int32_t language,
                       PrefFileModule::PendingWrites* pending = nullptr);
// The active voice takes the speed when the voice is of the reading
// language.
void SetVoiceInfo(vocalonModule::Voices& voices, int16_t voiceIndex, int32_t speed);

}  // namespace varModule

#endif  // APP_READING_VOICES_VOICECHOICE_H
