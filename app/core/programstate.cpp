// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/programstate.h"

#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <limits>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"

namespace app {

// Holds the one program-wide state object and the procedures that fill and read it. InitGlobals
// resets the flags, rebuilds the dictionary list through CheckAvailableDicts and takes the screen
// figures through the ports handed to it. That list feeds BuildDictMenus and EnableDictMenus,
// which name menu tools by list position, so it has to be filled before the menus are built and
// left unchanged while they are in use. The site login procedures work on a table the caller owns.
// Nothing here locks.
ProgramState State;

}  // namespace app

namespace varModule {
namespace {

constexpr const char* kDictionaryMenu = "Select Dictionary Menu";
constexpr const char* kLanguageMenu = "LanguageMenu";

bool Contains(const std::string& text, std::string_view part) {
  return zt::text::Fold(text).find(zt::text::Fold(part)) != std::string::npos;
}

// A new entry starts visible, enabled and unchecked; for dictionaries EnableDictMenus later sets
// the check mark and may hide the entry.
void AddShown(app::CommandBarPorts& bar, const char* menu, const std::string& id,
              const std::string& caption) {
  bar.AddMenuTool(menu, id, caption, 1);
  bar.ShowTool(id, true);
  bar.EnableTool(id, true);
  bar.CheckTool(id, false);
}

}  // namespace

// Each port call runs in its own Guard, so a part that fails does not keep the remaining start
// values from being set.
void InitGlobals(app::LanguagePorts& voices, const app::ResetPorts& program) {
  auto& st = app::State;
  // The core's own start values.
  PrefFileModule::ResetPrefFileMessages();
  st.PrefFileMessageShown = false;
  // One empty entry stands for "no words yet"; AddRecentWord looks for exactly this form and
  // overwrites it, so no blank line stays behind the first word.
  st.RecentWords.assign(1, std::string());
  app::Settings.MarathonModeOn = false;
  app::MarathonModeOn = false;
  app::Settings.MagnifyImageOn = false;
  st.MainFrameActivating = false;
  st.MainFrameLoading = true;
  st.CommandEchoSuppressed = false;
  app::ProgramClosing = false;
  st.ComboUpdateInProgress = false;
  st.FindBoxHasFocus = false;
  st.FindText.clear();
  zt::Guard("InitGlobals", [&] { program.twoPage.SetTwoPageMode(app::CommandLine.TwoPageStart); });
  CheckAvailableDicts(voices);
  zt::Guard("InitGlobals", [&] { program.spelling.InitEnglishDialect(); });
  SetImportDialogLoaded(false);
  SetExportDialogLoaded(false);
  SetFloatingOCR(false);
  st.UseWordForConversions = UseWordForConversionsSetting();
  zt::Guard("InitGlobals", [&] {
    // 1024 x 768 pixels at 15 twips each, 15360 by 11520, stand unless the port overwrites them.
    // The state is set after the call, so a port that raises leaves the earlier figures in place.
    int32_t width = 1024 * 15, height = 768 * 15;
    program.screen.ScreenTwips(width, height);
    st.Screen.WidthTwips = width;
    st.Screen.HeightTwips = height;
    st.Screen.CaretBlinkMs = program.screen.CaretBlinkMs();
  });
}

// Starts from an empty list, so a repeated call adds no duplicates. Entries are read from D0Name
// and D0Path up to D95Name and D95Path; gaps in the numbering do no harm.
void CheckAvailableDicts(app::LanguagePorts& voices) {
  auto& st = app::State;
  st.AvailableDictionaries = {};
  bool have0 = false, have1 = false;
  const std::string key = SettingsKey("AddOns");
  for (int n = 0; n <= 95; ++n) {
    // With one Guard per number, an entry that fails does not end the search, and the returns
    // inside leave just this number.
    zt::Guard("CheckAvailableDicts", [&] {
      const std::string d = "D" + std::to_string(n);
      const std::string name = GetRegistrySetting(key, d + "Name", "", true);
      if (name.empty()) return;
      const std::string folder = GetRegistrySetting(key, d + "Path", "", true);
      if (folder.empty()) return;
      if (AddAvailableDictionary(static_cast<int16_t>(n), name, folder, voices)) {
        if (n == 0) have0 = true;
        if (n == 1) have1 = true;
      }
    });
  }
  const std::string& common = app::Paths.CommonFilesFolder;
  // Numbers 0 and 1 fall back to the common files folder. A registered entry that was refused, say
  // because its folder is gone, leaves its flag false, so the fallback still gets its turn.
  if (!have0)
    have0 = AddAvailableDictionary(0, "WordNet English Dictionary", common + "/WordNet", voices);
  if (!have1)
    AddAvailableDictionary(1, "Collaborative International Dictionary of English",
                           common + "/GCIDE", voices);
  st.DefaultDictionaryAvailable = have0;
}

// Returns false with the list untouched when the folder does not exist, a needed voice is missing
// or the name is excluded.
bool AddAvailableDictionary(int16_t number, const std::string& name, const std::string& folder,
                            app::LanguagePorts& voices) {
  struct stat sb {};
  if (folder.empty() || ::stat(folder.c_str(), &sb) != 0) return false;
  static const std::pair<const char*, int32_t> kVoiceNeeded[] = {
      {"french", 12}, {"german", 7}, {"dutch", 19}, {"italian", 16}, {"spanish", 10}};
  for (const auto& [word, language] : kVoiceNeeded) {
    // The name alone decides: "German-English" needs a voice for 7, while a name with none of
    // these words needs no voice.
    if (Contains(name, word) && !Language::SomeVoiceAvailable(language, voices)) return false;
  }
  if (Contains(name, "Roget Thesaurus")) return false;
  auto& list = app::State.AvailableDictionaries;
  const std::string folded = zt::text::Fold(name);
  // Stops at the first name not below the new one, ignoring case: "beta" added to "Alpha", "Gamma"
  // goes in at 1.
  std::size_t at = 0;
  while (at < list.names.size() && zt::text::Fold(list.names[at]) < folded) ++at;
  // The three vectors are parallel: one index must describe one dictionary, so all take the new
  // entry at the same position.
  list.names.insert(list.names.begin() + static_cast<std::ptrdiff_t>(at), name);
  list.folders.insert(list.folders.begin() + static_cast<std::ptrdiff_t>(at), folder);
  list.numbers.insert(list.numbers.begin() + static_cast<std::ptrdiff_t>(at), number);
  return true;
}

void BuildDictMenus(app::CommandBarPorts& bar) {
  zt::Guard("BuildDictMenus", [&bar] {
    // A menu that already has tools is left alone, so dictionaries found after the first build do
    // not appear in it.
    if (bar.MenuHasTools(kDictionaryMenu)) return;
    const auto& list = app::State.AvailableDictionaries;
    for (std::size_t i = 0; i < list.Count(); ++i) {
      // Ids count from 0 and captions from 1: the first dictionary is mnuDictChoice0, captioned
      // "&1 " and its name. The id holds the list position, not the dictionary's number.
      AddShown(bar, kDictionaryMenu, "mnuDictChoice" + std::to_string(i),
               "&" + std::to_string(i + 1) + " " + list.names[i]);
    }
  });
}

void BuildLanguageMenu(app::CommandBarPorts& bar) {
  zt::Guard("BuildLanguageMenu", [&bar] {
    // The language list counts from 1, so the count itself is the last valid index.
    for (int i = 1; i <= Language::SpeakerLanguageCount(); ++i) {
      AddShown(bar, kLanguageMenu, "mnuLangChoice" + Language::nSpeakerLanguageListItem(i),
               "&" + Language::sSpeakerLanguageListItem(i));
    }
  });
}

void EnableDictMenus(app::CommandBarPorts& bar, int16_t dictionary, int32_t language) {
  zt::Guard("EnableDictMenus", [&] {
    const auto& list = app::State.AvailableDictionaries;
    for (std::size_t i = 0; i < list.Count(); ++i) {
      const std::string id = "mnuDictChoice" + std::to_string(i);
      // The tool is found by position, but matched and checked by the number stored there. The two
      // tests are independent, so a hidden entry can carry the check mark.
      bar.ShowTool(id, DictionaryMatchesLanguage(list.numbers[i], language));
      bar.CheckTool(id, list.numbers[i] == dictionary);
    }
  });
}

void AddRecentWord(const std::string& word) {
  auto& words = app::State.RecentWords;
  // A word looked up again in other letter case is the same word: it moves
  // first, spelt as it was typed this time.
  const std::string folded = zt::text::Fold(word);
  auto it = std::find_if(words.begin(), words.end(),
                         [&](const std::string& w) { return zt::text::Fold(w) == folded; });
  if (it != words.end()) {
    *it = word;
    // Brings the found entry to the front and moves those before it down by one: a, b, c with c
    // found becomes c, a, b.
    std::rotate(words.begin(), it, it + 1);
    return;
  }
  if (words.size() == 1 && words.front().empty()) {
    words.front() = word;
    return;
  }
  // Makes room first: ten words are cut to nine, losing the oldest, and the insertion makes ten
  // again.
  if (words.size() >= 10) words.resize(9);
  words.insert(words.begin(), word);
}

void FillRecentWordsCombo(const std::function<void()>& clear,
                          const std::function<void(const std::string&)>& add) {
  zt::Guard("FillRecentWordsCombo", [&] {
    clear();
    for (const std::string& w : app::State.RecentWords) add(w);
  });
}

// upperBound is the last used index, -1 when there is none. The first record with exactly this
// site name decides: if its user name or password is empty the result is false, yet both outputs
// hold what was stored. Without a match both are cleared.
bool GetSiteLogin(const std::string& site, std::string& userName, std::string& password,
                  const std::vector<SiteLoginRecord>& table, int upperBound) {
  const int last = std::min<int>(upperBound, static_cast<int>(table.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    const SiteLoginRecord& r = table[static_cast<std::size_t>(i)];
    if (r.SiteName == site) {
      userName = r.UserName;
      password = r.Password;
      return !userName.empty() && !password.empty();
    }
  }
  userName.clear();
  password.clear();
  return false;
}

void SetSiteLogin(const std::string& site, const std::string& userName,
                  const std::string& password, std::vector<SiteLoginRecord>& table,
                  int& upperBound) {
  // Typed log-ins never reach a log line.
  zt::secrets::Register(userName);
  zt::secrets::Register(password);
  const int last = std::min<int>(upperBound, static_cast<int>(table.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    SiteLoginRecord& r = table[static_cast<std::size_t>(i)];
    if (r.SiteName == site) {
      // Has to run before the record is overwritten. The comparison keeps a password typed again
      // unchanged from being forgotten right after it was registered above.
      if (!r.Password.empty() && r.Password != password) zt::secrets::Forget(r.Password);
      r.UserName = userName;
      r.Password = password;
      return;
    }
  }
  // From -1 the first login goes to index 0 and the table grows to one record. Spare records
  // beyond upperBound are used before the table grows.
  upperBound = std::max(upperBound + 1, 0);
  if (table.size() < static_cast<std::size_t>(upperBound) + 1) table.resize(upperBound + 1);
  SiteLoginRecord& r = table[static_cast<std::size_t>(upperBound)];
  r.SiteName = site;
  r.Created = -1;  // True
  r.UserName = userName;
  r.Password = password;
}

// Read from the current user's settings, not the machine's; a stored number other than 0 gives 1.
int16_t UseWordForConversionsSetting() {
  try {
    auto& reg = zt::registry::RegistryControl::Instance();
    const auto key = reg.OpenKey(reg.CurrentUserRoot(), "Software\\ZNDL\\Conversions");
    return key.intValue("UseWord") != 0 ? 1 : 0;
  } catch (const std::exception&) {
    // No key or no number: conversions use the word processor, unreported.
    return 1;
  }
}

bool GetImportDialogLoaded() { return app::State.ImportDialogLoaded; }
bool GetExportDialogLoaded() { return app::State.ExportDialogLoaded; }
void SetImportDialogLoaded(bool loaded) { app::State.ImportDialogLoaded = loaded; }
void SetExportDialogLoaded(bool loaded) { app::State.ExportDialogLoaded = loaded; }
void SetFloatingOCR(bool) {}

// Takes slots until the system refuses or the cap is reached, then counts them. While they are
// held, another thread's request for a slot can fail.
int CheckFreeTLSSlots(int32_t limit) {
  std::vector<pthread_key_t> keys;
  pthread_key_t key;
  while (keys.size() < 100000 && ::pthread_key_create(&key, nullptr) == 0) keys.push_back(key);
  // The slots are given back before the message, so showing it can use them.
  for (pthread_key_t k : keys) ::pthread_key_delete(k);
  const int count = static_cast<int>(keys.size());
  if (count <= limit) app::ShowCoreMessage("Free TLS slots: " + std::to_string(count), app::kMbOk);
  return count;
}

int32_t GetTotalPhysicalMemory() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  // totalram counts units of mem_unit bytes, hence the 64-bit product; a unit of 0 is taken as 1.
  // 1 GiB returns 1073741824, 4 GiB returns 2147483647.
  const unsigned long long bytes =
      static_cast<unsigned long long>(info.totalram) * std::max<unsigned>(info.mem_unit, 1);
  return bytes > static_cast<unsigned long long>(std::numeric_limits<int32_t>::max())
             ? std::numeric_limits<int32_t>::max()
             : static_cast<int32_t>(bytes);
}

}  // namespace varModule
