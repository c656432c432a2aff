// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/usersettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/tests/nullcore.h"
#include "app/core/tests/nullcommandbar.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

namespace fs = std::filesystem;
using zt::registry::RegistryControl;

// Every follow-up and query, by name, in the order called.
class RecordingSettingsPorts : public app::testing::NullSettingsPorts {
 public:
  std::vector<std::string> calls;
  bool expervision = false;
  void SetCurrentDictionary(int16_t n) override { calls.push_back("SetCurrentDictionary " + std::to_string(n)); }
  void LoadPictureDictionaries(bool, PrefFileModule::PendingWrites*) override { calls.push_back("LoadPictureDictionaries"); }
  void LoadLanguageVoice(int32_t l, PrefFileModule::PendingWrites*) override {
    calls.push_back("LoadLanguageVoice " + std::to_string(l));
  }
  void ChangeReadingLanguage(int32_t l) override { calls.push_back("ChangeReadingLanguage " + std::to_string(l)); }
  void SetMessageVoice(int16_t) override { calls.push_back("SetMessageVoice"); }
  void SpeakMessage(const std::string& t) override { calls.push_back("SpeakMessage '" + t + "'"); }
  void SwitchSpeakerLanguage(int32_t) override { calls.push_back("SwitchSpeakerLanguage"); }
  void ActivateVoiceForLanguage(int16_t, int32_t) override { calls.push_back("ActivateVoiceForLanguage"); }
  void CancelHighlighter(int16_t) override { calls.push_back("SetHighlighterInactive"); }
  bool ValidTextColorNumber(int16_t n) override {
    calls.push_back("ValidTextColorNumber");
    return NullSettingsPorts::ValidTextColorNumber(n);
  }
  void KeepWindowStateBeforeReadTheWeb(int16_t) override { calls.push_back("SetWindowStateBeforeReadTheWeb"); }
  bool LoadBlockThreshold() override {
    calls.push_back("LoadBlockThreshold");
    return false;
  }
  bool OcrEngineAvailable(int16_t) override {
    calls.push_back("ExperVisionAvailable");
    return expervision;
  }
  void ChangeScanLanguage(const std::string& n) override { calls.push_back("ChangeScanLanguage " + n); }
  void ApplyVoiceCommandsSetting() override { calls.push_back("ApplyVoiceCommandsSetting"); }
  void LoadSpeakTypingSettings(PrefFileModule::PendingWrites*) override { calls.push_back("LoadSpeakTypingSettings"); }
  void SetIllegibleCharacter(const std::string&) override { calls.push_back("SetIllegibleCharacter"); }
  int16_t ScannerDefaultBrightness() const override { return 140; }
  void LoadScannerTWAINUISetting() override { calls.push_back("LoadScannerTWAINUISetting"); }
  void SetThumbnailSize(int16_t s, PrefFileModule::PendingWrites*) override {
    calls.push_back("SetThumbnailSize " + std::to_string(s));
  }
  // The owners' own reads write back with the load's.
  void LoadLockSettingsFromMachine(varModule::PendingMachineWrites* pending) override {
    calls.push_back("LoadLockSettingsFromMachine");
    varModule::GetRegistrySetting(varModule::SettingsKey("TestTaking"), "DictionaryEnabled", true, false,
                                  pending);
  }
  bool GetServerLockFeatures(varModule::PendingMachineWrites*) override {
    calls.push_back("GetServerLockFeatures");
    return false;
  }
  void LoadAutoSpellSetting(PrefFileModule::PendingWrites* pending) override {
    calls.push_back("LoadAutoSpellSetting");
    prefs.GetBoolFromPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck", false, pending);
  }
  void SetAnchorSize(int16_t, PrefFileModule::PendingWrites*) override { calls.push_back("SetAnchorSize"); }
  void LoadNoteOptionsFromUserPrefs(PrefFileModule::PendingWrites*) override { calls.push_back("LoadNoteOptionsFromUserPrefs"); }
  PrefFileModule::PrefFiles prefs;
};

// Keeps the last caption set for each id. Looking up an id that was never set yields an empty
// text, so a missing caption shows up as a failed comparison.
class RecordingBar : public core_test::NullCommandBar {
 public:
  std::map<std::string, std::string> captions;
  void SetCaption(const std::string& id, const std::string& caption) override { captions[id] = caption; }
};

// The settings, state, registry, cache and reporter are shared by the whole process, so SetUp puts
// each into a known condition before a test. Tests write input with Store or Machine, run
// LoadSettings, then compare app::Settings with what Stored and MachineValue find.
class UserSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistryControl::Reset();
    // This has to come before the two folder assignments below, so that the test's own folders are
    // the ones that stand.
    app::InitDefaultPaths();
    app::CommandLine = {};
    app::SharedFolderLayout = false;
    app::CurrentUserName = "ANN";
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    fs::create_directories(app::Paths.MasterSettingsFolder);
    fs::create_directories(app::Paths.SettingsFolder);
    // The master file holds a comment and no setting, so a value found later in a new user's file
    // came from the load's defaults.
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs",
                           "; the settings every new user starts with: none\n");
    // Only the path is set; the file does not exist until a test stores one or a load writes it.
    // Some tests start without it on purpose.
    file = app::Paths.SettingsFolder + "/ZTessalySettings.zqs";
    PrefFileModule::ResetPrefFileMessages();
    zt::prefs::PreferenceFile::ForgetCache();
    app::Settings = {};
    app::State = {};
    // The screen size must follow the reset of State, which would wipe it. The width turns up
    // again as the default of MainWindowWidth.
    app::State.Screen.HeightTwips = 11520;
    app::State.Screen.WidthTwips = 40000;  // wider than 16 bits hold
    varModule::InitStrings(sink);
    // The text arrives as a view, so emplace_back makes an owned string of it. The lambda holds
    // this, which is why TearDown has to remove the reporter before the fixture is destroyed.
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  void TearDown() override {
    zt::SetReporter(nullptr);
    RegistryControl::Reset();
  }
  // Reads through a new PreferenceFile after dropping the cache, so the answer is what is on disk
  // and not what the load remembers. The <missing> default makes an absent name visible.
  std::string Stored(const std::string& group, const std::string& name) {
    zt::prefs::PreferenceFile::ForgetCache();
    zt::prefs::PreferenceFile p;
    p.FileName(file);
    return p.GetValue(group, name, "<missing>");
  }
  // Puts the given text in place of the whole file, so settings of an earlier case do not linger.
  // Without dropping the cache the next load could still see the old contents.
  void Store(const std::string& text) {
    zt::testing::WriteFile(file, text);
    zt::prefs::PreferenceFile::ForgetCache();
  }
  void Machine(const std::string& group, const std::string& name, const std::string& value) {
    varModule::SaveRegistrySetting(varModule::SettingsKey(group), name, value);
  }
  // Reads the registry directly and not through the settings functions, so a default filled in by
  // a read cannot hide a value that was never written.
  std::string MachineValue(const std::string& group, const std::string& name) {
    auto& reg = RegistryControl::Instance();
    return reg.ReadValue(reg.MachineRoot(), varModule::SettingsKey(group), name).value_or("<missing>");
  }

  // Declared first, so it is built before the other members and destroyed after them; SetUp
  // already needs its base folder.
  zt::testing::ScopedRoots roots;
  RecordingSettingsPorts sink;
  RecordingBar bar;
  PrefFileModule::PrefFiles prefs;
  std::string file;
  std::vector<std::string> reports;
};

// Counts the files renamed into the settings folder under the file's name.
class Replacements {
 public:
  // The watch must exist before the load that is to be measured, because inotify reports only what
  // happens afterwards. IN_MOVED_TO sees a finished file renamed into place, but not one written
  // directly under its name.
  Replacements(const std::string& folder, std::string name) : name_(std::move(name)) {
    // Without IN_NONBLOCK the last read in Count would wait for ever once the queue is empty.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
  }
  ~Replacements() { ::close(fd_); }
  // Drains the queued events and returns the total since construction, not since the previous
  // call. That is why the new-user test expects 1 again after a second load that writes nothing.
  int Count() {
    // The bytes are read as inotify_event records, so the buffer needs that type's alignment.
    alignas(inotify_event) char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        // The kernel pads the name with null bytes, so it is compared as a C string and not over
        // e->len bytes. A length of zero means the event carries no name.
        if (e->len && name_ == e->name) ++count_;
        // Records vary in size: the fixed header is followed by len bytes, padding included.
        // Stepping by the header alone would land inside the name.
        p += sizeof(inotify_event) + e->len;
      }
    }
    return count_;
  }

 private:
  int fd_ = -1;
  std::string name_;
  int count_ = 0;
};

TEST_F(UserSettingsTest, ANewUserGetsEveryDefaultInOneReplacementAndTheFollowUpsInRowOrder) {
  ASSERT_TRUE(prefs.AddNewSettingsFile("ANN"));
  Replacements replaced(app::Paths.SettingsFolder, "ZTessalySettings.zqs");
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(replaced.Count(), 1);
  EXPECT_TRUE(reports.empty()) << reports.front();

  for (const auto& row : varModule::SettingsRows(sink)) {
    for (std::size_t i = 0; i < row.names.size(); ++i) {
      // An empty default is not written back; the migration sets NewColors.
      if (row.defaults[i].empty() || row.names[i] == "NewColors") continue;
      const std::string stored =
          row.machine[i] ? MachineValue(row.group, row.names[i]) : Stored(row.group, row.names[i]);
      EXPECT_EQ(stored, row.defaults[i]) << "row " << row.number << " " << row.names[i];
    }
  }
  EXPECT_EQ(Stored("Colors", "NewColors"), "True");
  EXPECT_EQ(Stored("View", "MainWindowWidth"), "40000");
  EXPECT_EQ(Stored("Printing", "TopMargin"), "1.0");
  EXPECT_EQ(Stored("RightMouseButton", "RMBShowCut"), "True");
  EXPECT_EQ(Stored("RightMouseButton", "RMBShowHFEditor"), "False");
  EXPECT_EQ(Stored("Scan", "ScanBrightness"), "140");
  EXPECT_EQ(Stored("Scan", "IllegibleCharacter"), "<missing>");
  // What the owners wrote back went out with the load's writes.
  EXPECT_EQ(Stored("SpellCheck", "AutoSpellCheck"), "False");
  EXPECT_EQ(MachineValue("TestTaking", "DictionaryEnabled"), "True");

  const std::vector<std::string> expected = {
      "SetCurrentDictionary -1", "LoadPictureDictionaries",
      "LoadLanguageVoice 9", "LoadLanguageVoice 12", "LoadLanguageVoice 10", "LoadLanguageVoice 7",
      "LoadLanguageVoice 19", "LoadLanguageVoice 16", "ChangeReadingLanguage 9", "SetMessageVoice",
      "SpeakMessage ''", "SwitchSpeakerLanguage", "ActivateVoiceForLanguage",
      "SetHighlighterInactive", "ValidTextColorNumber", "SetWindowStateBeforeReadTheWeb",
      "LoadBlockThreshold", "ChangeScanLanguage English", "ApplyVoiceCommandsSetting",
      "LoadSpeakTypingSettings", "SetIllegibleCharacter", "LoadScannerTWAINUISetting",
      "SetThumbnailSize 3", "LoadLockSettingsFromMachine", "GetServerLockFeatures",
      "LoadAutoSpellSetting", "SetAnchorSize", "SetAnchorSize", "LoadNoteOptionsFromUserPrefs"};
  EXPECT_EQ(sink.calls, expected);
  EXPECT_EQ(bar.captions["mnuHighlightYellow"], "&1 Yellow highlight");
  EXPECT_EQ(bar.captions["mnuHighlightCircleBlue"], "&8 Blue circle");

  const app::UserSettings& s = app::Settings;
  EXPECT_EQ(s.FontSize, 18);
  EXPECT_EQ(s.MainWindowWidth, 40000);
  EXPECT_EQ(s.ReadMode, "Continuous");
  EXPECT_DOUBLE_EQ(s.TopMargin, 1.0);
  EXPECT_DOUBLE_EQ(s.MaxSoundLength, 120.0);
  EXPECT_TRUE(s.RMBItemShown[0]);
  EXPECT_FALSE(s.RMBItemShown[4]);

  // A second load of the same user writes nothing.
  sink.calls.clear();
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(replaced.Count(), 1);
}

TEST_F(UserSettingsTest, OldColourNumbersAreMappedOnceAndAnInvalidTextColourBecomesBlackOnWhite) {
  Store("[Colors]\nTextColorNumber=3\nBackgroundColorNumber=7\nWordColorNumber=2\n"
        "HighlightColorNumber=12\n");
  varModule::LoadSettings(&bar, sink, prefs);
  const app::UserSettings& s = app::Settings;
  EXPECT_EQ(s.TextColorNumber, 0);  // 3 -> 11, not a text colour
  EXPECT_EQ(s.BackgroundColorNumber, 15);
  EXPECT_EQ(s.WordColorNumber, 10);
  EXPECT_EQ(s.HighlightColorNumber, 14);  // red circle -> yellow
  EXPECT_EQ(Stored("Colors", "TextColorNumber"), "0");
  EXPECT_EQ(Stored("Colors", "BackgroundColorNumber"), "15");
  EXPECT_EQ(Stored("Colors", "WordColorNumber"), "10");
  EXPECT_EQ(Stored("Colors", "NewColors"), "True");
  // Mapped once: a second load reads the new numbers as they stand.
  prefs.SaveToPrefFile(varModule::SettingsKey("Colors"), "WordColorNumber", "2");
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Settings.WordColorNumber, 2);
}

TEST_F(UserSettingsTest, StoredValuesAreNormalisedOnLoad) {
  struct Case {
    const char* group;
    const char* name;
    const char* stored;
    std::function<std::string()> loaded;
    const char* expected;
  };
  const app::UserSettings& s = app::Settings;
  auto num = [](auto v) { return std::to_string(v); };
  const Case cases[] = {
      {"Speech", "ReadMode", "self-paced", [&] { return s.ReadMode; }, "Self-paced"},
      {"Speech", "ReadMode", "Heading", [&] { return s.ReadMode; }, "Continuous"},
      {"Speech", "ReadUnit", "paragraph", [&] { return s.ReadUnit; }, "Paragraph"},
      {"StudySkills", "HighlightLineBreaksEnable", "7", [&] { return num(s.HighlightLineBreaksEnable); }, "1"},
      {"Scan", "OCREngineCode", "0", [&] { return num(s.OCREngineCode); }, "1"},
      {"User", "DictionaryInUse", "12", [&] { return num(s.DictionaryInUse); }, "0"},
      {"User", "DictionaryInUse", "16", [&] { return num(s.DictionaryInUse); }, "16"},
      {"Printing", "TopMargin", "2.5cm", [&] { return zt::vb::CStr(s.TopMargin); }, "2.5"},
      {"Printing", "LeftMargin", "", [&] { return zt::vb::CStr(s.LeftMargin); }, "1"},
      {"StudySkills", "GrayHighlightIndent", "0.25", [&] { return zt::vb::CStr(s.HighlightIndent[5]); }, "0.25"},
      // Insert texts come back from their quotes, blanks kept.
      {"StudySkills", "YellowHighlightInsert", "\"%I. \"", [&] { return s.HighlightInsert[0]; }, "%I. "},
      {"StudySkills", "GreenHighlightInsert", "\"\"", [&] { return s.HighlightInsert[1]; }, ""},
      {"StudySkills", "CyanHighlightInsert", "%a)", [&] { return s.HighlightInsert[2]; }, "%a)"},
      {"Scan", "ScanBrightness", "abc", [&] { return num(s.ScanBrightness); }, "140"},
      // A colour that is no number takes its default; the row's others still load.
      {"Colors", "TextColorNumber", "blue", [&] { return num(s.TextColorNumber); }, "0"},
  };
  for (const Case& c : cases) {
    Store(std::string("[") + c.group + "]\n" + c.name + "=" + c.stored + "\n");
    app::Settings = {};
    varModule::LoadSettings(&bar, sink, prefs);
    EXPECT_EQ(c.loaded(), c.expected) << c.name << "=" << c.stored;
  }
  // The colour JPEG choice the user made is kept, not replaced.
  Store("[Scan]\nColorImageQuality=1\n");
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Settings.ColorImageQuality, 1);
  EXPECT_EQ(Stored("Scan", "ColorImageQuality"), "1");
  // The dictionary in use only serves as the English one's default.
  Store("[User]\nDictionaryInUse=16\n");
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Settings.EnglishDictionary, 16);
  // An empty margin takes the default, written back.
  EXPECT_EQ(Stored("Printing", "LeftMargin"), "1.0");
  // A colour that is no number fails alone: the row's others still load.
  Store("[Colors]\nNewColors=True\nTextColorNumber=blue\nWordColorNumber=9\n");
  reports.clear();
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Settings.TextColorNumber, 0);
  EXPECT_EQ(app::Settings.WordColorNumber, 9);
  EXPECT_EQ(reports, std::vector<std::string>{"LoadSettings"});
}

TEST_F(UserSettingsTest, MachineValuesAreClampedAndAFailedConversionIsReported) {
  const std::pair<const char*, int> thresholds[] = {{"150", 65}, {"-3", 65}, {"100", 100}, {"0", 0}};
  for (const auto& [stored, expected] : thresholds) {
    Machine("User", "ColorThreshold", stored);
    varModule::LoadSettings(&bar, sink, prefs);
    EXPECT_EQ(app::Settings.ColorThreshold, expected) << stored;
  }
  EXPECT_TRUE(reports.empty()) << reports.front();
  Machine("User", "ColorThreshold", "lots");
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Settings.ColorThreshold, 65);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "LoadSettings");
}

TEST_F(UserSettingsTest, CommandLineOverridesChangeOnlyTheVariables) {
  Store("[Scan]\nPageOrientationCode=3\nDespeckle=False\nDeskew=True\n");
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Derived.ScanRotation, 180);
  EXPECT_FALSE(app::Derived.AutoRotation);
  app::CommandLine.PageOrientationOverride = 5;
  app::CommandLine.DespeckleOverride = 1;
  app::CommandLine.DeskewOverride = 0;
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Settings.PageOrientationCode, 5);
  EXPECT_EQ(app::Derived.ScanRotation, 0);
  EXPECT_TRUE(app::Derived.AutoRotation);
  EXPECT_TRUE(app::Settings.Despeckle);
  EXPECT_FALSE(app::Settings.Deskew);
  EXPECT_EQ(Stored("Scan", "PageOrientationCode"), "3");
  EXPECT_EQ(Stored("Scan", "Despeckle"), "False");
}

TEST_F(UserSettingsTest, ADamagedFileGivesDefaultsWithOneReportAndIsKeptAside) {
  const char damaged[] = "[Fonts]\nFontSize=\xff\xfe\x01garbage\n\x80\x81\x82\x83\n";
  Store(std::string(damaged, sizeof damaged - 1));
  varModule::LoadSettings(&bar, sink, prefs);
  EXPECT_EQ(app::Settings.FontSize, 18);
  ASSERT_EQ(reports.size(), 1u) << reports.back();
  EXPECT_NE(reports[0].find("damaged"), std::string::npos);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(app::Paths.SettingsFolder))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(Stored("Fonts", "FontName"), "Arial");  // the defaults are written back
}

TEST_F(UserSettingsTest, AFullDiskKeepsTheFileWholeAndTheValuesInMemoryWithOneReport) {
  // The machine values exist already, so only the user's file is written.
  varModule::LoadSettings(&bar, sink, prefs);
  const std::string before = "[Fonts]\nFontSize=24\n";
  Store(before);
  reports.clear();
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 256;  // no file beyond 256 bytes: the disk is full
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  varModule::LoadSettings(&bar, sink, prefs);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(app::Settings.FontSize, 24);
  EXPECT_EQ(app::Settings.FontName, "Arial");
  EXPECT_EQ(zt::files::ReadFile(file).value_or("<unreadable>"), before);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("for this run only"), std::string::npos);
  for (const auto& e : fs::directory_iterator(app::Paths.SettingsFolder))
    EXPECT_EQ(e.path().filename().string(), "ZTessalySettings.zqs");  // no temp left
}

TEST(UserSettingsHelpers, DictionaryLanguagesRmbDefaultsAndColourSchemes) {
  EXPECT_TRUE(varModule::DictionaryMatchesLanguage(64, 9));
  // A Windows language number keeps its primary language in the low 10 bits: 1036 is 1024 + 12, so
  // it counts as language 12.
  EXPECT_TRUE(varModule::DictionaryMatchesLanguage(12, 1036));  // by primary language
  EXPECT_FALSE(varModule::DictionaryMatchesLanguage(12, 9));
  EXPECT_TRUE(varModule::DictionaryMatchesLanguage(66, 10));
  EXPECT_FALSE(varModule::DictionaryMatchesLanguage(0, 22));
  int shown = 0;
  for (int i = 0; i < app::kRmbItemCount; ++i) shown += varModule::RMBItemShownByDefault(i);
  // Each item shown adds 1, so 17 of the items are on by default. A new item in the menu changes
  // this sum and has to be counted here.
  EXPECT_EQ(shown, 50 - 1 - 4 - 28);
  varModule::SetImageColorScheme(4);
  EXPECT_EQ(app::Derived.ImageWordHighlightColor, 12);
  EXPECT_EQ(app::Derived.ImageUnitHighlightColor, 13);
  varModule::SetImageColorScheme(9);
  EXPECT_EQ(app::Derived.ImageWordHighlightColor, 12);
}

}  // namespace
