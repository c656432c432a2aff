// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_CORESTORE_H
#define APP_WORDREF_CORESTORE_H

// The word reference's store over the application core: the user's
// settings (app::Settings, the preference files), the folders, the
// dictionary list and the recent words (app::State), the numbered
// colours, the usage log, the classroom server's events (which go to the
// server while connected) and the program log.

#include "app/wordref/wordrefports.h"

namespace app {
class UserPorts;
}

namespace LexicalModule {

// The dictionary chosen for a language (its primary language's).
int16_t ChosenDictionary(int32_t language);

class CoreStore final : public LookupStore {
 public:
  // Both outlive this object: users, the users' ports that log to the
  // classroom server; prefs, the user's preference files.
  CoreStore(app::UserPorts& users, PrefFileModule::PrefFiles& prefs) : users_(users), prefs_(prefs) {}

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
  uint32_t ColorRgb(int16_t number) override;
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
  void ServerEvent(int16_t code, const std::string& text) override;
  void Log(const std::string& text) override;

 private:
  app::UserPorts& users_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_CORESTORE_H
