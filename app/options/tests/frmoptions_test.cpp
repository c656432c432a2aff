// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/frmoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/language.h"
#include "app/core/startup.h"
#include "app/core/tests/nullcore.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/settingsowners.h"
#include "app/core/speechhook.h"
#include "app/core/users.h"
#include "app/core/usersettings.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/options/colourchoosers.h"
#include "app/options/generalpane.h"
#include "app/options/imagepanes.h"
#include "app/options/optionswindow.h"
#include "app/options/readingpane.h"
#include "app/options/tests/nulloptions.h"
#include "app/options/scanningpane.h"
#include "outside/richtext/atx45.h"
#include "app/options/textpane.h"
#include "app/options/writingpanes.h"
#include "app/modes/featurelocks.h"
#include "app/prediction/predictionface.h"
#include "app/spelling/spellingsettings.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using Options::GeneralPane;
using mainframe::Bars;
using mainframe::BarState;

// What the dialog asked of the program, the frame, the toolbars, the
// voices and the web link, in order.
struct RecordingPorts : Options::OptionsPorts, Options::OptionsVoices, Options::OptionsWeb,
                        Options::OptionsFrame, Options::OptionsBars, Options::OptionsToolbars,
                        Options::OptionsRecentFiles, Options::OptionsBackColor,
                        Options::OptionsVoiceTest, app::SpeechPorts,
                        Options::OptionsWindows, Options::OptionsPages, Options::OptionsOcr,
                        Options::OptionsScanner, Spelling::EnglishDialect, Spelling::AutoSpellSwitch,
                        Spelling::PrivateDictionaryEditor, WPModule::PredictionListManager,
                        app::ToolSwitch, app::ReadMenus, Options::OptionsReadingHighlight,
                        Options::OptionsTextBackup, app::TypingSettings, Options::OptionsMagnifier,
                        Options::OptionsVoiceCommands, Options::OptionsTwoPage,
                        WPModule::PhoneticSpelling, Options::OptionsExtraction {
  // Lets a test hand the recorder itself to whatever takes a port set. The list is positional, so
  // an interface added to the set needs its entry here at the same place. Nearly every entry is
  // this one object, which puts calls made through different ports into one ordered log; only the
  // dialogs and the user ports are separate members.
  operator Options::OptionsPortSet() {
    return {*this, dialogs, *this, *this, *this, *this, *this, *this, *this, *this, *this,
            *this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this,
            *this, *this, *this, *this, *this, *this, noServer, *this};
  }
  // The user ports come from a ready-made null class, so nothing that is asked of them shows up in
  // the logs below.
  app::testing::NullUserPorts noServer;
  // Both logs grow through a whole test, across several openings of the dialog, and are not
  // cleared between them. A check on back() therefore concerns the latest entry only, while a
  // search may also find an entry from an earlier opening.
  std::vector<std::string> said, calls;
  app::Dialogs dialogs;  // standing alone
  // Keeps a text only while the Speak Buttons switch is on. Once a test has turned the switch off,
  // said.back() is still the last text spoken before that, which is how silence can be checked.
  void SpeakButtonName(const std::string& text) override {
    if (app::SpeakButtonsOn) said.push_back(text);
  }
  void ShutUpAll() override {}
  bool SpeakMessage(const std::string&) override { return false; }
  void SpeakControlText(const std::string&) override {}
  void SetStatusText(const std::string& text) override { calls.push_back("status " + text); }
  void ClearStatusText() override {}
  void ShowHelpTopic(const std::string& topic) override { calls.push_back("help " + topic); }
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  PrefFileModule::PrefFiles prefs;
  void SetDocumentBusy(bool) override {}
  void ProgramUpdates(bool begin) override { calls.push_back(begin ? "updates on" : "updates off"); }
  // The index goes straight into a table of four names, so bar must be 0 to 3. The General pane
  // builds its captions from these: bar 0 gives the label "Main Toolbar", bar 3 the box "Show
  // Writing".
  std::string ToolbarName(int bar) override {
    static const char* names[] = {"Main Toolbar", "Study Skills", "Reading", "Writing"};
    return names[bar];
  }
  void SetTBDirty(int bar) override { calls.push_back("dirty " + std::to_string(bar)); }
  void ApplyToolbarLayout(bool) override { calls.push_back("layout"); }
  void UpdateRulers() override { calls.push_back("rulers"); }
  void SetStatusBarVisible(bool on) override { calls.push_back(on ? "status bar on" : "status bar off"); }
  int16_t NumberToSave() const override { return recent; }
  void SetNumberToSave(int16_t n) override { recent = n; }
  void LoadSpeakTypingSettings(PrefFileModule::PendingWrites*) override { calls.push_back("speak typing"); }
  void CheckDragDropEnabled() override { calls.push_back("drag drop"); }
  void ApplyVoiceCommandsSetting() override {}
  // Answering false here is what hides the voice commands box that the General test expects not to
  // be visible.
  bool VoiceCommandsAvailable() override { return false; }
  // Command changes go into their own list as pairs of command and state, so a test can look for
  // an exact pair such as Change User with false, whatever else was switched meanwhile.
  void EnableTool(app::CommandId id, bool on) override { enabledTools.emplace_back(id, on); }
  void RestoreReadingVoice() override { calls.push_back("voice"); }
  void SetPhoneticSpelling(bool on) override { calls.push_back(on ? "phonetic on" : "phonetic off"); }
  void ShowListManager() override { calls.push_back("list manager"); }
  // The dialect is plain state shared with the setter below. It starts at 128, and the second
  // entry of the pane's list stores 64, so a changed value proves that the choice came through on
  // saving.
  int16_t GetEnglishSpellCheckDialect() const override { return dialect; }
  bool SetEnglishSpellCheckDialect(int16_t code) override {
    dialect = code;
    return true;
  }
  bool On() const override { return autoSpell; }
  void SwitchInEveryDocument(bool on) override { autoSpell = on; calls.push_back(on ? "auto on" : "auto off"); }
  void EditPrivateDictionary() override {}
  // The command id must be one FindCommand knows, because its result is dereferenced unchecked. A
  // known command that a test gave no name gets an empty one, since the map lookup inserts a
  // missing entry.
  std::string Name(const std::string& id) override { return tools[*app::FindCommand(id)]; }
  void SetName(const std::string& id, const std::string& name) override { tools[*app::FindCommand(id)] = name; }
  void SetToolbarButtonTip(const std::string& key, const std::string& tip) override {
    calls.push_back("tip " + key + " " + tip);
  }
  bool ExtractSetupAvailable() override { return false; }
  void ShowExtractSetup() override {}
  // Repeats the number in each of the three colour bytes, so 5 becomes 0x050505. Every number from
  // 0 to 255 gets its own grey, which keeps different colour numbers apart without a real palette.
  uint32_t ColorNumberToRGB(int16_t n) override { return static_cast<uint32_t>(n) * 0x010101u; }
  std::vector<std::string> WritingFontNames(int) override { return fonts; }
  std::vector<std::string> WritingFontSizes(int) override { return {"", "8", "10", "12", "14", "16", "18", "20"}; }
  // Without a font set by the test this reports that there is none and leaves the argument
  // untouched. With one it copies the whole record, including the fields the test left unset to
  // stand for mixed formatting.
  bool ActiveTextFont(TextFont& font) override {
    if (!activeFont) return false;
    font = *activeFont;
    return true;
  }
  void ApplyTextOptions() override { calls.push_back("apply text"); }
  void ShowStoredWritingFont() override {}
  void UnHighlightAll() override { calls.push_back("unhighlight"); }
  void UpdateAutoBackupTextOptions() override { calls.push_back("backup timers"); }
  void ShowBackColorOnButton(bool text) override { calls.push_back(text ? "back colour button" : "image back colour button"); }
  void SetImageBackgroundColor(int16_t n) override { calls.push_back("image background " + std::to_string(n)); }
  void RefreshImageHighlightsAndNotes() override { calls.push_back("refresh highlights"); }
  int16_t AnchorSize() override { return anchor; }
  void SetAnchorSize(int16_t size) override { anchor = size; }
  void ApplyChangedSettings() override { calls.push_back("magnifier"); }
  // The speech control: voices with their language and speed range.
  struct Voice {
    std::string name;
    int32_t language;
    // The range most voices here use. Only the German voice gives its own, 75 to 300, so that a
    // stored speed can lie outside it.
    int32_t minSpeed = 50, maxSpeed = 390;
  };
  // Voices are numbered from 1, so Anna is voice 3. The first two are American and British
  // English: their language ids 0x0409 and 0x0809 differ, but both have the low byte 9, so the
  // reading language English offers two speakers.
  std::vector<Voice> voices = {{"ScanSoft Jennifer_Full_22kHz", 0x0409},
                               {"Daniel", 0x0809},
                               {"Anna", 0x0407, 75, 300},
                               {"Marie", 0x040C}};
  // A voice number counted from 1, not an index. Only a successful activation changes it, so the
  // lookups that use active - 1 stay inside the list as long as the list is not shortened.
  int16_t active = 1;
  bool activationFails = false;
  int16_t GetVoiceCount() override { return static_cast<int16_t>(voices.size()); }
  // A number outside 1 to the voice count throws here, through at(), while the language query
  // below answers 0 for the same number.
  std::string VocalonSpeakerName(int16_t v) override { return voices.at(v - 1).name; }
  int32_t VocalonSpeakerLanguage(int16_t v) override { return v >= 1 && v <= GetVoiceCount() ? voices[v - 1].language : 0; }
  // The attempt is logged before it is judged, so a failed activation also leaves its entry. The
  // active voice changes only on success; after a failure the speed range and the description are
  // still those of the previous voice.
  bool ActivateVoiceForLanguage(int16_t v, int32_t) override {
    calls.push_back("activate " + std::to_string(v));
    if (activationFails || v < 1 || v > GetVoiceCount()) return false;
    active = v;
    return true;
  }
  // Leaves two entries, first the one with the speed and then the plain one from the call it
  // passes on to. For voice 1 at 170 the log reads "activate 1 at 170", then "activate 1". The
  // speed itself is not stored.
  bool ActivateVoiceWithSpeed(int16_t v, int32_t language, int32_t speed) override {
    calls.push_back("activate " + std::to_string(v) + " at " + std::to_string(speed));
    return ActivateVoiceForLanguage(v, language);
  }
  int32_t ActiveVoiceMinSpeed() override { return voices[active - 1].minSpeed; }
  int32_t ActiveVoiceMaxSpeed() override { return voices[active - 1].maxSpeed; }
  std::string GetActiveVoiceDescription() override { return voices[active - 1].name + " voice"; }
  std::string GetActiveVoiceProductName() override { return "eSpeak NG"; }
  void SetVoiceSpeed(int32_t speed, bool) override { calls.push_back("speed " + std::to_string(speed)); }
  // Spoken samples are kept apart from the button names in said, so a test can count how often the
  // speech test really spoke.
  void SpeakText(const std::string& text, app::Speaker) override { spoken.push_back(text); }
  void SetVoiceInfo(int16_t v, int32_t speed) override {
    calls.push_back("voice info " + std::to_string(v) + " " + std::to_string(speed));
  }
  // The table's choice; a language it does not keep finds no voice.
  int16_t LanguageVoice(int32_t language) override {
    // Asks the program's own voice table instead of giving a fixed answer, and does so with the
    // same preference files the dialog uses. The choices SetUp puts into that table therefore
    // decide which voice a language brings, voice 3 for German.
    app::testing::NullLanguagePorts none;
    return Language::GetLanguageVoice(language, none, prefs);
  }
  int32_t ReadingLanguage() override { return readingLanguage; }
  void SetReadLanguage(int32_t language) override { readingLanguage = language; }
  void SetReadByMenu(int16_t) override {}
  void SetReadModeMenu(std::string_view) override {}
  void ChangeSpeedInternational(int32_t) override {}
  void SetSpeedOnToolbar(int32_t) override {}
  bool ImageScrollFrozen() override { return frozen; }
  void SetImageScrollFrozen(bool on) override { frozen = on; }
  void BuildVoiceCombos(int16_t) override { calls.push_back("voice combos"); }
  std::string FirefoxPath() override { return firefox; }
  // The result is settable: with addOn false the attempt is still logged, but the Reading pane has
  // to go back to its other browser choice.
  bool InstallFirefoxExtension() override {
    calls.push_back("install add-on");
    return addOn;
  }
  bool BrowserLinkActive() override { return linkActive; }
  void MozRefreshPages() override { calls.push_back("refresh pages"); }
  void SwitchToAppBar() override { calls.push_back("app bar up"); }
  void CloseAppBar() override { calls.push_back("app bar down"); }
  bool OpenWebPage(const std::string&) override { return false; }
  int32_t readingLanguage = 0x0409;
  bool frozen = false, addOn = true, linkActive = false;
  std::string firefox = "/usr/bin/firefox";
  std::vector<std::string> spoken;

  // Recognition and the scanner.
  std::vector<int16_t> engines = {1};
  // The engine the program is using, as opposed to the one chosen in the pane. SelectOcrEngine
  // changes it and ScanLanguageNames reads it, so the pane has to switch engines to learn another
  // engine's languages, and then switch back.
  int16_t inForce = 1;
  // Keyed by engine code. The third name of engine 1 is there to be filtered out: the pane must
  // list two languages for that engine, not three.
  std::map<int16_t, std::vector<std::string>> languagesOf = {{1, {"English", "German", "MSG_LOCALE_x"}},
                                                             {3, {"French", "English"}}};
  bool OcrEngineAvailable(int16_t code) override {
    return std::find(engines.begin(), engines.end(), code) != engines.end();
  }
  std::string OcrEngineName(int16_t code) override { return "Engine " + std::to_string(code); }
  int16_t OcrEngineInForce() override { return inForce; }
  // The suffix tells a lasting choice from a passing one. Borrowing an engine to read its
  // languages logs "engine 3" if it is not saved, while storing the pane's choice logs "engine 1
  // saved".
  void SelectOcrEngine(int16_t code, bool save) override {
    inForce = code;
    calls.push_back("engine " + std::to_string(code) + (save ? " saved" : ""));
  }
  // Answers for the engine in force at the moment of the call. An engine without an entry gives an
  // empty list, because the map lookup creates one.
  std::vector<std::string> ScanLanguageNames() override { return languagesOf[inForce]; }
  void ChangeScanLanguage(const std::string& name) override { calls.push_back("scan language " + name); }
  bool AnyOcrPagesInUse() override { return ocrPagesInUse; }
  bool TwoPageMode() const override { return twoPage; }
  bool ShowNewScans() override { return showNewScans; }
  void SetShowNewScans(bool on) override { showNewScans = on; }
  bool LoadBlockThreshold() override { return false; }
  void SetBlockThreshold(bool on) override { calls.push_back(on ? "threshold on" : "threshold off"); }
  bool GetScannerTWAINUISetting() const override { return false; }
  void ShowScannerTWAINUI(bool show, bool) override { calls.push_back(show ? "scanner dialog on" : "scanner dialog off"); }
  int16_t ScannerDefaultBrightness() const override { return 0; }
  void SetScannerBrightness(int16_t b) override { calls.push_back("brightness " + std::to_string(b)); }
  bool ocrPagesInUse = false, twoPage = false, showNewScans = true;

  int16_t anchor = 0;
  std::optional<TextFont> activeFont;
  std::vector<std::string> fonts = {"Arial", "DejaVu Sans", "Times"};
  int16_t dialect = 128;
  bool autoSpell = false;
  std::map<app::CommandId, std::string> tools;
  std::vector<std::pair<app::CommandId, bool>> enabledTools;
  int16_t recent = 10;
};

// Gives each test a new recorder, a new dialog script and its own folders, and resets the
// program-wide variables the dialog reads. Those variables outlive a test, so whatever a test
// changes beyond the ones reset here it must put back itself.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the folder assignments so that they have the last word over any default paths,
    // and the tests write below the test root only.
    app::InitDefaultPaths();
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = true;
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.UserDataFolder = app::Paths.SettingsFolder;
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    // The master file has to be on disk before the cache is dropped. A cache filled by an earlier
    // test would otherwise answer for files that belong to that test's folders.
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n");
    zt::prefs::PreferenceFile::ForgetCache();
    app::Settings = app::UserSettings{};
    Bars = BarState{};
    // The recorder keeps button names only while this is on; with it off, every check on
    // ports.said would find nothing.
    app::SpeakButtonsOn = true;
    app::SpeakMessagesOn = false;
    // The dialog opens on the pane it last showed, and this number remembers it. Without the reset
    // the first caption would depend on which test ran before.
    Options::CurrentOptionPane = 1;
    // The warning is given once in a run of the program, so a test that expects it has to start
    // with the flag cleared.
    Options::AutoRotateWarningShown = false;
    // Two parallel lists: the name at each position belongs to the number at the same position.
    // English is 9, German 7 and French 12, which match the low bytes of the voices' language ids.
    app::SpeakerLanguageList = {{"English", "German", "French"}, {9, 7, 12}};
    app::LanguageVoiceChoice = {};
    // Each choice is a voice number, counted from 1, and a reading speed. German deliberately
    // holds 400, above the 300 its voice allows, so the Reading test can watch the speed being
    // pulled into range.
    app::LanguageVoiceChoice.English = {1, 170};
    app::LanguageVoiceChoice.German = {3, 400};
    app::LanguageVoiceChoice.French = {4, 170};
    // Written in lower case on purpose. The engines list "English", so the pane finds its language
    // only if it compares without regard to case.
    app::ScanLanguageName = "english";
  }
  void TearDown() override {
    app::SpeakButtonsOn = app::SpeakMessagesOn = false;
    app::CurrentUserName.clear();
  }
  // Reads back what the dialog wrote to the preference files. An empty result is what the tests
  // take as "never stored", so they can tell a skipped write from one that stored the default
  // value.
  std::string Saved(const char* group, const char* name) {
    return ports.prefs.GetFromPrefFile(varModule::SettingsKey(group), name);
  }
  // Declared first, hence constructed before the script and the recorder and destroyed after them,
  // so the folders exist as long as the preference files inside the recorder do.
  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
  RecordingPorts ports;
};

// The panes form a ring: one step back from General, the first, lands on Word Prediction, and one
// step forward returns to pane 1. The second half opens a new dialog and expects the pane the
// first was left on.
TEST_F(OptionsTest, OpensOnTheLastPaneAndCyclesWithCtrlTab) {
  {
    // The inner block ends the first dialog before the second is built, so the second can learn
    // the pane only from the remembered number.
    frmOptions f(ports);
    // The handler is registered before Show because Show(true) is modal: the checks run while it
    // is in progress, and the press at the end of the handler closes the dialog so that the code
    // after Show can go on.
    script.OnModal([&](zt::forms::Form&) {
      EXPECT_EQ(f.Caption(), "Options: General");
      EXPECT_TRUE(f.PaneActive(Options::kGeneral));
      EXPECT_FALSE(f.cmdOptionsApply.Enabled());
      // A fatal check, because back() on an empty vector is undefined; the next line may run only
      // when something was said.
      ASSERT_FALSE(ports.said.empty());
      EXPECT_EQ(ports.said.back(), "General options");
      f.GoToPreviousTab();
      EXPECT_EQ(f.Caption(), "Options: Word Prediction");
      f.GoToNextTab();
      EXPECT_EQ(Options::CurrentOptionPane, 1);
      f.tvCategories.NodeClick(4);  // the user picks Image
      EXPECT_EQ(f.Caption(), "Options: Image");
      f.GoToNextTab();
      EXPECT_EQ(f.Caption(), "Options: Magnifier");
      EXPECT_TRUE(f.PaneActive(Options::kMagnifier));
      EXPECT_FALSE(f.PaneActive(Options::kImage));
      // Numbers just below and just above the panes' range are ignored: the caption is still that
      // of Magnifier, and no pane is shown in its place.
      f.ShowTab(0);
      f.ShowTab(10);
      EXPECT_EQ(f.Caption(), "Options: Magnifier");
      zt::forms::user::Press(f.cmdOptionsHelp);
      zt::forms::user::Press(f.cmdOptionsCancel);
    });
    f.Show(true);
  }
  EXPECT_EQ(ports.calls.back(), "voice");  // Cancel gave back the reading voice
  EXPECT_NE(std::find(ports.calls.begin(), ports.calls.end(),
                      "help dboxes/tools_menu/db_options_magnifier"),
            ports.calls.end());
  frmOptions again(ports);
  script.OnModal([&](zt::forms::Form&) {
    EXPECT_EQ(again.Caption(), "Options: Magnifier");
    zt::forms::user::Press(again.cmdOptionsOK);
  });
  again.Show(true);
}

// Exercises the window object that owns the dialog rather than the dialog itself. Its calls have
// to be harmless while nothing is shown and reach the dialog while it is up, and a second request
// to show it must not open another.
TEST_F(OptionsTest, TheOneWindowShowsOnceAndTurnsPanesAndEndsTheSpeechTestOnlyWhileShown) {
  Options::testing::NullOptionsCommandNeighbours noMainWindow;
  Options::OptionsWindow window(ports, noMainWindow);
  window.TurnTab(false);  // closed: nothing to turn or reset
  window.SpeechTestReset();
  EXPECT_FALSE(window.Showing());
  EXPECT_FALSE(window.SpeechTestRunning());
  script.OnModal([&](zt::forms::Form& form) {
    // The script hands over the general form type. The cast holds because the only form this
    // window shows here is the options dialog.
    auto& f = static_cast<frmOptions&>(form);
    EXPECT_TRUE(window.Showing());
    window.Show(nullptr);  // asked again while it shows: no second dialog
    // The argument means backwards: false goes on from General to Reading, and true returns from
    // there.
    window.TurnTab(false);
    EXPECT_EQ(f.Caption(), "Options: Reading");
    window.TurnTab(true);
    EXPECT_EQ(f.Caption(), "Options: General");
    // Sets the pane's flag directly instead of starting speech, since only the window's passing on
    // of the question and of the reset is under test.
    f.PaneAs<Options::ReadingPane>(Options::kReading).SpeechTestRunning = true;
    EXPECT_TRUE(window.SpeechTestRunning());
    window.SpeechTestReset();
    EXPECT_FALSE(window.SpeechTestRunning());
    zt::forms::user::Press(f.cmdOptionsCancel);
  });
  window.ShowOptions();  // over the main window: none here
  // Counts the forms shown modally over the whole test, so one entry proves that the repeated Show
  // inside the handler opened nothing.
  EXPECT_EQ(script.ModalForms().size(), 1u);
  EXPECT_FALSE(window.Showing());
}

// Follows two kinds of setting through one dialog. Toolbars and status bar wait for Apply and then
// stay, even after Cancel. Speak Buttons acts on the click, and because it was clicked after
// Apply, Cancel undoes it and nothing about it is stored.
TEST_F(OptionsTest, GeneralChangesWaitForApplyAndCancelKeepsWhatWasApplied) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    auto& g = f.PaneAs<GeneralPane>(Options::kGeneral);
    EXPECT_EQ(g.lblTB0.Caption(), "Main Toolbar");
    EXPECT_EQ(g.chkTB3.Caption(), "Show Writing");
    EXPECT_FALSE(g.chkVoiceCommands.Visible());
    g.comboTB0.SetListIndex(3);  // Hidden
    EXPECT_EQ(ports.said.back(), "Hiding Main Toolbar");
    EXPECT_TRUE(f.cmdOptionsApply.Enabled());
    EXPECT_TRUE(Bars.buttonBarOneVisible);  // nothing reaches the program before Apply
    zt::forms::user::Press(g.chkStatusBar);
    zt::forms::user::Press(f.cmdOptionsApply);
    EXPECT_FALSE(f.cmdOptionsApply.Enabled());
    EXPECT_FALSE(Bars.buttonBarOneVisible);
    EXPECT_EQ(Bars.buttonBarOneButtonSize, 0);  // the size is kept for later
    EXPECT_EQ(Saved("View", "ButtonBarOneVisible"), "False");
    EXPECT_EQ(Saved("View", "StatusBarOn"), "False");
    // Speak Buttons acts at once; turning it off is silent.
    zt::forms::user::Press(g.chkSpeakButtons);
    EXPECT_FALSE(app::SpeakButtonsOn);
    // The recorder drops texts once the switch is off, so this shows that the pane did not
    // announce the change before turning the switch off either.
    EXPECT_NE(ports.said.back(), "Speak buttons disabled");
    zt::forms::user::Press(f.cmdOptionsCancel);
  });
  f.Show(true);
  EXPECT_TRUE(app::SpeakButtonsOn);  // Cancel gave it back
  EXPECT_EQ(Saved("Speech", "SpeakButtonsOn"), "");
  EXPECT_FALSE(Bars.buttonBarOneVisible);  // the applied change stays
  // The exact order matters: the frame's updates are switched at the start and again at the end,
  // with the toolbar and status bar work between them. A single pair also shows that the later
  // Cancel applied nothing.
  const std::vector<std::string> want = {"updates on", "dirty 0", "layout", "status bar off",
                                         "updates off"};
  std::vector<std::string> got;
  // Help requests and the return of the reading voice are left out, since they come from opening
  // and closing the dialog and not from applying the changes.
  for (const auto& c : ports.calls)
    if (c.rfind("help", 0) != 0 && c != "voice") got.push_back(c);
  EXPECT_EQ(got, want);
}

TEST_F(OptionsTest, MyZoomAndRecentFilesAreCheckedOnLeaving) {
  struct Case {
    const char* text;
    bool accepted;
    int16_t zoom;
  };
  // Both ends of the range are accepted, 25 and 2000, and their neighbours 24 and 2001 are
  // refused. One percent sign may follow the number, two may not. A refused text leaves the pane's
  // zoom at its loaded 100.
  const Case cases[] = {{"150%", true, 150}, {"25", true, 25},     {"2000", true, 2000},
                        {"24", false, 100},  {"2001", false, 100}, {"abc", false, 100},
                        {"150%%", false, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    frmOptions f(ports);
    script.OnModal([&](zt::forms::Form&) {
      auto& g = f.PaneAs<GeneralPane>(Options::kGeneral);
      // An answer is queued only where a message box is expected. The later check that none is
      // pending then proves that the refusal really was shown.
      if (!c.accepted) script.AnswerMessage(1);
      g.txtMyZoom.SetText(c.text);
      EXPECT_EQ(g.ValidateMyZoom(), c.accepted);
      EXPECT_EQ(g.v.myZoom, c.zoom);
      EXPECT_EQ(script.PendingMessageAnswers(), 0);
      // The box keeps the focus until it holds a number the pane takes.
      if (!c.accepted) g.txtMyZoom.SetText("100");
      zt::forms::user::Press(f.cmdOptionsOK);
    });
    f.Show(true);
    EXPECT_EQ(app::Settings.MyZoomValue, c.zoom);
    // The next case builds a new dialog from the settings, so the accepted value has to go back to
    // 100, or the refused cases would start from 2000.
    app::Settings.MyZoomValue = 100;
  }
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    auto& g = f.PaneAs<GeneralPane>(Options::kGeneral);
    // The box is judged as it changes: 26 is refused and the pane keeps 10, while 0 is a valid
    // count and reaches the program on OK.
    g.txtNumQuickPicks.SetText("26");
    EXPECT_EQ(g.v.recentFiles, 10);
    g.txtNumQuickPicks.SetText("0");
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(ports.recent, 0);
}

// Enter presses OK without leaving the box being typed in: the box is
// checked all the same, and a refused value keeps the dialog open.
TEST_F(OptionsTest, EnterInABoxCheckedOnLeavingTakesOrRefusesItsValue) {
  using zt::forms::TextBox;
  // Describes a case by where things are: the function finds the box in an open dialog, and the
  // member pointer names the setting that box feeds. One loop can then cover boxes on three
  // different panes.
  struct Case {
    int16_t pane;
    TextBox& (*box)(frmOptions&);
    const char* text;
    bool accepted;
    int16_t app::UserSettings::*setting;
    int16_t stored;
  };
  // These lambdas capture nothing, which is what lets them convert to the plain function pointer
  // in Case. Each looks the box up anew, because every case opens its own dialog.
  auto zoom = [](frmOptions& f) -> TextBox& { return f.PaneAs<GeneralPane>(Options::kGeneral).txtMyZoom; };
  auto backup = [](frmOptions& f) -> TextBox& {
    return f.PaneAs<Options::TextPane>(Options::kText).txtAutoBackupTextInterval;
  };
  auto confidence = [](frmOptions& f) -> TextBox& {
    return f.PaneAs<Options::ScanningPane>(Options::kScanning).txtMyConfidence;
  };
  // Each box appears twice, once with a value it takes and once with one just or well outside its
  // range. For a refused value the last column is the setting's default: 100, 5 and 95.
  const Case cases[] = {
      {Options::kGeneral, zoom, "200", true, &app::UserSettings::MyZoomValue, 200},
      {Options::kGeneral, zoom, "3000", false, &app::UserSettings::MyZoomValue, 100},
      {Options::kText, backup, "30", true, &app::UserSettings::AutoBackupTextInterval, 30},
      {Options::kText, backup, "61", false, &app::UserSettings::AutoBackupTextInterval, 5},
      {Options::kScanning, confidence, "80", true, &app::UserSettings::MyConfidenceValue, 80},
      {Options::kScanning, confidence, "0", false, &app::UserSettings::MyConfidenceValue, 95}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The accepted case before has changed a setting. Without fresh defaults the refused zoom
    // would find 200 stored instead of the expected 100.
    app::Settings = app::UserSettings{};
    frmOptions f(ports);
    script.OnModal([&](zt::forms::Form&) {
      f.ShowTab(c.pane);
      TextBox& box = c.box(f);
      // The box must hold the focus, since the point is Enter pressed while it is still being
      // typed in, with no move to another control that would check it.
      zt::forms::user::Focus(box);
      box.SetText(c.text);
      if (!c.accepted) script.AnswerMessage(1);
      // Key 13 is Enter. It closes the dialog only if the value was taken, so visibility
      // afterwards tells the two outcomes apart, and a dialog that stayed open is closed with
      // Cancel below.
      zt::forms::user::PressKey(f, 13);
      EXPECT_EQ(script.PendingMessageAnswers(), 0);
      EXPECT_EQ(f.Visible(), !c.accepted);
      if (f.Visible()) zt::forms::user::Press(f.cmdOptionsCancel);
    });
    f.Show(true);
    EXPECT_EQ(app::Settings.*c.setting, c.stored);
  }
}

// Going to another pane leaves the box being typed in first: a refused
// value keeps its pane in front, told once, with the focus back in the box.
TEST_F(OptionsTest, AnotherPaneWaitsForTheBoxBeingTypedIn) {
  // Runs both ways of leaving a pane with both a refused and an accepted zoom, because a press in
  // the tree and a key take different routes: the press moves the focus first, the key does not.
  struct Case {
    bool byTree;  // else Ctrl+Tab
    const char* text;
    bool accepted;
  };
  const Case cases[] = {{true, "3000", false}, {false, "3000", false}, {true, "200", true}, {false, "200", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.byTree ? "tree " : "Ctrl+Tab ") + c.text);
    frmOptions f(ports);
    script.OnModal([&](zt::forms::Form&) {
      auto& g = f.PaneAs<GeneralPane>(Options::kGeneral);
      zt::forms::user::Focus(g.txtMyZoom);
      g.txtMyZoom.SetText(c.text);
      // The script's list of messages grows over all cases, so the check compares against the
      // count taken here: one more after a refusal, no more after an accepted value.
      const std::size_t told = script.Messages().size();
      if (!c.accepted) script.AnswerMessage(1);
      if (c.byTree) {
        zt::forms::user::Focus(f.tvCategories);  // the press gives the tree the focus first
        zt::forms::user::ClickNode(f.tvCategories, Options::kReading);
        // Part of the reaction to the press waits in the event queue. Without running it, the
        // checks would look at the pane, the selection and the focus before they have settled.
        zt::EventLoop::Ui().RunPending();  // the press is over
      } else {
        // Key 9 is Tab, and the 2 stands for the Ctrl key being held.
        zt::forms::user::PressKey(f, 9, 2);
      }
      EXPECT_EQ(script.PendingMessageAnswers(), 0);
      EXPECT_EQ(script.Messages().size(), told + (c.accepted ? 0 : 1));
      EXPECT_EQ(f.PaneActive(Options::kGeneral), !c.accepted);
      EXPECT_EQ(f.PaneActive(Options::kReading), c.accepted);
      EXPECT_EQ(f.Caption(), c.accepted ? "Options: Reading" : "Options: General");
      // The tree must agree with the pane in front. After a refusal the selection has to return to
      // General, though the user clicked Reading.
      EXPECT_EQ(f.tvCategories.SelectedIndex(), c.accepted ? Options::kReading : Options::kGeneral);
      EXPECT_EQ(g.txtMyZoom.IsWindowFocus(), !c.accepted);
      zt::forms::user::Press(f.cmdOptionsCancel);
    });
    f.Show(true);
    // An accepted case leaves the dialog on Reading, and the next one would open there, away from
    // the zoom box it needs.
    Options::CurrentOptionPane = 1;
  }
}

// The box is the reverse of what is stored: it is ticked when no sign-on user is recorded.
// Unticking it stores the current user, ANN, as the one to sign on without asking, and Change User
// is switched off to match.
TEST_F(OptionsTest, UnaskingForTheUserStoresTheSignOnUser) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    auto& g = f.PaneAs<GeneralPane>(Options::kGeneral);
    EXPECT_EQ(g.chkAskForUser.Value(), 1);  // no sign-on user stored
    zt::forms::user::Press(g.chkAskForUser);
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(varModule::GetRegistrySetting(varModule::SettingsKey("User"), "SkipSignOnUser", "", true),
            "ANN");
  const std::pair<app::CommandId, bool> changeUserOff{app::CommandId::mnuChangeUser, false};
  EXPECT_NE(std::find(ports.enabledTools.begin(), ports.enabledTools.end(), changeUserOff),
            ports.enabledTools.end());
}

// A student's account may not write the machine settings, where the
// setting lives: the box was ticked, the write failed in the log only, and
// Change User was offered though the log-on still read the setting off,
// signing the same student on again after closing every document.
TEST_F(OptionsTest, AnAccountThatMayNotWriteTheMachineSettingsIsToldAndTheBoxStays) {
  app::SharedFolderLayout = false;
  // The value is copied into a string before the variable is changed, since the pointer from
  // getenv need not survive that. The variable has to be set already: a string cannot be built
  // from a null pointer.
  const std::string machine = std::getenv("ZT_MACHINE_DIR");
  ::setenv("ZT_MACHINE_DIR", "/proc/zt-machine-not-writable", 1);
  // Drops what the registry code already holds, so the next access goes to the folder named now.
  // The same is needed again after the old folder has been restored.
  zt::registry::RegistryControl::Reset();
  ports.enabledTools.clear();
  frmOptions f(ports);
  // Carries the box's state out of the handler, so that it can be checked after the folder is
  // restored. It starts at -1, which is neither ticked nor unticked, so a handler that never got
  // that far fails the check.
  int16_t shownAfterClick = -1;
  script.OnModal([&](zt::forms::Form&) {
    auto& g = f.PaneAs<GeneralPane>(Options::kGeneral);
    ASSERT_EQ(g.chkAskForUser.Value(), 0);
    script.AnswerMessage(1);
    zt::forms::user::Press(g.chkAskForUser);
    shownAfterClick = g.chkAskForUser.Value();
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  // Asked while the unwritable folder is still in force; after the restore the answer would come
  // from other settings.
  EXPECT_FALSE(varModule::ChangeUserAllowed());
  ::setenv("ZT_MACHINE_DIR", machine.c_str(), 1);
  zt::registry::RegistryControl::Reset();
  // The checks that may end the test early stand after the restore, so a failure here cannot leave
  // the unwritable folder to the tests that follow.
  EXPECT_EQ(shownAfterClick, 0);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(script.Messages()[0].text.find("Ask your teacher"), std::string::npos)
      << script.Messages()[0].text;
  const std::pair<app::CommandId, bool> changeUserOn{app::CommandId::mnuChangeUser, true};
  EXPECT_EQ(std::find(ports.enabledTools.begin(), ports.enabledTools.end(), changeUserOn),
            ports.enabledTools.end());
}

}  // namespace

namespace {

using Options::HighlightersPane;
using Options::SpellCheckPane;
using Options::WordPredictionPane;

TEST_F(OptionsTest, RenamingOneHighlighterWritesOnlyItsNameEverywhere) {
  // A command's name carries a menu prefix such as "&6 " that the pane hides. The box shows
  // "Yellow highlight" for "&1 Yellow highlight", and a new text "Dates" comes back as "&6 Dates",
  // with its prefix kept.
  ports.tools = {{app::CommandId::mnuHighlightYellow, "&1 Yellow highlight"},
                 {app::CommandId::mnuHighlightColorY, "&6 Gray highlight"}};
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kHighlighters);
    auto& h = f.PaneAs<HighlightersPane>(Options::kHighlighters);
    EXPECT_EQ(h.boxes[0]->Text(), "Yellow highlight");
    EXPECT_FALSE(f.cmdOptionsApply.Enabled());  // loading is not a change
    // Box 5 belongs to the gray highlighter. Its name has to arrive in three places, the command,
    // the stored setting and the toolbar tip, while the yellow one stays as it was and is not
    // written at all.
    h.boxes[5]->SetText("Dates");
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(ports.tools[app::CommandId::mnuHighlightColorY], "&6 Dates");
  EXPECT_EQ(ports.tools[app::CommandId::mnuHighlightYellow], "&1 Yellow highlight");
  EXPECT_EQ(Saved("StudySkills", "GrayHighlightName"), "Dates");
  EXPECT_EQ(Saved("StudySkills", "YellowHighlightName"), "");
  EXPECT_NE(std::find(ports.calls.begin(), ports.calls.end(), "tip tlbHighlightGray Dates"), ports.calls.end());
}

TEST_F(OptionsTest, SpellCheckPaneStoresTheSuggestionModeDialectAndAutoSpell) {
  struct Case {
    // The first two fields are the settings the dialog starts from, the last two what the file
    // must hold afterwards. Two booleans encode three modes: the button wins, and only without it
    // does the limit choose between the first and second list entry.
    bool button, limit;
    int pick;  // the mode the user picks
    const char* storedButton;
    const char* storedLimit;
  };
  const Case cases[] = {
      {true, true, 0, "False", "True"},   // "Always" after "Add option"
      {false, true, 2, "True", ""},       // "Add option" leaves the limit alone
      {false, false, 1, "False", "False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick);
    // Empties the user's file and drops the cached copy before each case, so an empty result means
    // that this case did not write the value, not that an earlier one did.
    zt::testing::WriteFile(ports.prefs.FindPrefFile(), "");
    zt::prefs::PreferenceFile::ForgetCache();
    app::Settings.SpellingLimitSuggestionsButton = c.button;
    app::Settings.SpellingLimitSuggestions = c.limit;
    frmOptions f(ports);
    script.OnModal([&](zt::forms::Form&) {
      f.ShowTab(Options::kSpellCheck);
      auto& s = f.PaneAs<SpellCheckPane>(Options::kSpellCheck);
      EXPECT_EQ(s.comboSpellSuggestions.ListIndex(), c.button ? 2 : c.limit ? 0 : 1);
      // Makes sure the pick is a real change. In the third case the list already stands on 1, so
      // it is moved to 2 first and then back to 1; in the other cases this line already makes the
      // pick and the next one repeats it.
      s.comboSpellSuggestions.SetListIndex(c.pick == s.comboSpellSuggestions.ListIndex() ? (c.pick + 1) % 3 : c.pick);
      s.comboSpellSuggestions.SetListIndex(c.pick);
      s.comboEnglishSpellCheckDialect.SetListIndex(1);
      zt::forms::user::Press(s.chkAutoSpell);
      zt::forms::user::Press(f.cmdOptionsOK);
    });
    f.Show(true);
    EXPECT_EQ(Saved("StudySkills", "SpellingLimitSuggestionsButton"), c.storedButton);
    EXPECT_EQ(Saved("StudySkills", "SpellingLimitSuggestions"), c.storedLimit);
    EXPECT_EQ(ports.dialect, 64);
    // Back to the starting dialect, so the next case has to store 64 again instead of finding it
    // there.
    ports.dialect = 128;
  }
  EXPECT_TRUE(ports.autoSpell);  // on, off and on again over three openings
}

TEST_F(OptionsTest, LockedAutoSpellIsShownOffAndNeverStored) {
  // The lock is program-wide and SetUp does not reset it, so the test lifts it again further down,
  // before its last checks.
  app::FeatureLocks.AutoSpellEnabled = false;
  ports.autoSpell = true;
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kSpellCheck);
    auto& s = f.PaneAs<SpellCheckPane>(Options::kSpellCheck);
    EXPECT_FALSE(s.chkAutoSpell.Enabled());
    EXPECT_EQ(s.chkAutoSpell.Value(), 0);
    // Gives the pane something else to save. Saving then runs, and must leave the switched-off box
    // out of it: the program's auto spell stays on although the box shows it off.
    s.comboEnglishSpellCheckDialect.SetListIndex(1);
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  app::FeatureLocks.AutoSpellEnabled = true;
  EXPECT_TRUE(ports.autoSpell);
  EXPECT_EQ(ports.prefs.GetFromPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck"), "");
}

// A setting pressed twice is back at its loaded value and is not written, even though it was
// touched. The misspelling question also shows a dependency: the box for adding to the spelling
// list can be used only once that question is ticked.
TEST_F(OptionsTest, WordPredictionStoresOnlyWhatDiffersFromTheProgram) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kWordPrediction);
    auto& w = f.PaneAs<WordPredictionPane>(Options::kWordPrediction);
    EXPECT_FALSE(w.chkWPAddToSpell.Enabled());
    zt::forms::user::Press(w.chkWPTrainOnTyping);
    zt::forms::user::Press(w.chkWPTrainOnTyping);  // back as it was
    zt::forms::user::Press(w.chkWPAskSpell);
    EXPECT_TRUE(w.chkWPAddToSpell.Enabled());
    zt::forms::user::Press(w.chkWPPhoneticSpelling);
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(Saved("StudySkills", "WPTrainOnTyping"), "");
  EXPECT_EQ(Saved("StudySkills", "WPTrainAskMisspelled"), "True");
  EXPECT_TRUE(app::Settings.WPPhoneticSpelling);
  EXPECT_NE(std::find(ports.calls.begin(), ports.calls.end(), "phonetic on"), ports.calls.end());
}

}  // namespace

namespace {

using Options::TextPane;

TEST_F(OptionsTest, TextPresetsSetTheFourColoursAndTheModeAndOkStoresThem) {
  struct Case {
    const char* button;
    int16_t text, background, word, section, mode;
  };
  // Each row gives the button, then the colour numbers for text, background, word and section, and
  // the highlight mode. The inverse preset, for example, swaps text and background, 0 on 15
  // becoming 15 on 0, and swaps word and section too.
  const Case cases[] = {{"cmdDefaultColors", 0, 15, 10, 14, 1},
                        {"cmdInverseColors", 15, 0, 14, 10, 0},
                        {"cmdMask1Colors", 0, 7, 10, 15, 1},
                        {"cmdMask2Colors", 0, 7, 11, 15, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    app::Settings = app::UserSettings{};
    app::Settings.TextColorNumber = 4;  // so that every preset changes something
    frmOptions f(ports);
    script.OnModal([&](zt::forms::Form&) {
      f.ShowTab(Options::kText);
      // The button is found by its name, so the result may be null or of another type. The fatal
      // check stops the handler before it is dereferenced.
      auto* button = dynamic_cast<zt::forms::CommandButton*>(f.FindControl(c.button));
      ASSERT_NE(button, nullptr);
      zt::forms::user::Press(*button);
      auto& t = f.PaneAs<TextPane>(Options::kText);
      EXPECT_EQ(Options::GetReducedComboColor(t.icTextColor), c.text);
      EXPECT_EQ(t.comboTextHighlight.ListIndex(), c.mode);
      zt::forms::user::Press(f.cmdOptionsOK);
    });
    f.Show(true);
    const app::UserSettings& s = app::Settings;
    EXPECT_EQ(s.TextColorNumber, c.text);
    EXPECT_EQ(s.BackgroundColorNumber, c.background);
    EXPECT_EQ(s.WordColorNumber, c.word);
    EXPECT_EQ(s.SectionColorNumber, c.section);
    EXPECT_EQ(s.TextHighlightMode, c.mode);
    EXPECT_EQ(Saved("Colors", "BackgroundColorNumber"), std::to_string(c.background));
    EXPECT_EQ(Saved("Colors", "TextHighlightMode"), std::to_string(c.mode));
  }
}

TEST_F(OptionsTest, ColourChoosersMapTheirPositionsToColourNumbers) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kText);
    auto& t = f.PaneAs<TextPane>(Options::kText);
    EXPECT_EQ(t.icBackColor.ListCount(), 22);
    EXPECT_EQ(t.icBackColor.List(19), "Gray");
    EXPECT_EQ(t.icWordHighlight.ListCount(), 16);
    // The text colour list is shorter than the set of colour numbers, so some share an entry and
    // read back as that entry's number: 12, 13 and 14 all come back as 12, and 9 and 11 as 8,
    // while 3 and 15 return unchanged.
    const std::pair<int16_t, int16_t> reduced[] = {{12, 12}, {13, 12}, {14, 12}, {9, 8},
                                                   {11, 8},  {15, 15}, {3, 3}};
    for (auto [colour, shown] : reduced) {
      Options::SetReducedComboColor(t.icTextColor, colour);
      EXPECT_EQ(Options::GetReducedComboColor(t.icTextColor), shown) << colour;
    }
    // Numbers for this list run from 0 to 15. The 16 that follows has no entry, so the earlier
    // choice of 5 must survive it.
    Options::SetComboColor(t.icWordHighlight, 5);
    Options::SetComboColor(t.icWordHighlight, 16);  // beyond its 16 items: unchanged
    EXPECT_EQ(Options::GetComboColor(t.icWordHighlight), 5);
    zt::forms::user::Press(f.cmdOptionsCancel);
  });
  f.Show(true);
}

TEST_F(OptionsTest, TextFontComesFromTheActiveDocumentAndSpacingAndBackupAreBounded) {
  // Only the name and the bold state are filled in. The fields left unset mean that the document
  // mixes several values, and for those the pane shows the stored setting, hence the size 18.
  Options::OptionsWindows::TextFont mixed;
  mixed.name = "dejavu sans";  // the list's own spelling is taken
  mixed.bold = 0;              // one value: taken; the size is mixed
  ports.activeFont = mixed;
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kText);
    auto& t = f.PaneAs<TextPane>(Options::kText);
    EXPECT_EQ(t.comboFont.Text(), "DejaVu Sans");
    EXPECT_EQ(t.comboFontSize.Text(), "18");
    EXPECT_EQ(t.chkBold.Value(), 0);
    // The order of these pairs counts. 200 is cut to 100 and -9 raised to -5; "abc" is not a
    // number and leaves the value before it, so it expects -5 only because it follows "-9".
    const std::pair<const char*, int16_t> spacing[] = {{"200", 100}, {"-9", -5}, {"abc", -5}, {"7", 7}};
    for (auto [text, value] : spacing) {
      t.txtWordSpacing.SetText(text);
      EXPECT_EQ(t.v.spacing, value) << text;
    }
    // Turning the backup off only disables the interval box. The interval itself is kept, so the
    // stored value is still 5 afterwards.
    zt::forms::user::Press(t.chkAutoBackupText);
    EXPECT_FALSE(t.txtAutoBackupTextInterval.Enabled());
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(app::Settings.TextWordSpacing, 7);
  EXPECT_FALSE(app::Settings.AutoBackupText);
  EXPECT_EQ(app::Settings.AutoBackupTextInterval, 5);
  EXPECT_NE(std::find(ports.calls.begin(), ports.calls.end(), "apply text"), ports.calls.end());
}

// A text font the screen lacks is drawn in the desktop's stand-in, which
// the box shows rather than nothing; the setting keeps its name.
TEST_F(OptionsTest, AFontTheScreenLacksShowsTheFontItIsDrawnIn) {
  const std::string absent = "Zandrel Absent Sans";
  const std::string drawn = zt::forms::Runtime::ScreenFontFor(absent);
  const std::string arial = zt::forms::Runtime::ScreenFontFor("Arial");
  // A condition on the machine rather than on the dialog: if a font of this name were installed,
  // nothing would be substituted and the test would show nothing.
  ASSERT_NE(zt::text::LCase(drawn), zt::text::LCase(absent));
  ports.fonts = {"Times", drawn, arial};
  app::Settings.FontName = absent;
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kText);
    auto& t = f.PaneAs<TextPane>(Options::kText);
    EXPECT_EQ(t.comboFont.Text(), drawn);
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  // Pressing OK must not write the substitute shown in the box back into the setting, or the
  // user's font name would be lost on a screen that lacks it.
  EXPECT_EQ(app::Settings.FontName, absent);
  if (arial == "Arial") return;  // installed: the list has it by name
  // The second list leaves out the name "Arial" and holds only the font it is drawn in, so the
  // default button must choose that entry. This works only where Arial is substituted, hence the
  // early return above.
  ports.fonts = {"Times", arial};
  frmOptions g(ports);
  script.OnModal([&](zt::forms::Form&) {
    g.ShowTab(Options::kText);
    auto& t = g.PaneAs<TextPane>(Options::kText);
    zt::forms::user::Press(t.cmdFontsDefault);
    EXPECT_EQ(t.comboFont.Text(), arial);
    zt::forms::user::Press(g.cmdOptionsCancel);
  });
  g.Show(true);
}

TEST_F(OptionsTest, TextTheSameColourAsItsBackgroundAsksBeforeSaving) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kText);
    auto& t = f.PaneAs<TextPane>(Options::kText);
    Options::SetReducedComboColor(t.icTextColor, 15);  // white on white
    script.AnswerMessage(2);                           // Cancel: nothing stored
    zt::forms::user::Press(f.cmdOptionsApply);
    // Apply staying enabled shows that the save was broken off as a whole and the change is still
    // waiting, which a check of the stored colour alone would not tell.
    EXPECT_TRUE(f.cmdOptionsApply.Enabled());
    EXPECT_EQ(app::Settings.TextColorNumber, 0);
    zt::forms::user::Press(f.cmdOptionsCancel);
  });
  f.Show(true);
  EXPECT_EQ(Saved("Colors", "TextColorNumber"), "");
}

}  // namespace

namespace {

using Options::ImagePane;
using Options::MagnifierPane;

TEST_F(OptionsTest, ImagePaneCaretBackgroundFitAndMarkersReachTheProgram) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kImage);
    auto& im = f.PaneAs<ImagePane>(Options::kImage);
    EXPECT_EQ(im.comboDefaultFit.Text(), "Text Width");
    EXPECT_EQ(im.icBackground.ListCount(), 7);
    im.sdrcaret.SetValue(7);
    EXPECT_EQ(im.txtCaret.Text(), "7");
    EXPECT_EQ(ports.said.back(), "Caret width set to 7");
    // The background list has seven entries of its own, so a position is not a colour number.
    // Position 4, "Gray", is handed to the program as number 19, the place Gray has in the longer
    // list of the Text pane.
    im.icBackground.SetListIndex(4);  // "Gray"
    EXPECT_EQ(im.icBackground.Text(), "Gray");
    im.comboAnchorSize.SetListIndex(1);
    im.icImageColors.SetListIndex(2);
    EXPECT_EQ(ports.said.back(), "Image colors set to blue word with magenta unit highlighting");
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(Saved("View", "ImageCaretWidth"), "7");
  // The stored scheme counts from 1 while the list counts from 0, so choosing position 2 stores
  // scheme 3. The word highlight colour 9 is then derived from the scheme and not stored by the
  // user.
  EXPECT_EQ(app::Settings.ImageColorSchemeNumber, 3);
  EXPECT_EQ(app::Derived.ImageWordHighlightColor, 9);
  EXPECT_EQ(ports.anchor, 1);
  for (const char* call : {"image background 19", "image back colour button"})
    EXPECT_NE(std::find(ports.calls.begin(), ports.calls.end(), call), ports.calls.end()) << call;
}

TEST_F(OptionsTest, CaretDefaultAndAWorkingValueWithoutAnEntry) {
  // The unknown fit must not be replaced by a guess: the list shows no choice, and pressing OK
  // afterwards writes nothing for it. Only the caret, put from 9 back to its default of 3, is
  // changed here.
  app::Settings.ImageDefaultFitCode = 7;  // no such entry: the list stays without a choice
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kImage);
    auto& im = f.PaneAs<ImagePane>(Options::kImage);
    EXPECT_EQ(im.comboDefaultFit.ListIndex(), -1);
    im.sdrcaret.SetValue(9);
    zt::forms::user::Press(im.cmdCaretDefault);
    EXPECT_EQ(im.txtCaret.Text(), "3");
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(app::Settings.ImageCaretWidth, 3);
  EXPECT_EQ(Saved("View", "ImageDefaultFitCode"), "");
}

// Uses a font name the machine is not expected to have, so the position shown depends on what that
// machine draws instead. The expected index is worked out from that at run time and is -1 when the
// substitute is in neither entry.
TEST_F(OptionsTest, MagnifierShowImageLocksItsChoosersAndAnyChangeIsHandedOn) {
  ports.fonts = {"Arial", "DejaVu Sans"};  // the writing fonts the magnifier offers
  app::Settings.MagnifierFont = "No Such Font";
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kMagnifier);
    auto& m = f.PaneAs<MagnifierPane>(Options::kMagnifier);
    // A font the screen lacks shows as the font it is drawn in, when that
    // one is listed.
    const std::string standIn = zt::forms::Runtime::ScreenFontFor("No Such Font");
    EXPECT_EQ(m.comboMagFont.ListIndex(),
              standIn == "Arial" ? 0 : standIn == "DejaVu Sans" ? 1 : -1) << standIn;
    EXPECT_EQ(m.txtMagPreview.Text(), "Magnify");
    zt::forms::user::Press(m.chkMagImage);
    EXPECT_FALSE(m.icMagTextColor.Enabled());
    EXPECT_FALSE(m.comboMagFont.Enabled());
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_TRUE(app::Settings.MagnifyImageOn);
  EXPECT_EQ(Saved("Magnifier", "MagnifyImageOn"), "True");
  EXPECT_NE(std::find(ports.calls.begin(), ports.calls.end(), "magnifier"), ports.calls.end());
}

using Options::ReadingPane;
using Options::ScanningPane;

// Looks for an entry that equals the whole text, anywhere in the log. It says nothing about order
// or about how often the call was made.
bool Called(const RecordingPorts& ports, const std::string& call) {
  return std::find(ports.calls.begin(), ports.calls.end(), call) != ports.calls.end();
}

// Follows one choice through the panes: the language selects a voice, the voice limits the speed,
// and both reach the program on OK. The scanning language goes along because its follow box is on
// by default.
TEST_F(OptionsTest, ReadingLanguagesBringTheirVoicesAndEachTrialIsKeptUntilOk) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kScanning);  // the scanning language follows the reading language
    f.ShowTab(Options::kReading);
    auto& r = f.PaneAs<ReadingPane>(Options::kReading);
    EXPECT_EQ(r.ComboReadingLanguage.Text(), "English");
    ASSERT_EQ(r.comboSpeaker.ListCount(), 2);
    // The list shows a shortened name, without "_Full_22kHz", while the sample text below still
    // uses the full name the speech control gives.
    EXPECT_EQ(r.comboSpeaker.List(0), "ScanSoft Jennifer");
    EXPECT_EQ(r.comboSpeaker.List(1), "Daniel");
    EXPECT_EQ(r.txtTestSpeech.Text(),
              "Hello. My name is ScanSoft Jennifer_Full_22kHz. I'm from the eSpeak NG speech engine. Zandrel "
              "Tessaly reads your documents aloud and highlights every word as it is spoken.");
    // German's stored speed is beyond its voice's range: pulled in.
    r.ComboReadingLanguage.SetListIndex(1);
    // German brings voice 3, whose range ends at 300, so the stored 400 becomes 300 in the pane,
    // in the box and, after OK, in the call "voice info 3 300".
    EXPECT_EQ(r.voice, 3);
    EXPECT_EQ(r.speed, 300);
    EXPECT_EQ(r.txtWPM.Text(), "300");
    EXPECT_EQ(r.lblSpeakerSpeedMin.Caption(), "75");
    EXPECT_EQ(r.lblSpeakerSpeedMax.Caption(), "300");
    EXPECT_EQ(r.txtTestSpeech.Text().rfind("Hallo, mein Name ist Anna. Eine Stimme der eSpeak NG", 0), 0u);
    EXPECT_EQ(ports.said.back(), "Default language is German");
    EXPECT_EQ(f.PaneAs<ScanningPane>(Options::kScanning).v.language, "German");
    // Goes to French and back so that German is chosen a second time. This shows whether the
    // dialog remembers what was set for a language during the same opening.
    r.ComboReadingLanguage.SetListIndex(2);
    EXPECT_EQ(r.voice, 4);
    r.ComboReadingLanguage.SetListIndex(1);
    EXPECT_EQ(r.speed, 300);  // from the dialog's cache, not the stored 400
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_TRUE(Called(ports, "voice info 3 300"));
  EXPECT_EQ(ports.readingLanguage, Language::GetLangIDFromName("German"));
  EXPECT_TRUE(Called(ports, "voice combos"));
  EXPECT_TRUE(Called(ports, "scan language German"));
}

TEST_F(OptionsTest, SpeedStaysInsideTheActiveVoicesRange) {
  struct Case {
    int32_t min, max, defaultSpeed;
  };
  // The default speed is 170, moved to the nearer end when the voice cannot reach it: 150 for 80
  // to 150, 200 for 200 to 300, and 170 itself for 50 to 390. The widest range comes last because
  // the slider check after the loop needs 210 to be allowed.
  const Case cases[] = {{80, 150, 150}, {200, 300, 200}, {50, 390, 170}};
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kReading);
    auto& r = f.PaneAs<ReadingPane>(Options::kReading);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.max);
      r.SetSpeakerSpeedValues(c.min, c.max);
      zt::forms::user::Press(r.cmdDefaultSpeakerSpeed);
      EXPECT_EQ(r.speed, c.defaultSpeed);
      EXPECT_EQ(r.txtWPM.Text(), std::to_string(c.defaultSpeed));
      EXPECT_EQ(ports.said.back(), "reading speed set to " + std::to_string(c.defaultSpeed) + " words per minute");
    }
    // A slid speed acts on the voice at once.
    r.sdrSpeakerSpeed.SetValue(210);
    EXPECT_TRUE(Called(ports, "speed 210"));
    EXPECT_EQ(ports.said.back(), "Reading speed set to 210 words per minute");
    zt::forms::user::Press(f.cmdOptionsCancel);
  });
  f.Show(true);
  EXPECT_EQ(ports.calls.back(), "voice");
}

// The running flag, the button's caption and the locked controls change together. Pressing the
// button again does not speak a second time; the state is put back by SpeechTestReset, which the
// test calls itself because no real speech ends here.
TEST_F(OptionsTest, SpeechTestSpeaksTheSampleAndEndsWithTheSpeech) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kReading);
    auto& r = f.PaneAs<ReadingPane>(Options::kReading);
    r.txtTestSpeech.SetText("");
    zt::forms::user::Press(r.cmdTestSpeech);
    EXPECT_TRUE(r.SpeechTestRunning);
    EXPECT_TRUE(Called(ports, "activate 1 at 170"));
    ASSERT_EQ(ports.spoken.size(), 1u);
    EXPECT_EQ(ports.spoken[0].rfind("Hello. My name is", 0), 0u);  // the empty box was filled first
    EXPECT_EQ(r.cmdTestSpeech.Caption(), "Stop Speech");
    EXPECT_FALSE(r.comboSpeaker.Enabled());
    EXPECT_FALSE(r.txtTestSpeech.Enabled());
    zt::forms::user::Press(r.cmdTestSpeech);  // Stop Speech: the stop event ends it
    EXPECT_EQ(ports.spoken.size(), 1u);
    r.SpeechTestReset();
    EXPECT_FALSE(r.SpeechTestRunning);
    EXPECT_EQ(r.cmdTestSpeech.Caption(), "Test Speech");
    EXPECT_TRUE(r.comboSpeaker.Enabled());
    r.txtTestSpeech.SetText("My own words");
    zt::forms::user::Press(r.cmdTestSpeech);
    EXPECT_EQ(ports.spoken.back(), "My own words");
    // A voice that does not start says so in the sample box.
    ports.activationFails = true;
    // The reset comes before the new voice is chosen, because the speaker list is disabled while a
    // test is running.
    r.SpeechTestReset();
    r.comboSpeaker.SetListIndex(1);
    EXPECT_EQ(r.txtTestSpeech.Text(), "Error activating speech engine!");
    zt::forms::user::Press(f.cmdOptionsCancel);
  });
  f.Show(true);
}

TEST_F(OptionsTest, ReadTheWebBrowserFallsBackWithoutTheAddOn) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kReading);
    auto& r = f.PaneAs<ReadingPane>(Options::kReading);
    EXPECT_FALSE(r.optBrowserIE.Value());
    EXPECT_FALSE(r.optBrowserFirefox.Value());
    EXPECT_FALSE(r.chkReadAltText.Enabled());
    EXPECT_FALSE(r.chkAppBar.Enabled());
    EXPECT_EQ(r.chkAppBar.Value(), 1);
    EXPECT_FALSE(r.picFirefox.Visible());
    // Has to be set before the option is chosen, as choosing it tries the installation at once. On
    // failure the pane selects the other option itself, and its announcement is then the last one
    // heard.
    ports.addOn = false;
    r.optBrowserFirefox.SetValue(true);
    EXPECT_TRUE(Called(ports, "install add-on"));
    EXPECT_TRUE(r.optBrowserIE.Value());
    EXPECT_EQ(r.v.browser, "IE");
    EXPECT_EQ(ports.said.back(), "Any browser will be used for Read the Web");
    EXPECT_TRUE(f.cmdOptionsOK.Enabled());
    ports.addOn = true;
    r.optBrowserFirefox.SetValue(true);
    EXPECT_EQ(r.v.browser, "Firefox");
    EXPECT_TRUE(r.chkReadAltText.Enabled());
    // Back to where it was: nothing to store, no page sent again.
    zt::forms::user::Press(r.chkReadAltText);
    zt::forms::user::Press(r.chkReadAltText);
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_EQ(app::Settings.Browser, "Firefox");
  EXPECT_EQ(Saved("User", "Browser"), "Firefox");
  EXPECT_EQ(Saved("User", "ReadAltText"), "");
  EXPECT_FALSE(Called(ports, "refresh pages"));

  // An empty path means that no such browser was found, which the pane shows by disabling the
  // option and making its picture visible. The second dialog needs no ShowTab, since the first was
  // closed on the Reading pane.
  ports.firefox.clear();
  frmOptions again(ports);
  script.OnModal([&](zt::forms::Form&) {
    auto& r = again.PaneAs<ReadingPane>(Options::kReading);
    EXPECT_FALSE(r.optBrowserFirefox.Enabled());
    EXPECT_TRUE(r.picFirefox.Visible());
    zt::forms::user::Press(again.cmdOptionsCancel);
  });
  again.Show(true);
}

TEST_F(OptionsTest, ReadingExtrasAreStoredOnApply) {
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kReading);
    auto& r = f.PaneAs<ReadingPane>(Options::kReading);
    // This box is stored like the others but does not enable Apply by itself. The check must come
    // before the next press, which does enable it.
    zt::forms::user::Press(r.chkSkipHF);
    EXPECT_FALSE(f.cmdOptionsApply.Enabled());  // this box leaves Apply alone
    zt::forms::user::Press(r.chkImageScrolling);
    EXPECT_FALSE(r.comboScrollBy.Enabled());
    EXPECT_EQ(ports.said.back(), "Auto scroll in image files disabled");
    zt::forms::user::Press(r.chkPauseAtBookmarks);
    zt::forms::user::Press(r.chkReadDoubleClick);
    zt::forms::user::Press(r.chkReadDoubleClick);
    zt::forms::user::Press(f.cmdOptionsApply);
    // The sense is reversed on the way: unticking automatic scrolling in the pane freezes
    // scrolling in the program, and only once Apply is pressed.
    EXPECT_TRUE(ports.frozen);
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_FALSE(app::Settings.SkipHFOn);
  EXPECT_EQ(Saved("Speech", "SkipHFOn"), "False");
  EXPECT_EQ(Saved("Speech", "PauseAtBookmarks"), "True");
  EXPECT_EQ(Saved("Speech", "ReadDoubleClick"), "");  // clicked twice: as it was
}

TEST_F(OptionsTest, ScanningPaneListsTheEnginesAndTheirLanguages) {
  ports.engines = {1, 3};
  app::Settings.OCREngineCode = 3;
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kScanning);
    auto& sc = f.PaneAs<ScanningPane>(Options::kScanning);
    // Indexed by engine code, with the position in the list as the value. Codes 1 and 3 are
    // available and take positions 0 and 1; codes 0 and 2 have no entry and stay at -1.
    EXPECT_EQ(sc.OCREngineListPositions, (std::array<int16_t, 4>{-1, 0, -1, 1}));
    EXPECT_EQ(sc.comboOCREngine.ListIndex(), 1);
    EXPECT_FALSE(sc.chkWhiteOnBlack.Visible());
    // The pane's engine lends its languages; the one in force is back after.
    ASSERT_EQ(sc.comboScanLanguage.ListCount(), 2);
    EXPECT_EQ(sc.comboScanLanguage.Text(), "English");  // matched without regard to case
    // Engine 3 had to be in force while its languages were read. That loan must be over as soon as
    // the list is filled, or merely opening the pane would change the program's recognition.
    EXPECT_EQ(ports.inForce, 1);
    sc.comboOCREngine.SetListIndex(0);
    EXPECT_EQ(sc.v.engine, 1);
    EXPECT_EQ(sc.comboScanLanguage.ListCount(), 2);  // MSG_LOCALE_ names are not languages
    EXPECT_EQ(sc.comboScanLanguage.List(1), "German");
    // An engine change waits while recognised pages are open.
    ports.ocrPagesInUse = true;
    script.AnswerMessage(1);
    // The attempt brings a message, after which both the pane's engine and the list return to
    // engine 1. So OK saves engine 1, which differs from the stored 3 because of the accepted
    // change before.
    sc.comboOCREngine.SetListIndex(1);
    EXPECT_EQ(sc.v.engine, 1);
    EXPECT_EQ(sc.comboOCREngine.ListIndex(), 0);
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_TRUE(Called(ports, "engine 1 saved"));
}

TEST_F(OptionsTest, ScanningNumbersAndTheirChecks) {
  struct Brightness {
    int value, position;
  };
  // A slider step covers 20 units, counted from -1000. So -990 lies at 0.5 and goes to the even 0,
  // 50 at 52.5 goes to 52, and -970 at 1.5 goes to 2. Backwards, 60 gives 60 * 20 - 1000 = 200.
  for (const Brightness b : {Brightness{-990, 0}, Brightness{50, 52}, Brightness{-1000, 0}, Brightness{1000, 100},
                             Brightness{-970, 2}})
    EXPECT_EQ(Options::BrightnessToSlider(b.value), b.position) << b.value;
  EXPECT_EQ(Options::SliderToBrightness(60), 200);

  struct Confidence {
    const char* text;
    bool accepted;
    int16_t value;
  };
  // A percent sign is allowed and a fraction is rounded, 99.5 becoming 100. 0 and 101 lie outside
  // the range and "abc" is no number; after these the pane keeps 95.
  const Confidence cases[] = {{"85%", true, 85}, {"95", true, 95}, {"0", false, 95},
                              {"101", false, 95}, {"abc", false, 95}, {"99.5", true, 100}};
  for (const Confidence& c : cases) {
    SCOPED_TRACE(c.text);
    frmOptions f(ports);
    script.OnModal([&](zt::forms::Form&) {
      f.ShowTab(Options::kScanning);
      auto& sc = f.PaneAs<ScanningPane>(Options::kScanning);
      // Remembers how much had been said, so the case that types the 95 already in force can show
      // that an unchanged value is accepted without an announcement.
      const std::size_t said = ports.said.size();
      if (!c.accepted) script.AnswerMessage(1);
      sc.txtMyConfidence.SetText(c.text);
      EXPECT_EQ(sc.ValidateConfidenceThreshold(), c.accepted);
      EXPECT_EQ(sc.v.confidence, c.value);
      EXPECT_EQ(script.PendingMessageAnswers(), 0);
      if (c.accepted && c.value != 95) {
        EXPECT_EQ(ports.said.back(), "My confidence threshold set to " + std::to_string(c.value) + " percent");
      }
      if (c.value == 95 && c.accepted) {
        EXPECT_EQ(ports.said.size(), said);
      }
      // The refused text is still in the box and would be checked again on OK, so it is replaced
      // before the dialog is closed.
      if (!c.accepted) sc.txtMyConfidence.SetText("95");
      zt::forms::user::Press(f.cmdOptionsOK);
    });
    f.Show(true);
    EXPECT_EQ(app::Settings.MyConfidenceValue, c.value);
    app::Settings.MyConfidenceValue = 95;
  }
}

TEST_F(OptionsTest, ScanningWarningsComeOnceAndShowNewScansStaysOnInTwoPageMode) {
  // Two openings within one test, with the warning flag cleared only once, by SetUp. Had the
  // warning come up in the second round too, there would have been no answer queued for it.
  for (int round = 0; round < 2; ++round) {
    frmOptions f(ports);
    script.OnModal([&](zt::forms::Form&) {
      f.ShowTab(Options::kScanning);
      auto& sc = f.PaneAs<ScanningPane>(Options::kScanning);
      // Automatic orientation, position 4, is already the default. The detour through position 0
      // makes choosing it a change again.
      sc.icPageOrientation.SetListIndex(0);
      sc.icPageOrientation.SetListIndex(4);
      if (round == 0) script.AnswerMessage(1);  // the auto-rotate warning, the first time only
      zt::forms::user::Press(f.cmdOptionsOK);
    });
    f.Show(true);
    EXPECT_EQ(script.PendingMessageAnswers(), 0);
    EXPECT_TRUE(app::Derived.AutoRotation);
  }
  ports.twoPage = true;
  frmOptions f(ports);
  script.OnModal([&](zt::forms::Form&) {
    f.ShowTab(Options::kScanning);
    auto& sc = f.PaneAs<ScanningPane>(Options::kScanning);
    // In two-page mode the box cannot be turned off: the press brings a message, the tick returns,
    // and the announcement says that it is enabled.
    script.AnswerMessage(1);
    zt::forms::user::Press(sc.chkDisplayNewScans);
    EXPECT_EQ(sc.chkDisplayNewScans.Value(), 1);
    EXPECT_EQ(ports.said.back(), "Display new scans enabled");
    sc.sdrBrightness.SetValue(60);
    EXPECT_EQ(ports.said.back(), "Brightness set to 60");
    zt::forms::user::Press(sc.chkSaveBrite);  // not saved: handed to the scanner only
    zt::forms::user::Press(f.cmdOptionsOK);
  });
  f.Show(true);
  EXPECT_TRUE(Called(ports, "brightness 200"));
  EXPECT_EQ(Saved("Scan", "ScanBrightness"), "");
  // What is stored is that brightness should not be kept, while the value itself stays out of the
  // file. For the current run it still counts: slider 60 reaches both the scanner and the settings
  // as 200.
  EXPECT_EQ(Saved("Scan", "SaveScanBrightness"), "False");
  EXPECT_EQ(app::Settings.ScanBrightness, 200);
}

}  // namespace
