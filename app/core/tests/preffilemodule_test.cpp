// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/tests/nullcore.h"

#include <gtest/gtest.h>

#include "platform/testing/notices.h"
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <vector>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/messagehook.h"
#include "app/core/networkprefs.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace {

namespace fs = std::filesystem;

// Checks the preference files: where they lie, how they are made from a master, how defaults and
// batches are written, and when a server answers instead. FakeServer is an in-memory store that a
// test hands to a second PrefFiles, while the fixture's own prefs has no store. Both find the same
// user file through the global paths and user name, so one can check what the other wrote. SetUp
// must set those globals before a test touches a file.
class FakeServer : public app::NetworkPrefStore {
 public:
  bool IsConnected() override { return connected; }
  std::string Get(std::string_view v, std::string_view s, std::string_view,
                  std::string_view file) override {
    // Noted before the lookup, so the list shows each question asked, answered or not.
    files.emplace_back(file);
    auto it = values.find(std::string(s) + "/" + std::string(v));
    // "~" stands for no value and sends the caller on to the file; a stored empty text is returned
    // as it is and counts as an answer.
    return it == values.end() ? "~" : it->second;
  }
  bool Save(std::string_view v, std::string_view s, std::string_view value,
            std::string_view file) override {
    files.emplace_back(file);
    // A refused value leaves the map alone, though the attempt is already in files.
    if (!accepts) return false;
    values[std::string(s) + "/" + std::string(v)] = std::string(value);
    return true;
  }
  bool connected = true;
  bool accepts = true;
  std::map<std::string, std::string> values;
  std::vector<std::string> files;
};

class PrefFileModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, because the two folders set below replace what it fills in.
    app::InitDefaultPaths();
    app::CommandLine = {};
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    // This folder is named but not created: the user's file has to come into being through the
    // code under test.
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    fs::create_directories(app::Paths.MasterSettingsFolder);
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs",
                           "[View]\nFontSize=18\n");
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalyLocalSettings.zqs",
                           "[Local]\nA=1\n");
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = false;
    // The missing-master message is shown once and then held back, so that memory has to be
    // cleared for each test, as does the file cache below.
    PrefFileModule::ResetPrefFileMessages();
    zt::prefs::PreferenceFile::ForgetCache();
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
    // Runs for each notice shown, so the style is checked in every test that causes one.
    notices.answer = [this](const zt::Notice& n) {
      messages.push_back(n.text);
      EXPECT_EQ(n.style, app::kMbOk | app::kMbCritical);
      return 1;
    };
  }
  void TearDown() override {
    zt::SetReporter(nullptr);
    app::CurrentUserName.clear();
  }
  // Reads the text on disk, so a test sees what was really written and not a value still held in
  // memory.
  std::string UserFileText() { return zt::testing::ReadFile(prefs.FindPrefFile()); }

  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  PrefFileModule::PrefFiles prefs;
  std::vector<std::string> reports, messages;
  const std::string view = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\View";
};

TEST_F(PrefFileModuleTest, SectionIsTheLastKeyComponent) {
  EXPECT_EQ(PrefFileModule::StripRegFormatting("SOFTWARE\\ZNDL\\Zandrel Tessaly\\StudySkills"),
            "StudySkills");
  EXPECT_EQ(PrefFileModule::StripRegFormatting("Plain"), "Plain");
  EXPECT_EQ(PrefFileModule::StripRegFormatting("SOFTWARE\\"), "");
  EXPECT_EQ(PrefFileModule::StripFilePath("/a/b/ZTessalySettings.zqs"), "ZTessalySettings.zqs");
  // Both kinds of slash end a folder name, so a Windows path is cut as well.
  EXPECT_EQ(PrefFileModule::StripFilePath("C:\\x\\y.zqs"), "y.zqs");
}

TEST_F(PrefFileModuleTest, FileLocationsOfBothLayoutsAndTheInstallRun) {
  EXPECT_EQ(PrefFileModule::PrefFilePathForUser("ann", false),
            app::Paths.SettingsFolder + "/ZTessalySettings.zqs");
  app::SharedFolderLayout = true;
  // In the shared layout several users' files lie in one folder, so the name carries the user in
  // capitals: "ann" gives "ANNZTessalySettings.zqs".
  EXPECT_EQ(PrefFileModule::PrefFilePathForUser("ann", false),
            app::Paths.SettingsFolder + "/ANNZTessalySettings.zqs");
  EXPECT_EQ(PrefFileModule::PrefFilePathForUser("ann", true),
            app::Paths.SettingsFolder + "/ANNZTessalyLocalSettings.zqs");
  // The shared layout is still on here, so this also shows that the install run wins over it:
  // temporary folder, no user prefix.
  app::CommandLine.InstallRun = true;
  EXPECT_EQ(PrefFileModule::PrefFilePathForUser("ann", false),
            app::Paths.TempFolder + "/ZTessalySettings.zqs");
}

TEST_F(PrefFileModuleTest, UserFileIsMadeFromTheMaster) {
  // The master's 18 beats the default of 12, which shows that the new file is a copy of the master
  // and not an empty one.
  EXPECT_EQ(prefs.GetFromPrefFile(view, "FontSize", 12), "18");
  EXPECT_TRUE(fs::exists(app::Paths.SettingsFolder + "/ZTessalySettings.zqs"));
  EXPECT_EQ(PrefFileModule::GetFromLocalPrefFile("X\\Local", "A", "0"), "1");
}

TEST_F(PrefFileModuleTest, DefaultsAreWrittenBackTyped) {
  EXPECT_EQ(prefs.GetIntFromPrefFile(view, "ThumbnailSize", 3), 3);
  EXPECT_TRUE(prefs.GetBoolFromPrefFile(view, "StatusBarOn", true));
  EXPECT_EQ(prefs.GetFromPrefFile(view, "Browser", ""), "");
  const std::string text = UserFileText();
  EXPECT_NE(text.find("ThumbnailSize=3\n"), std::string::npos);
  EXPECT_NE(text.find("StatusBarOn=True\n"), std::string::npos);
  EXPECT_EQ(text.find("Browser"), std::string::npos);  // empty default never written
}

// A part that keeps its own settings names the group: its section under
// the program's settings key, as the key paths' readers find it.
TEST_F(PrefFileModuleTest, AGroupsSettingsLiveInItsSection) {
  PrefFileModule::GroupSettings& settings = prefs;
  // Saved by group name and read back below by full key path: both ways must end in the same
  // section.
  settings.SaveSetting("StudySkills", "WPTrackCursor", "True");
  EXPECT_EQ(settings.Setting("StudySkills", "WPTrackCursor", "False"), "True");
  EXPECT_EQ(prefs.GetFromPrefFile(varModule::SettingsKey("StudySkills"), "WPTrackCursor"), "True");
  EXPECT_EQ(settings.Setting("Speech", "SpeakTypedWords", "False"), "False");
  const std::string text = UserFileText();
  EXPECT_NE(text.find("[StudySkills]"), std::string::npos);
  EXPECT_NE(text.find("SpeakTypedWords=False\n"), std::string::npos);  // the fallback written back
}

TEST_F(PrefFileModuleTest, EmptyStoredTextIsReplacedByTheDefault) {
  prefs.SaveToPrefFile(view, "HelpZoom", "");
  // In a file an empty text counts as no value, unlike an empty answer from the server, so 100 is
  // returned and stored.
  EXPECT_EQ(prefs.GetFromPrefFile(view, "HelpZoom", 100), "100");
  EXPECT_NE(UserFileText().find("HelpZoom=100\n"), std::string::npos);
}

TEST_F(PrefFileModuleTest, BadNumberGivesTheDefaultOneReportAndKeepsTheText) {
  prefs.SaveToPrefFile(view, "ThumbnailSize", "abc");
  // Text that is no number is handled unlike a missing value: the default 3 is returned but not
  // written back, so what the user had stays in the file.
  EXPECT_EQ(prefs.GetIntFromPrefFile(view, "ThumbnailSize", 3), 3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "GetIntFromPrefFile " + view + " ThumbnailSize abc");
  EXPECT_NE(UserFileText().find("ThumbnailSize=abc\n"), std::string::npos);
  prefs.SaveToPrefFile(view, "Flag", "perhaps");
  EXPECT_FALSE(prefs.GetBoolFromPrefFile(view, "Flag", false));
  EXPECT_EQ(reports.back(), "GetBoolFromPrefFile " + view + " Flag perhaps");
}

TEST_F(PrefFileModuleTest, QuotedSaveAndDelete) {
  prefs.SaveQuotedToPrefFile(view, "Name", "a b");
  // The quotes are part of the stored value and come back with it.
  EXPECT_EQ(prefs.GetFromPrefFile(view, "Name"), "\"a b\"");
  // Deleting by "name" removes "Name": keys are matched without regard to case.
  prefs.DelFromPrefFile(view, "name");
  EXPECT_EQ(prefs.GetFromPrefFile(view, "Name"), "");
  PrefFileModule::SaveToLocalPrefFile(view, "L", "1");
  PrefFileModule::DelFromLocalPrefFile(view, "L");
  EXPECT_EQ(PrefFileModule::GetFromLocalPrefFile(view, "L"), "");
  EXPECT_TRUE(reports.empty());
}

TEST_F(PrefFileModuleTest, ABatchHoldsItsWritesUntilCommitAndAnInnerOneLeavesThemToTheOuter) {
  using namespace PrefFileModule;
  const std::string before = UserFileText();
  const std::string localFile = FindLocalPrefFile();
  const std::string localBefore = zt::testing::ReadFile(localFile);
  {
    PendingWrites outer;
    {
      PendingWrites inner(&outer);
      EXPECT_EQ(prefs.GetIntFromPrefFile(view, "ThumbnailSize", 3, &inner), 3);  // the default, written back
      prefs.SaveToPrefFile(view, "FontSize", "24", &inner);
      SaveToLocalPrefFile(view, "L", "2", &inner);
      // Commit succeeds here without touching a file; the writes pass to the outer batch, whose
      // own Commit decides when they reach the disk.
      EXPECT_TRUE(inner.Commit());  // the outer one writes
    }
    // The three are the written-back ThumbnailSize default, FontSize, and L of the local file, so
    // one batch spans both files.
    EXPECT_EQ(outer.Pending(), 3u);
    EXPECT_EQ(UserFileText(), before);
    EXPECT_EQ(zt::testing::ReadFile(localFile), localBefore);
    // A read that is handed the batch sees its waiting value, 24, before the file has it.
    EXPECT_EQ(prefs.GetFromPrefFile(view, "FontSize", {}, &outer), "24");
    EXPECT_EQ(prefs.GetFromPrefFile(view, "FontSize"), "18");  // a call not handed it reads the file
    EXPECT_TRUE(outer.Commit());
    EXPECT_EQ(outer.Pending(), 0u);
    prefs.SaveToPrefFile(view, "HelpZoom", "90", &outer);  // after Commit, at once
    EXPECT_NE(UserFileText().find("HelpZoom=90\n"), std::string::npos);
  }
  const std::string text = UserFileText();
  EXPECT_NE(text.find("FontSize=24\n"), std::string::npos);
  EXPECT_NE(text.find("ThumbnailSize=3\n"), std::string::npos);
  EXPECT_EQ(GetFromLocalPrefFile(view, "L"), "2");
  EXPECT_TRUE(reports.empty());
}

TEST_F(PrefFileModuleTest, ReadOnlyFileLosesTheMarkAtTheFirstWrite) {
  // FindPrefFile comes first so that there is a file whose mode can be changed.
  const std::string f = prefs.FindPrefFile();
  ::chmod(f.c_str(), 0444);
  prefs.SaveToPrefFile(view, "FontSize", "20");
  EXPECT_EQ(prefs.GetFromPrefFile(view, "FontSize"), "20");
  struct stat st {};
  ::stat(f.c_str(), &st);
  // The owner's write bit must be back, not just the value stored.
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

TEST_F(PrefFileModuleTest, MissingMasterShowsTheMessageOnce) {
  fs::remove(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs");
  EXPECT_FALSE(prefs.AddNewSettingsFile("ANN"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Unable to create user preference file.  Can't find master preference file ' " +
                app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs'");
  // The second try fails and is reported like the first, but the user is not shown the message
  // again.
  EXPECT_FALSE(prefs.AddNewSettingsFile("ANN"));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(reports.back(), "AddNewSettingsFile ANN");
  // The local file shows nothing when its master is missing.
  fs::remove(app::Paths.MasterSettingsFolder + "/ZTessalyLocalSettings.zqs");
  EXPECT_FALSE(PrefFileModule::AddNewLocalSettingsFile("ANN"));
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PrefFileModuleTest, AnOlderPerUserFileIsTakenOver) {
  fs::create_directories(app::Paths.SettingsFolder);
  // This is the shared layout's file name, found although the per-user layout is on. It goes
  // before the master: FontSize reads 30, not 18.
  zt::testing::WriteFile(app::Paths.SettingsFolder + "/ANNZTessalySettings.zqs",
                         "[View]\nFontSize=30\n");
  EXPECT_TRUE(prefs.AddNewSettingsFile("ann"));
  EXPECT_EQ(prefs.GetFromPrefFile(view, "FontSize"), "30");
}

TEST_F(PrefFileModuleTest, NoUserNameIsReported) {
  app::CurrentUserName.clear();
  prefs.FindPrefFile();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], "FindPrefFile: no user name");
}

TEST_F(PrefFileModuleTest, NetworkModeAsksTheServerFirst) {
  FakeServer server;
  PrefFileModule::PrefFiles connected(&server);
  server.values["View/FontSize"] = "";
  EXPECT_EQ(connected.GetFromPrefFile(view, "FontSize", 12), "");  // "" is an answer
  // Zoom is not on the server and the named file does not exist, so the default 100 is used. The
  // server is told the bare file name, "Other.zqs", without its folders.
  EXPECT_EQ(connected.GetFromNamedPrefFile(view, "Zoom", 100, "/x/y/Other.zqs"), "100");
  // "~" fell back to the file, whose write-back went to the server again.
  EXPECT_EQ(server.values["View/Zoom"], "100");
  EXPECT_EQ(server.files.front(), "");
  EXPECT_EQ(server.files.back(), "Other.zqs");
  // The default of the user's own file goes back where it was asked for.
  server.files.clear();
  EXPECT_EQ(connected.GetFromPrefFile(view, "Width", 640), "640");
  // One entry is the question and the other the write-back of 640; the empty name stands for the
  // user's own file in both.
  EXPECT_EQ(server.files, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(server.values["View/Width"], "640");
  connected.SaveToPrefFile(view, "FontSize", "22");
  EXPECT_EQ(server.values["View/FontSize"], "22");
  EXPECT_TRUE(connected.AddNewSettingsFile("ANN"));
  // The local file is never shadowed.
  PrefFileModule::SaveToLocalPrefFile(view, "L", "1");
  EXPECT_EQ(server.values.count("View/L"), 0u);
}

TEST_F(PrefFileModuleTest, WithoutAnAnsweringServerTheUsersOwnFileServes) {
  FakeServer server;
  PrefFileModule::PrefFiles connected(&server);
  server.values["View/FontSize"] = "40";
  // Makes the user's file from the master before the refused value has to land in it.
  prefs.FindPrefFile();
  // A store that refuses a value sends it on to the file.
  server.accepts = false;
  connected.SaveToPrefFile(view, "Zoom", "150");
  EXPECT_EQ(server.values.count("View/Zoom"), 0u);
  EXPECT_EQ(prefs.GetFromPrefFile(view, "Zoom"), "150");
  // Once the server is gone the user's file answers, and the file is made
  // from the master when it is missing.
  server.connected = false;
  server.files.clear();
  // With the file gone, the next read must rebuild it: 18 can come neither from the server, which
  // holds 40, nor from the default, 12.
  fs::remove(prefs.FindPrefFile());
  EXPECT_EQ(connected.GetFromPrefFile(view, "FontSize", 12), "18");
  connected.SaveToPrefFile(view, "FontSize", "24");
  // The connection is checked before each call, so a lost server is not even asked, and its old
  // value of 40 stays.
  EXPECT_TRUE(server.files.empty());
  EXPECT_EQ(server.values["View/FontSize"], "40");
  // Preference files without a store never ask one, whatever another's does.
  server.connected = true;
  // Reads the 24 that the other object saved to the shared user file; asking the server, connected
  // again, would have given 40.
  EXPECT_EQ(prefs.GetFromPrefFile(view, "FontSize", 12), "24");
  EXPECT_TRUE(server.files.empty());
}

}  // namespace
