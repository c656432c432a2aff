// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_CORESTORE_H
#define APP_WORDREF_CORESTORE_H

// The word reference's store over the application core: the user's
// settings (app::Settings, the preference files), the folders, the
// dictionary list and the recent words (app::State), the usage log and
// the program log.  The classroom server's events and the colour table of
// the page view are the program's to add (override ServerEvent, ColorRgb).

#include "app/wordref/wordrefports.h"

namespace LexicalModule {

// The dictionary chosen for a language (its primary language's).
int16_t ChosenDictionary(int32_t language);

class CoreStore : public LookupStore {
 public:
  // prefs, the user's preference files, outlives this object.
  explicit CoreStore(PrefFileModule::PrefFiles& prefs) : prefs_(prefs) {}

  std::vector<AvailableDictionary> Dictionaries() override;
  int16_t LanguageDictionary(int32_t primaryLanguage) override;
  void SaveLanguageDictionary(int32_t primaryLanguage, int16_t number) override;
  void SaveDictionaryInUse(int16_t number) override;
  std::string FontName() override;
  int16_t FontSize() override;
  int16_t TextColorNumber() override;
  int16_t BackgroundColorNumber() override;
  int16_t WordColorNumber() override;
  int16_t TextHighlightMode() override;
  int32_t EncyclopediaLanguage() override;
  std::string LocalValue(const std::string& group, const std::string& key, const std::string& defaultValue,
                         PrefFileModule::PendingWrites* pending) override;
  void SaveLocalValue(const std::string& group, const std::string& key, const std::string& value) override;
  void DeleteLocalValue(const std::string& group, const std::string& key) override;
  std::string SharedDataFolder() override;
  std::string TempFolder() override;
  std::vector<std::string> RecentWords() override;
  void AddRecentWord(const std::string& word) override;
  void UsageEvent(int16_t code, const std::string& text1, const std::string& text2) override;
  void Log(const std::string& text) override;

 private:
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_CORESTORE_H
