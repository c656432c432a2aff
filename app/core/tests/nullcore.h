// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_TESTS_NULLCORE_H
#define APP_CORE_TESTS_NULLCORE_H

// What the core asks of the program, as a program without windows,
// network, voices or scanner: nothing is shown or asked, no server
// answers, no voice speaks.  Test fakes derive from these and answer what
// their test is about.

#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/language.h"
#include "app/core/programstate.h"
#include "app/core/usersettings.h"

namespace app::testing {

struct NullStartupWindows : StartupWindows {
  bool HasUserNameWindow() const override { return false; }
  void ShowUserNameWindow() override {}
  void HideUserNameWindow() override {}
  void ShowSplash() override {}
  void UnloadSplash() override {}
  bool HasMainFrame() const override { return false; }
  void ShowMainFrame() override {}
  bool HasFolderChoice() const override { return false; }
  bool ShowWhichDir(const std::string&, const std::string&, bool& sharedChosen) override {
    sharedChosen = false;
    return false;
  }
  void LoadMainFrame() override {}
  void DoNextCommandLineOperation() override {}
  int RunMainLoop() override { return 0; }
  bool DisplayInfo(int&, int&) override { return false; }
};

struct NullUserPorts : UserPorts {
  void FreeNetworkUserNames() override {}
  bool GetNetworkUserList() override { return false; }
  bool LogOnToServer(const std::string&) override { return false; }
  bool GetNetworkUserName(const std::string&) override { return false; }
  std::vector<std::string> LoadNetworkUserNames() override { return {}; }
  void LogServerEvent(int, const std::string&) override {}
  bool InitNetwork() override { return false; }
  bool IsConnectedToServer() override { return false; }
  int NetworkLogonOption() override { return 0; }
};

struct NullUserFolderPrediction : UserFolderPrediction {
  void UnloadWordPrediction() override {}
};

struct NullLanguagePorts : LanguagePorts {
  int16_t GetVoiceCount() override { return 0; }
  int32_t VoiceLanguage(int16_t) override { return 0; }
  int16_t FindVoiceIndex(int32_t, const std::string&, const std::string&) override { return 0; }
  void SetDefaultVoice(int16_t) override {}
  void SetStatusText(const std::string&) override {}
  int32_t ReadingLanguage() override { return 9; }
  std::string ScanLanguageName() override { return "English"; }
};

// The start-up reset over no program: the screen it starts from, no
// spelling.
struct NullResetPorts : ScreenFacts, TwoPageStart, DialectStart {
  // Every part the reset asks is this one.
  operator ResetPorts() { return {*this, *this, *this}; }
  void ScreenTwips(int32_t&, int32_t&) override {}
  int CaretBlinkMs() override { return 530; }
  bool SetTwoPageMode(bool) override { return true; }
  void InitEnglishDialect() override {}
};

struct NullUsageLogParts : UsageLogWindows, UsageLogStatus {
  bool OpenResultWindow(const std::string&, const std::string&) override { return false; }
  void SetStatusText(const std::string&) override {}
  void ClearStatusText() override {}
};
// The reports' ports over the null parts above (a test overrides one).
struct NullUsageLogPorts : NullUsageLogParts, UsageLogPorts {
  NullUsageLogPorts() : UsageLogPorts{*this, *this} {}
  NullUsageLogPorts(const NullUsageLogPorts&) = delete;
  NullUsageLogPorts& operator=(const NullUsageLogPorts&) = delete;
};

// No subsystem takes a follow-up of the settings load, and its checks
// answer as a program without them: the standard dark colours below 9 and
// white colour text; no second OCR engine; no scanner; no voices beyond
// the table's; no server.
struct NullSettingsPorts : DictionarySettings,
                           VoiceSettings,
                           HighlighterSettings,
                           FrameSettings,
                           ScannerSettings,
                           RecognitionSettings,
                           TypingSettings,
                           PageViewSettings,
                           LockSettings,
                           ServerSettings,
                           AutoSpellSettings,
                           NoteSettings,
                           TextColourSettings,
                           NullUserPorts,
                           NullLanguagePorts {
  // Every owner of the load is this one.
  operator SettingsOwners() {
    return {*this, *this, *this, *this, *this, *this, *this, *this,
            *this, *this, *this, *this, *this, *this, *this};
  }
  void SetCurrentDictionary(int16_t) override {}
  void LoadPictureDictionaries(bool, PrefFileModule::PendingWrites*) override {}
  void LoadLanguageVoice(int32_t, PrefFileModule::PendingWrites*) override {}
  void ChangeReadingLanguage(int32_t) override {}
  void SetMessageVoice(int16_t) override {}
  void SpeakMessage(const std::string&) override {}
  void SwitchSpeakerLanguage(int32_t) override {}
  void ActivateVoiceForLanguage(int16_t, int32_t) override {}
  void ApplyVoiceCommandsSetting() override {}
  void ClearVoiceCommandSet() override {}
  void CancelHighlighter(int16_t) override {}
  void KeepWindowStateBeforeReadTheWeb(int16_t) override {}
  bool LoadBlockThreshold() override { return false; }
  void LoadScannerTWAINUISetting() override {}
  int16_t ScannerDefaultBrightness() const override { return 0; }
  void ChangeScanLanguage(const std::string&) override {}
  void SetIllegibleCharacter(const std::string&) override {}
  bool OcrEngineAvailable(int16_t) override { return false; }
  void LoadSpeakTypingSettings(PrefFileModule::PendingWrites*) override {}
  void SetThumbnailSize(int16_t, PrefFileModule::PendingWrites*) override {}
  void SetAnchorSize(int16_t, PrefFileModule::PendingWrites*) override {}
  void LoadLockSettingsFromMachine(varModule::PendingMachineWrites*) override {}
  bool GetServerLockFeatures(varModule::PendingMachineWrites*) override { return false; }
  void LoadAutoSpellSetting(PrefFileModule::PendingWrites*) override {}
  void LoadNoteOptionsFromUserPrefs(PrefFileModule::PendingWrites*) override {}
  bool ValidTextColorNumber(int16_t n) override { return n < 9 || n == 15; }
};

}  // namespace app::testing

#endif  // APP_CORE_TESTS_NULLCORE_H
