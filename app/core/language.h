// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_LANGUAGE_H
#define APP_CORE_LANGUAGE_H

// Languages of the program.  A language is a Windows language identifier:
// the low 10 bits are the primary language, the upper 6 the sub-language;
// languages are compared by their primary language only.  Names are the
// English ones.  What the table asks of the voices and the status bar
// (app::LanguagePorts) is handed to each procedure that asks it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PrefFileModule {
class PrefFiles;
}

namespace app {

class LanguagePorts;

// The reading voice (index into the speech control's voices) and speed
// (words per minute) of the six languages the program keeps in memory.
struct LanguageVoiceChoiceTable {
  struct Entry {
    int16_t voice = 0;
    int32_t speed = 170;
  };
  Entry English, French, Spanish, German, Italian, Dutch;
};
extern LanguageVoiceChoiceTable LanguageVoiceChoice;

// The languages offered by the installed voices, in the order the voices
// first offer them (parallel lists, entry 1 at index 0).
struct SpeakerLanguageTable {
  std::vector<std::string> names;
  std::vector<int16_t> ids;
};
extern SpeakerLanguageTable SpeakerLanguageList;


}  // namespace app

namespace Language {

int16_t PrimaryLangID(int32_t id);
bool SamePrimaryLanguage(int32_t a, int32_t b);
bool LangIsEnglish(int32_t id);
bool LangIsSpanish(int32_t id);
bool LangIsGerman(int32_t id);
bool LangIsFrench(int32_t id);
bool LangIsItalian(int32_t id);
bool LangIsDutch(int32_t id);
// "Unknown" for a primary language outside the table.
std::string GetLangNameFromID(int32_t id);
std::string GetLangDisplayNameFromID(int32_t id);
// Without regard to case; "unknown" gives -1, a name outside the table 0.
int16_t GetLangIDFromName(const std::string& name);
// The language of the reading and recognition languages beyond English
// (Spanish, German, French, Italian, Dutch) that name names, without regard
// to case; English (9) for every other name.
int16_t SupportedLangIDFromName(const std::string& name);
std::string LangNameToDisplay(const std::string& name);
std::string LangDisplayToName(const std::string& name);

void BuildAvailableVocalonLangList(app::LanguagePorts& voices);
int16_t SpeakerLanguageCount();
// Entry n from 1; "" when n is above the count (n below 1 is reported).
std::string sSpeakerLanguageListItem(int n);
std::string nSpeakerLanguageListItem(int n);
bool SpeakerLangOnList(const std::string& name);
bool SomeVoiceAvailable(int32_t id, app::LanguagePorts& voices);

// A language kept in memory answers from there; any other asks the voices
// for the voice its values in the user's preference file (prefs) name.
int16_t GetLanguageVoice(int32_t id, app::LanguagePorts& voices, PrefFileModule::PrefFiles& prefs);
int32_t GetLanguageSpeed(int32_t id, PrefFileModule::PrefFiles& prefs);
void SetLanguageVoice(int32_t id, int16_t voice, app::LanguagePorts& voices);
void SetLanguageSpeed(int32_t id, int32_t speed);
void ShowLanguageStatus(app::LanguagePorts& languages);

// The language identifier of a POSIX locale name ("en_US.UTF-8" gives
// 0x0409); 0 when the language is not known.
int32_t LocaleNameToLangID(const std::string& localeName);
// The identifier of the user's locale (LC_ALL, LC_MESSAGES, LANG).
int32_t UserDefaultLangID();

}  // namespace Language

namespace LocaleModule {
bool IsUSEnglishLocale();
}  // namespace LocaleModule

#endif  // APP_CORE_LANGUAGE_H
