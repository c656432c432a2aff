// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_PROGRAMSTATE_H
#define APP_CORE_PROGRAMSTATE_H

// Program-wide state and small services: the start values of the state the
// core owns (InitGlobals, which lets later owners register theirs), the
// list of available dictionaries and the menus built from it, the recent
// look-up words, the site logins typed during the run, the word-processor
// option of conversions, and two diagnostics.  User-interface thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class LanguagePorts;

// The screen at start-up, in twips; 32-bit, as wide screens pass 32767.
struct ScreenMetrics {
  int32_t HeightTwips = 0;
  int32_t WidthTwips = 0;
  int32_t CaretBlinkMs = 530;
};

struct AvailableDictionaryList {
  std::vector<std::string> names;
  std::vector<std::string> folders;
  std::vector<int16_t> numbers;
  std::size_t Count() const { return names.size(); }
};

struct ProgramState {
  ScreenMetrics Screen;
  AvailableDictionaryList AvailableDictionaries;
  bool DefaultDictionaryAvailable = false;
  // Newest first, at most 10, starting as one empty entry.
  std::vector<std::string> RecentWords{std::string()};
  bool ImportDialogLoaded = false;
  bool ExportDialogLoaded = false;
  int16_t UseWordForConversions = 1;
  // The core's own flags of the main frame's run.
  bool MainFrameLoading = true;
  bool MainFrameActivating = false;
  bool CommandEchoSuppressed = false;
  bool ComboUpdateInProgress = false;
  bool FindBoxHasFocus = false;
  std::string FindText;
  bool PrefFileMessageShown = false;
  // The modifier flags (1 Shift, 2 Ctrl, 4 Alt) of the latest key the
  // keyboard layer saw going down or up.
  int16_t LastKeyShiftState = 0;
};
extern ProgramState State;

// What the menus need of the command bar; the main frame's bar hands it to
// the procedures that build or caption its menus.  The tools are named by
// the bar's own ids: the dictionary and language entries are added as the
// menus are built, and the core sits below the typed command ids.
class CommandBarPorts {
 public:
  virtual ~CommandBarPorts() = default;
  virtual bool MenuHasTools(const std::string& menu) = 0;
  // Adds the tool (once) to the command bar and to the menu.
  virtual void AddMenuTool(const std::string& menu, const std::string& id,
                           const std::string& caption, int type) = 0;
  virtual void SetCaption(const std::string& id, const std::string& caption) = 0;
  virtual void ShowTool(const std::string& id, bool show) = 0;
  virtual void EnableTool(const std::string& id, bool enable) = 0;
  virtual void CheckTool(const std::string& id, bool check) = 0;
};
// What the start-up reset asks of the parts it resets, one port for each,
// which that part answers itself; the frame's load hands them.
//
// The main window's screen.
class ScreenFacts {
 public:
  virtual ~ScreenFacts() = default;
  // The screen's size in twips; what it leaves is 1024 x 768 pixels at 96
  // per inch.
  virtual void ScreenTwips(int32_t& width, int32_t& height) = 0;
  // The caret's blink, shown or hidden, in milliseconds (0: none).
  virtual int CaretBlinkMs() = 0;
};
// Scanning: two-page scanning switched as the command line asks
// ("-2page"); the switch checks its menu entry and tells the user itself
// when the mode cannot be used (false).
class TwoPageStart {
 public:
  virtual ~TwoPageStart() = default;
  virtual bool SetTwoPageMode(bool on) = 0;
};
// Spelling reads the user's English dialect (its lexicon folders set
// first).
class DialectStart {
 public:
  virtual ~DialectStart() = default;
  virtual void InitEnglishDialect() = 0;
};
struct ResetPorts {
  ScreenFacts& screen;
  TwoPageStart& twoPage;
  DialectStart& spelling;
};

}  // namespace app

namespace varModule {

// voices: whether a dictionary's language has a voice; program: the
// screen and the spelling's dialect.
void InitGlobals(app::LanguagePorts& voices, const app::ResetPorts& program);

// A dictionary of a language beyond English is offered only while a voice
// of that language is installed (voices).
void CheckAvailableDicts(app::LanguagePorts& voices);
bool AddAvailableDictionary(int16_t number, const std::string& name, const std::string& folder,
                            app::LanguagePorts& voices);
// The dictionary menu (built once) and the Language menu on the bar, and
// the dictionaries shown and checked for a language.
void BuildDictMenus(app::CommandBarPorts& bar);
void BuildLanguageMenu(app::CommandBarPorts& bar);
void EnableDictMenus(app::CommandBarPorts& bar, int16_t dictionary, int32_t language);

void AddRecentWord(const std::string& word);
// Clears the box and adds the entries in list order.
void FillRecentWordsCombo(const std::function<void()>& clear,
                          const std::function<void(const std::string&)>& add);

// A login typed for an online book site, kept in memory for the run only.
struct SiteLoginRecord {
  std::string SiteName;
  int16_t Created = 0;
  std::string UserName;
  std::string Password;
};
bool GetSiteLogin(const std::string& site, std::string& userName, std::string& password,
                  const std::vector<SiteLoginRecord>& table, int upperBound);
void SetSiteLogin(const std::string& site, const std::string& userName,
                  const std::string& password, std::vector<SiteLoginRecord>& table,
                  int& upperBound);

int16_t UseWordForConversionsSetting();
bool GetImportDialogLoaded();
bool GetExportDialogLoaded();
void SetImportDialogLoaded(bool loaded);
void SetExportDialogLoaded(bool loaded);
void SetFloatingOCR(bool on);

// Counts the thread-local slots the system still gives; shows the count
// when it is at most limit.  Returns the count.
int CheckFreeTLSSlots(int32_t limit);
// Total physical memory in bytes, saturated at the largest 32-bit value.
int32_t GetTotalPhysicalMemory();

}  // namespace varModule

#endif  // APP_CORE_PROGRAMSTATE_H
