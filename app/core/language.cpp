// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"
#include "app/core/language.h"

#include <cstdlib>
#include <map>

#include "app/core/errorlog.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace app {
// Voice and speed of the six languages that Slot knows live here; the getters and setters below
// all work on this one table.
LanguageVoiceChoiceTable LanguageVoiceChoice;
// Two parallel lists: names[i] and ids[i] describe the same language, so both must grow together.
SpeakerLanguageTable SpeakerLanguageList;
}  // namespace app

namespace Language {
namespace {

// The keys are primary language numbers, that is, what PrimaryLangID returns. The numbering has
// gaps, such as 23 and 40, so look a number up with find and expect it to be missing.
const std::map<int, const char*>& Names() {
  static const std::map<int, const char*> names = {
      {1, "Arabic"},     {2, "Bulgarian"},   {3, "Catalan"},    {4, "Chinese"},
      {5, "Czech"},      {6, "Danish"},      {7, "German"},     {8, "Greek"},
      {9, "English"},    {10, "Spanish"},    {11, "Finnish"},   {12, "French"},
      {13, "Hebrew"},    {14, "Hungarian"},  {15, "Icelandic"}, {16, "Italian"},
      {17, "Japanese"},  {18, "Korean"},     {19, "Dutch"},     {20, "Norwegian"},
      {21, "Polish"},    {22, "Portuguese"}, {24, "Romanian"},  {25, "Russian"},
      {26, "Croatian"},  {27, "Slovak"},     {28, "Albanian"},  {29, "Swedish"},
      {30, "Thai"},      {31, "Turkish"},    {32, "Urdu"},      {33, "Indonesian"},
      {34, "Ukrainian"}, {35, "Belarusian"}, {36, "Slovenian"}, {37, "Estonian"},
      {38, "Latvian"},   {39, "Lithuanian"}, {41, "Farsi"},     {42, "Vietnamese"},
      {43, "Armenian"},  {44, "Azeri"},      {45, "Basque"},    {47, "Macedonian"},
      {54, "Afrikaans"}, {55, "Georgian"},   {56, "Faeroese"},  {57, "Hindi"},
      {62, "Malay"},     {63, "Kazakh"},     {65, "Swahili"},   {67, "Uzbek"},
      {68, "Tatar"},     {69, "Bengali"},    {70, "Punjabi"},   {71, "Gujarati"},
      {72, "Oriya"},     {73, "Tamil"},      {74, "Telugu"},    {75, "Kannada"},
      {76, "Malayalam"}, {77, "Assamese"},   {78, "Marathi"},   {79, "Sanskrit"},
      {87, "Konkani"},   {88, "Manipuri"},   {89, "Sindhi"},    {96, "Kashmiri"},
      {97, "Nepali"},
  };
  return names;
}

// ISO 639 language codes of the locale names.
const std::map<std::string, int>& IsoCodes() {
  // Several codes may share one number: "no", "nb" and "nn" all give 20, and "hr" and "sr" both
  // give 26. The way back from number to code is therefore not unique.
  static const std::map<std::string, int> codes = {
      {"ar", 1},  {"bg", 2},  {"ca", 3},  {"zh", 4},  {"cs", 5},   {"da", 6},   {"de", 7},
      {"el", 8},  {"en", 9},  {"es", 10}, {"fi", 11}, {"fr", 12},  {"he", 13},  {"hu", 14},
      {"is", 15}, {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19},  {"no", 20},  {"nb", 20},
      {"nn", 20}, {"pl", 21}, {"pt", 22}, {"ro", 24}, {"ru", 25},  {"hr", 26},  {"sr", 26},
      {"sk", 27}, {"sq", 28}, {"sv", 29}, {"th", 30}, {"tr", 31},  {"ur", 32},  {"id", 33},
      {"uk", 34}, {"be", 35}, {"sl", 36}, {"et", 37}, {"lv", 38},  {"lt", 39},  {"fa", 41},
      {"vi", 42}, {"hy", 43}, {"az", 44}, {"eu", 45}, {"mk", 47},  {"af", 54},  {"ka", 55},
      {"fo", 56}, {"hi", 57}, {"ms", 62}, {"kk", 63}, {"sw", 65},  {"uz", 67},  {"tt", 68},
      {"bn", 69}, {"pa", 70}, {"gu", 71}, {"or", 72}, {"ta", 73},  {"te", 74},  {"kn", 75},
      {"ml", 76}, {"as", 77}, {"mr", 78}, {"sa", 79}, {"kok", 87}, {"mni", 88}, {"sd", 89},
      {"ks", 96}, {"ne", 97},
  };
  return codes;
}

int SubLanguage(int primary, const std::string& country) {
  static const std::map<std::string, int> subs = {
      {"9US", 1},  {"9GB", 2},  {"9AU", 3},  {"9CA", 4}, {"9NZ", 5}, {"9IE", 6}, {"12FR", 1},
      {"12BE", 2}, {"12CA", 3}, {"12CH", 4}, {"7DE", 1}, {"7CH", 2}, {"7AT", 3}, {"10ES", 3},
      {"10MX", 2}, {"22BR", 1}, {"22PT", 2}, {"4TW", 1}, {"4CN", 2},
  };
  // The key is the decimal language number followed by the country, so 9 and "GB" look up "9GB"
  // and give 2. An empty or unlisted country gives 1.
  const auto it = subs.find(std::to_string(primary) + country);
  return it == subs.end() ? 1 : it->second;
}

bool Is(int32_t id, int primary, const char* errorName) {
  return zt::GuardValue(errorName, false, [&] { return PrimaryLangID(id) == primary; });
}

// The per-user "Speech" value of a language outside the six.
std::string SpeechValue(PrefFileModule::PrefFiles& prefs, int32_t id, const char* suffix,
                        const zt::vb::TextValue& def) {
  // The value name is the language name plus the suffix, for example "PolishReadingVoice".
  // Changing a text in Names() would therefore lose the settings already stored under the old
  // name.
  return prefs.GetFromPrefFile(varModule::SettingsKey("Speech"), GetLangNameFromID(id) + suffix,
                               def);
}

// Returns a pointer into the shared table, so a write through it is seen by every later read. Null
// marks a language outside the six, and callers must test for it: the getters then turn to the
// preference file and the setters do nothing.
app::LanguageVoiceChoiceTable::Entry* Slot(int32_t id) {
  auto& c = app::LanguageVoiceChoice;
  switch (PrimaryLangID(id)) {
    case 9:
      return &c.English;
    case 12:
      return &c.French;
    case 10:
      return &c.Spanish;
    case 7:
      return &c.German;
    case 16:
      return &c.Italian;
    case 19:
      return &c.Dutch;
    default:
      return nullptr;
  }
}

}  // namespace

// The low ten bits hold the language and the bits above them the regional variant. British
// English, 2057, is 2 * 1024 + 9 and gives 9. The result lies between 0 and 1023, even for a
// negative id, so it fits the short type.
int16_t PrimaryLangID(int32_t id) { return static_cast<int16_t>(id & 0x3FF); }
bool SamePrimaryLanguage(int32_t a, int32_t b) { return PrimaryLangID(a) == PrimaryLangID(b); }
bool LangIsEnglish(int32_t id) { return Is(id, 9, "Language::LangIsEnglish()"); }
bool LangIsSpanish(int32_t id) { return Is(id, 10, "Language::LangIsSpanish()"); }
bool LangIsGerman(int32_t id) { return Is(id, 7, "Language::LangIsGerman()"); }
bool LangIsFrench(int32_t id) { return Is(id, 12, "Language::LangIsFrench()"); }
bool LangIsItalian(int32_t id) { return Is(id, 16, "Language::LangIsItalian()"); }
bool LangIsDutch(int32_t id) { return Is(id, 19, "Language::LangIsDutch()"); }

std::string GetLangNameFromID(int32_t id) {
  const auto it = Names().find(PrimaryLangID(id));
  // A number without an entry yields "Unknown", never an empty text.
  return it == Names().end() ? "Unknown" : it->second;
}

std::string GetLangDisplayNameFromID(int32_t id) { return GetLangNameFromID(id); }

int16_t GetLangIDFromName(const std::string& name) {
  const std::string n = zt::text::LCase(name);
  // These spellings are not in Names(), so they are settled before the search. "unknown" gives -1,
  // which differs from the 0 returned for a name that is not recognised.
  if (n == "kazak") return 63;
  if (n == "serbian") return 26;
  if (n == "unknown") return -1;
  // The table is keyed by number, so finding a name means walking through it and comparing without
  // regard to case.
  for (const auto& [id, text] : Names()) {
    if (zt::text::LCase(text) == n) return static_cast<int16_t>(id);
  }
  return 0;
}

int16_t SupportedLangIDFromName(const std::string& name) {
  struct Supported {
    const char* name;
    int16_t id;
  };
  static constexpr Supported kSupported[] = {
      {"spanish", 10}, {"german", 7}, {"french", 12}, {"italian", 16}, {"dutch", 19}};
  const std::string n = zt::text::LCase(name);
  for (const Supported& s : kSupported)
    if (n == s.name) return s.id;
  // English is the fallback as well as the answer for "english", so a caller cannot tell an
  // unrecognised name from a real choice of English.
  return 9;
}

std::string LangNameToDisplay(const std::string& name) { return name; }
std::string LangDisplayToName(const std::string& name) { return name; }

void BuildAvailableVocalonLangList(app::LanguagePorts& h) {
  zt::Guard("BuildAvailableVocalonLangList()", [&h] {
    const int16_t count = h.GetVoiceCount();
    // Voices are numbered from 1 to count inclusive.
    for (int16_t v = 1; v <= count; ++v) {
      const int32_t lang = h.VoiceLanguage(v);
      const std::string name = GetLangNameFromID(lang);
      // Entries are compared by language name, so voices for American (1033) and British (2057)
      // English add a single "English". The list is not emptied first: a second call keeps what is
      // there and adds only new languages.
      if (SpeakerLangOnList(name)) continue;
      app::SpeakerLanguageList.names.push_back(name);
      app::SpeakerLanguageList.ids.push_back(PrimaryLangID(lang));
    }
  });
}

int16_t SpeakerLanguageCount() {
  return static_cast<int16_t>(app::SpeakerLanguageList.names.size());
}

std::string sSpeakerLanguageListItem(int n) {
  return zt::GuardValue("sSpeakerLanguageListItem()", std::string(), [&] {
    // Items count from 1, so n = 1 reads index 0. A number below 1 is raised as an error, while
    // one past the end quietly gives an empty text.
    if (n < 1) zt::Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
    if (n > SpeakerLanguageCount()) return std::string();
    return app::SpeakerLanguageList.names[static_cast<std::size_t>(n - 1)];
  });
}

std::string nSpeakerLanguageListItem(int n) {
  return zt::GuardValue("nSpeakerLanguageListItem()", std::string(), [&] {
    if (n < 1) zt::Raise(zt::errnum::kSubscriptOutOfRange, "Subscript out of range");
    if (n > SpeakerLanguageCount()) return std::string();
    // Gives the language number as decimal text, "9" for English, for the same n at which
    // sSpeakerLanguageListItem gives the name.
    return std::to_string(app::SpeakerLanguageList.ids[static_cast<std::size_t>(n - 1)]);
  });
}

bool SpeakerLangOnList(const std::string& name) {
  const std::string upper = zt::text::UCase(name);
  for (const auto& n : app::SpeakerLanguageList.names) {
    if (zt::text::UCase(n) == upper) return true;
  }
  return false;
}

bool SomeVoiceAvailable(int32_t id, app::LanguagePorts& h) {
  return zt::GuardValue("SomeVoiceAvailable()", false, [&] {
    const int16_t count = h.GetVoiceCount();
    for (int16_t v = 1; v <= count; ++v) {
      // Regional variants are ignored: a British voice satisfies a request for American English.
      if (SamePrimaryLanguage(h.VoiceLanguage(v), id)) return true;
    }
    return false;
  });
}

int16_t GetLanguageVoice(int32_t id, app::LanguagePorts& voices, PrefFileModule::PrefFiles& prefs) {
  // The six languages answer from memory. For others the stored speaker and maker names are looked
  // up among the voices on each call.
  if (const auto* slot = Slot(id)) return slot->voice;
  const std::string speaker = SpeechValue(prefs, id, "ReadingVoice", std::string());
  const std::string maker = SpeechValue(prefs, id, "VoiceManufacturer", std::string());
  return voices.FindVoiceIndex(id, speaker, maker);
}

int32_t GetLanguageSpeed(int32_t id, PrefFileModule::PrefFiles& prefs) {
  if (const auto* slot = Slot(id)) return slot->speed;
  // The stored text is turned into a number by Val and then CLng; 170 is the speed when none is
  // stored.
  return zt::vb::CLng(zt::vb::Val(SpeechValue(prefs, id, "ReadingSpeed", 170)));
}

void SetLanguageVoice(int32_t id, int16_t voice, app::LanguagePorts& voices) {
  auto* slot = Slot(id);
  // A language outside the six is ignored here, and the default voice stays as it was.
  if (!slot) return;
  slot->voice = voice;
  // English alone also sets the default voice, whatever its regional variant.
  if (LangIsEnglish(id)) voices.SetDefaultVoice(voice);
}

void SetLanguageSpeed(int32_t id, int32_t speed) {
  if (auto* slot = Slot(id)) slot->speed = speed;
}

void ShowLanguageStatus(app::LanguagePorts& h) {
  zt::Guard("ShowLanguageStatus()", [&h] {
    std::string msg = "Reading Language is %% and Scanning Language is %%.";
    const std::string reading =
        GetLangDisplayNameFromID(h.ReadingLanguage());
    const std::string scanning =
        LangNameToDisplay(h.ScanLanguageName());
    // Each call replaces the first "%%" still present, so the reading language must be filled in
    // before the scanning language.
    msg.replace(msg.find("%%"), 2, reading);
    msg.replace(msg.find("%%"), 2, scanning);
    h.SetStatusText(msg);
  });
}

int32_t LocaleNameToLangID(const std::string& localeName) {
  // The character set and modifier are cut off: "de_AT.UTF-8@euro" becomes "de_AT". Without
  // either, the whole name is kept.
  std::string name = localeName.substr(0, localeName.find_first_of(".@"));
  const std::size_t us = name.find('_');
  const std::string lang = zt::text::LCase(name.substr(0, us));
  const std::string country = us == std::string::npos ? "" : zt::text::UCase(name.substr(us + 1));
  const auto it = IsoCodes().find(lang);
  // Names that are not language codes, such as "C" or "POSIX", end here with 0.
  if (it == IsoCodes().end()) return 0;
  // The variant goes above the ten language bits, where PrimaryLangID masks it off: "en_GB" gives
  // 9 + 2 * 1024 = 2057.
  return it->second | (SubLanguage(it->second, country) << 10);
}

int32_t UserDefaultLangID() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable that is set and not empty decides, even when its value maps to 0; the
    // later ones are then not consulted.
    if (v && *v) return LocaleNameToLangID(v);
  }
  return 0;
}

}  // namespace Language

namespace LocaleModule {
bool IsUSEnglishLocale() {
  const int32_t id = Language::UserDefaultLangID();
  // Dividing by 1024 brings the variant down: 1033 / 1024 is about 1.009 and rounds to 1, while
  // 2057 / 1024 rounds to 2. A plain "en" also passes, because SubLanguage gives 1 when no country
  // is named.
  return (id & 1023) == 9 && zt::vb::RoundHalfEven(id / 1024.0) == 1;
}
}  // namespace LocaleModule
