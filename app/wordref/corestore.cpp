// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/corestore.h"

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/wordref/lookupword.h"
#include "platform/gdi/palette.h"

namespace LexicalModule {
namespace {

// Returns a pointer into app::Settings, so one switch serves both reading and writing a language's
// choice. The numbers are Windows primary language identifiers. Any other value, English's own 9
// included, lands on the English slot, so the result is never null.
int16_t* LanguageSlot(int32_t primaryLanguage) {
  auto& s = app::Settings;
  switch (primaryLanguage) {
    case 7: return &s.GermanDictionary;
    case 10: return &s.SpanishDictionary;
    case 12: return &s.FrenchDictionary;
    case 16: return &s.ItalianDictionary;
    case 19: return &s.DutchDictionary;
    default: return &s.EnglishDictionary;
  }
}

// Must list the same cases as LanguageSlot: a language present in only one of the two would change
// one setting in memory and write another one's key to the preference file.
const char* LanguageKey(int32_t primaryLanguage) {
  switch (primaryLanguage) {
    case 7: return "GermanDictionary";
    case 10: return "SpanishDictionary";
    case 12: return "FrenchDictionary";
    case 16: return "ItalianDictionary";
    case 19: return "DutchDictionary";
    default: return "EnglishDictionary";
  }
}

// Strips every trailing slash or backslash, so "/tmp//" becomes "/tmp". The size test keeps a lone
// "/" as the root and lets an empty path through unchanged.
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

// Names, folders and numbers are parallel lists: index i must describe the same dictionary in all
// three. The caller gets copies, so later changes to the state don't reach it.
std::vector<AvailableDictionary> CoreStore::Dictionaries() {
  const auto& list = app::State.AvailableDictionaries;
  std::vector<AvailableDictionary> out;
  for (std::size_t i = 0; i < list.Count(); ++i) out.push_back({list.names[i], list.folders[i], list.numbers[i]});
  return out;
}

// Takes a full language and reduces it with DictionaryLanguageSlot first, whereas
// LanguageDictionary expects the primary language already.
int16_t ChosenDictionary(int32_t language) { return *LanguageSlot(DictionaryLanguageSlot(language)); }

int16_t CoreStore::LanguageDictionary(int32_t primaryLanguage) { return *LanguageSlot(primaryLanguage); }

// Updates the setting in memory, then the preference file, so look-ups see the choice at once. A
// language without its own slot, say 29, overwrites the English choice in both places.
void CoreStore::SaveLanguageDictionary(int32_t primaryLanguage, int16_t number) {
  *LanguageSlot(primaryLanguage) = number;
  prefs_.SaveToPrefFile(varModule::SettingsKey("Dictionary"), LanguageKey(primaryLanguage),
                        std::to_string(number));
}

void CoreStore::SaveDictionaryInUse(int16_t number) {
  app::Settings.DictionaryInUse = number;
  prefs_.SaveToPrefFile(varModule::SettingsKey("User"), "DictionaryInUse", std::to_string(number));
}

std::string CoreStore::FontName() { return app::Settings.FontName; }
int16_t CoreStore::FontSize() { return app::Settings.FontSize; }
int16_t CoreStore::TextColorNumber() { return app::Settings.TextColorNumber; }
int16_t CoreStore::BackgroundColorNumber() { return app::Settings.BackgroundColorNumber; }
int16_t CoreStore::WordColorNumber() { return app::Settings.WordColorNumber; }
// The colour getters above return colour numbers; this turns such a number into the RGB value to
// draw with.
uint32_t CoreStore::ColorRgb(int16_t number) { return zt::gdi::ColourOfNumber(number); }
int16_t CoreStore::TextHighlightMode() { return app::Settings.TextHighlightMode; }
int32_t CoreStore::EncyclopediaLanguage() { return app::Settings.EncartaLanguage_v8; }

std::string CoreStore::LocalValue(const std::string& group, const std::string& key,
                                  const std::string& defaultValue, PrefFileModule::PendingWrites* pending) {
  // Local values go through PrefFileModule's free functions, not through prefs_.
  return PrefFileModule::GetFromLocalPrefFile(group, key, defaultValue, pending);
}

void CoreStore::SaveLocalValue(const std::string& group, const std::string& key, const std::string& value) {
  PrefFileModule::SaveToLocalPrefFile(group, key, value);
}

void CoreStore::DeleteLocalValue(const std::string& group, const std::string& key) {
  PrefFileModule::DelFromLocalPrefFile(group, key);
}

std::string CoreStore::SharedDataFolder() { return WithoutFinalSlash(app::Paths.CommonFilesFolder); }
std::string CoreStore::TempFolder() { return WithoutFinalSlash(app::Paths.TempFolder); }
std::vector<std::string> CoreStore::RecentWords() { return app::State.RecentWords; }
void CoreStore::AddRecentWord(const std::string& word) { varModule::AddRecentWord(word); }

void CoreStore::UsageEvent(int16_t code, const std::string& text1, const std::string& text2) {
  UserLog::logUserEventError(code, text1, text2);
}

// The network client sends it while connected.
void CoreStore::ServerEvent(int16_t code, const std::string& text) { users_.LogServerEvent(code, text); }

void CoreStore::Log(const std::string& text) { LexicalModule::ErrorReporter(false, text); }

}  // namespace LexicalModule
