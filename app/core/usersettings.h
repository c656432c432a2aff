// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_USERSETTINGS_H
#define APP_CORE_USERSETTINGS_H

// The logged-on user's settings: one program-wide variable per setting,
// named after its value name, filled by varModule::LoadSettings from one
// table of rows (group, value names, store, type, default, follow-up) run
// in row order.  A follow-up or check that belongs to another subsystem
// (voices, scan language, locks, note options...) is a member of that
// subsystem's own port, which it implements; the load is handed them all
// as SettingsOwners.
//
// Whoever changes a setting later writes both the variable and its store.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/settingsowners.h"

namespace varModule {

// What one settings load writes back and saves, gathered and written when
// it ends: one replacement of each preference file, one transaction of
// machine settings.
struct SettingsWrites {
  PrefFileModule::PendingWrites user;
  PendingMachineWrites machine;
};

}  // namespace varModule

namespace app {

class CommandBarPorts;

inline constexpr int kRmbItemCount = 50;
inline constexpr int kHighlightCount = 8;

// The settings whose variables came before this table keep them: LogEvents
// and LogMaxDays (usagelog.h), SpeakMessagesOn and SpeakButtonsOn
// (speechhook.h), ScanLanguageName (startup.h); MarathonModeOn is mirrored
// into the reporter's flag (errorlog.h).
struct UserSettings {
  // User
  int16_t DictionaryInUse = 0;
  bool BookmarksAlphabetical = true;
  bool StopReadingOnForwardRewind = true;
  bool CopyLineBreaks = false;
  int16_t MagnifyWindowTop = 300, MagnifyWindowLeft = 150, MagnifyWindowHeight = 2325,
          MagnifyWindowWidth = 7700, MagnifyWindowHistoryLength = 1;
  bool LargeMessageBoxes = true;
  bool EnableEditingDefault = true;
  bool TipOfTheDay = true;
  bool RMBEnabled = true, EnableDragDrop = true;
  bool AutoBackupText = true;
  int16_t AutoBackupTextInterval = 5;
  std::string Browser;
  bool ReadAltText = false, AppBar = false;
  // Machine, group User
  int16_t Volume = 70;
  bool MarathonModeOn = false;
  int16_t EncartaLanguage_v8 = 9;
  int16_t ColorThreshold = 65;
  bool DefaultEnableEditingDefault = true;
  bool SuppressHP8200Check = false;
  // Dictionary
  int16_t EnglishDictionary = 0, FrenchDictionary = 10, GermanDictionary = 36,
          ItalianDictionary = 42, SpanishDictionary = 20, DutchDictionary = 30;
  // Speech
  int16_t ReadingLanguage_v8 = 9;
  std::string ReadMode = "Continuous";
  std::string ReadUnit = "Sentence";
  bool ReadNoteWhenOpened = true, ReadVoiceNote = false, ReadDoubleClick = false;
  bool WordHighlightOn = true, SkipHFOn = true;
  bool VoiceCommandsOn = false;
  bool SilentWhenMinimized = false;
  bool PauseAtBookmarks = false, PauseAtEmptyNotes = true;
  // Colors
  bool NewColors = false;
  int16_t TextColorNumber = 0, BackgroundColorNumber = 15, WordColorNumber = 10,
          SectionColorNumber = 14, SelectionColorNumber = 11, ImageBackgroundColor = 15,
          HighlightColorNumber = 14;
  int16_t ImageColorSchemeNumber = 1;
  bool BoxesAroundImageHighlights = false;
  int16_t CaretColorNumber = 12, TextHighlightMode = 1;
  // Magnifier
  int16_t MagnifierTextColorNumber = 0, MagnifierBackgroundColorNumber = 15;
  std::string MagnifierFont = "Arial";
  bool MagnifyImageOn = false;
  // Fonts
  std::string FontName = "Arial";
  int16_t FontSize = 18;
  bool FontBold = true, FontItalic = false, FontUnderline = false;
  // View
  int16_t ImageDefaultFitCode = 3;
  bool StatusBarOn = true, MainWindowMaximized = true, MainWindowMinimized = false;
  int32_t MainWindowTop = 0, MainWindowHeight = 0, MainWindowLeft = 0, MainWindowWidth = 0;
  int16_t TextWordSpacing = 0;
  int16_t ScrollModeCode = 0;
  int16_t HelpZoom = 100;
  int16_t MyZoomValue = 100;
  bool ShowThumbnail = false;
  bool ShowRuler = false;
  int16_t RulerUnits = 0;
  bool LoadColorAsBlackAndWhite = false;
  int16_t ImageCaretWidth = 3;
  int16_t ThumbnailSize = 3;
  // HiddenSettings
  bool EnableOldWordSpacingUI = false, EnableHTMLImages = true;
  bool ZoneEditorWarningDisabled = false, DeleteNoteWarningDisabled = false;
  // Scan
  bool RecognizeColumnsOn = true;
  int16_t OCREngineCode = 1;
  int16_t PageOrientationCode = 5;
  bool ScanLanguageFollowsReadingLanguage = true;
  int16_t BatchModeInterval = 15;
  std::string IllegibleCharacter;
  int16_t ColorImageQuality = 2;  // the colour JPEG choice the user last made
  bool RemoveCrease = false, SolidBackground = true;
  bool SaveScanBrightness = true;
  int16_t ScanBrightness = 0;
  bool WhiteOnBlack = false, Despeckle = false, Deskew = true;
  int16_t MyConfidenceValue = 95;
  // Online
  int16_t CacheAge = 7;
  // RightMouseButton: RMBItemShown[i] is the value named RMBItemNames[i].
  std::array<bool, kRmbItemCount> RMBItemShown{};
  // StudySkills: the eight highlighters and circles, in the order of
  // HighlightIndentNames.
  std::array<double, kHighlightCount> HighlightIndent{};
  std::array<int16_t, kHighlightCount> HighlightEnable{1, 1, 1, 1, 1, 1, 1, 1};
  std::array<std::string, kHighlightCount> HighlightInsert{};
  int16_t AnchorSize = 0;
  int16_t EmptyNoteSize = 32;
  int16_t HighlightLineBreaksEnable = 0;
  double MaxSoundLength = 120;
  bool SpellingLimitSuggestions = false, SpellingLimitSuggestionsButton = false,
       OldStickyNotesAutoWidth = true, WPAutoDictionary = true, WPTrainAskMisspelled = false,
       WPTrainAddToSpellingDictionary = true;
  int16_t WPMaxChoices = 40;
  bool WPPhoneticSpelling = false, WPTrackCursor = false, WPTrainOnTyping = true;
  // Printing (inches)
  double TopMargin = 1.0, BottomMargin = 1.0, LeftMargin = 1.0, RightMargin = 1.0;
  // Installed
  int16_t ZndlReaderPort = 1007, ZndlReaderStartPort = 5003;
  std::string WelcomeFileName, HomepageFileName;
};

extern UserSettings Settings;

// What LoadSettings derives beside the setting variables.
struct DerivedSettings {
  // The colours of the word and of the reading unit on image pages.
  int16_t ImageWordHighlightColor = 10;
  int16_t ImageUnitHighlightColor = 14;
  // Rotation of scanned pages (degrees) and automatic rotation.
  int16_t ScanRotation = 0;
  bool AutoRotation = true;
};
extern DerivedSettings Derived;

// The program paths InitStrings sets from the program folder.
struct ProgramPaths {
  std::string HelpFolder;
  std::string TipsFolder;
  // The help viewer: machine setting Installed "ZandrelHelpPath".
  std::string HelpProgram;
};
extern ProgramPaths HelpPaths;

// The value names of the right-mouse-button items (InitStrings).
extern std::array<std::string, kRmbItemCount> RMBItemNames;
// Line feed: the single character 10.
extern std::string LineFeed;

}  // namespace app

namespace varModule {

// Loads every setting of the logged-on user in row order; the defaults it
// and the owners it hands its writes write back go out in one replacement
// of each preference file and one pass over the machine settings.  menus is the main frame's command bar,
// null while there is none: its dictionary menu and highlight captions
// are then left as they are.  owners take the rows' follow-ups and answer
// the rows' checks and the defaults their rules give; the user's values
// are read from prefs.
void LoadSettings(app::CommandBarPorts* menus, const app::SettingsOwners& owners,
                  PrefFileModule::PrefFiles& prefs);
// Fills RMBItemNames, the line feed and the program paths; the voices'
// owner forgets its voice-command set.
void InitStrings(app::VoiceSettings& voices);
// A colour number as text; while NewColors is False the old numbering is
// mapped (below 1: 0, 1-7: 9-15, above 7 unchanged).
std::string ColorNumberSetting(PrefFileModule::PrefFiles& prefs, std::string_view keyPath,
                               std::string_view valueName, int16_t defaultValue,
                               PrefFileModule::PendingWrites* pending = nullptr);
void SetImageColorScheme(int16_t scheme);
bool RMBItemShownByDefault(int index);
bool DictionaryMatchesLanguage(int16_t number, int32_t language);

// The rows of LoadSettings as they stand now: number, group, and for each
// value its name, whether it is a machine setting, and its default text.
struct SettingsRowInfo {
  int number;
  std::string group;
  std::vector<std::string> names;
  std::vector<bool> machine;
  std::vector<std::string> defaults;
};
std::vector<SettingsRowInfo> SettingsRows(const app::SettingsOwners& owners);

}  // namespace varModule

#endif  // APP_CORE_USERSETTINGS_H
