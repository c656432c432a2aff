// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/users.h"
#include "app/core/tests/nullcore.h"

#include <gtest/gtest.h>

#include "app/core/tests/fakewindows.h"

#include "platform/testing/notices.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/folderhelpers.h"
#include "app/core/application.h"
#include "app/core/messagehook.h"
#include "app/core/registrysettings.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace varModule {
namespace {

namespace fs = std::filesystem;
using zt::registry::RegistryControl;

// Fresh roots, folders set up as start-up sets them, and a message box
// that answers from a script and remembers what it was shown.
class UsersTest : public ::testing::Test {
 protected:
  // The paths, flags and names are globals shared with other tests, so each one used here gets a
  // known value. ProgramFolder is set after InitDefaultPaths so that the default does not replace
  // it.
  void SetUp() override {
    RegistryControl::Reset();
    app::InitDefaultPaths();
    app::Paths.ProgramFolder = roots_.Base() + "/program";
    fs::create_directories(app::Paths.ProgramFolder);
    app::WindowsUserName = "ann";
    app::CurrentUserName.clear();
    app::CommandLine = {};
    windows_ = {};
    app::CopyUserFolderTemplateOn = true;
    app::SuppressUserNameList = false;
    // Keeps the text and the prompt of every notice, with "(none)" for a missing prompt, so that
    // both lists stay the same length and one index fits both. Answers are used up from the front,
    // and once the script is empty each box gets 1.
    notices_.answer = [this](const zt::Notice& n) {
      shown_.push_back(n.text);
      prompts_.push_back(n.prompt.value_or("(none)"));
      const int a = answers_.empty() ? 1 : answers_.front();
      if (!answers_.empty()) answers_.erase(answers_.begin());
      return a;
    };
  }
  void TearDown() override {
    // The window hooks capture locals of the finished test, so they are dropped here.
    windows_ = {};
    app::CommandLine = {};
    RegistryControl::Reset();
  }
  void SetUserSetting(const std::string& name, const std::string& value) {
    SaveRegistrySetting(SettingsKey("User"), name, value);
  }
  std::string Docs() const { return roots_.Base() + "/documents"; }
  // Start-up's folder steps.
  bool Layout() {
    // The order matters: the fixed paths come first, then the choice of tree sets
    // SharedFolderLayout, and that flag picks the set-up that follows. A refused choice ends the
    // steps before any user path is set.
    SetFixedPaths();
    if (!SetTraditionalDirectories(windows_)) return false;
    if (app::SharedFolderLayout)
      SetupTraditionalPaths();
    else
      SetupNonTraditionalPaths(noPrediction_);
    return true;
  }
  void SharedLayoutWithUsers(const std::vector<std::string>& users) {
    // The shared tree must exist before Layout runs, because finding it is what selects the shared
    // layout.
    const std::string shared = Docs() + "/Zandrel Educational Systems/Zandrel Tessaly";
    for (const auto& u : users) fs::create_directories(shared + "/" + u);
    // Makes the tree when the list of users is empty; otherwise the loop has already made it.
    fs::create_directories(shared);
    ASSERT_TRUE(Layout());
    ASSERT_TRUE(app::SharedFolderLayout);
  }

  // The windows and the network client this test hands the procedures:
  // no server unless the test names one.
  app::testing::FakeStartupWindows windows_;
  app::testing::NullUserPorts noServer_;
  // A pointer, so that a test can put a network of its own in place of the server-less one without
  // changing Logon.
  app::UserPorts* users_ = &noServer_;
  app::testing::NullUserFolderPrediction noPrediction_;
  PrefFileModule::PrefFiles prefs_;
  bool Logon(const std::string& previous, bool& change) {
    return UserLogon(previous, change, windows_, *users_, noPrediction_, prefs_);
  }
  zt::testing::ScopedRoots roots_;
  zt::testing::RecordedNotices notices_;
  std::vector<std::string> shown_;
  std::vector<std::string> prompts_;  // the spoken prompt of each, "(none)" without
  std::vector<int> answers_;
};

// With only the account's own tree there is nobody to choose: documents lie directly in UsersRoot,
// while settings and user data go to the product data folder.
TEST_F(UsersTest, AccountWithOnlyItsOwnTreeLogsOnWithoutAQuestion) {
  ASSERT_TRUE(Layout());
  EXPECT_FALSE(app::SharedFolderLayout);
  EXPECT_EQ(app::Paths.UsersRoot, Docs() + "/Zandrel Tessaly");
  EXPECT_TRUE(DirExists(app::Paths.UsersRoot));
  EXPECT_EQ(app::Paths.UserDocumentFolder, app::Paths.UsersRoot);
  EXPECT_EQ(app::Paths.DownloadFolder, app::Paths.UsersRoot + "/Download");
  EXPECT_EQ(app::Paths.UserDataFolder, app::Paths.ProductDataFolder);
  EXPECT_EQ(app::Paths.SettingsFolder, app::Paths.ProductDataFolder);
  bool change = false;
  EXPECT_TRUE(Logon("", change));
  EXPECT_EQ(app::CurrentUserName, "ann");
  EXPECT_TRUE(shown_.empty());
}

// The account's own tree knows no other user: a name given with -user is
// told, and the account logs on.
TEST_F(UsersTest, AnotherUserOnTheCommandLineOfAnAccountIsTold) {
  ASSERT_TRUE(Layout());
  ASSERT_FALSE(app::SharedFolderLayout);
  bool change = false;
  // "ANN" is the account "ann" in capitals and brings no message. "BEN" brings exactly one, but
  // the log-on still succeeds as "ann".
  for (const char* given : {"ANN", "BEN"}) {
    shown_.clear();
    app::CommandLine.UserName = given;
    EXPECT_TRUE(Logon("", change));
    EXPECT_EQ(app::CurrentUserName, "ann");
    EXPECT_EQ(shown_.size(), std::string(given) == "ANN" ? 0u : 1u) << given;
  }
  EXPECT_EQ(shown_.back(), "User name given on command line does not exist.");
}

TEST_F(UsersTest, OldSharedTreeGivesTheSharedLayout) {
  SharedLayoutWithUsers({"BOB"});
  EXPECT_EQ(app::Paths.UsersRoot, Docs() + "/Zandrel Educational Systems/Zandrel Tessaly");
  // No user has been chosen yet. In this layout the document folder is set when a user's folders
  // are selected.
  EXPECT_EQ(app::Paths.UserDocumentFolder, "");
  EXPECT_EQ(app::Paths.ProductDataFolder, "");
  // The program users' files lie beside the machine's shared data: the
  // program's own data is read-only once installed.
  EXPECT_EQ(app::Paths.SettingsFolder, app::Paths.CommonDataFolder + "/Settings");
  EXPECT_NE(app::Paths.SettingsFolder, app::Paths.MasterSettingsFolder);
  // The shared layout has no product data folder: the log goes to temp
  // when the common folder cannot be used.
  app::Paths.CommonDataFolder = roots_.Base() + "/a file";
  // A plain file where the folder should be keeps the common data folder from being used, which
  // forces the way to the temp folder.
  zt::testing::WriteFile(app::Paths.CommonDataFolder, "x");
  EXPECT_EQ(GetWritableDataFolder(), app::Paths.TempFolder);
}

TEST_F(UsersTest, TwoDifferentTreesAskWhichToUse) {
  fs::create_directories(Docs() + "/Zandrel Tessaly");
  fs::create_directories(roots_.Base() + "/elsewhere");
  // The slash at the end is deliberate: the window must be given the path without it.
  SetUserSetting("MyDocumentsLocation", roots_.Base() + "/elsewhere/");
  std::string first, second;
  windows_.ShowWhichDir_ = [&](const std::string& a, const std::string& b, bool& shared) {
    first = a;
    second = b;
    // The window answers twice: shared says which tree was picked, and the return value says
    // whether a choice was made at all.
    shared = true;
    return true;
  };
  ASSERT_TRUE(Layout());
  EXPECT_EQ(first, Docs() + "/Zandrel Tessaly");
  EXPECT_EQ(second, roots_.Base() + "/elsewhere");
  EXPECT_TRUE(app::SharedFolderLayout);
  windows_.ShowWhichDir_ = [&](const std::string&, const std::string&, bool&) { return false; };
  // The steps are run by hand this time, and the refusal must come back as false from the step
  // that opened the window.
  SetFixedPaths();
  EXPECT_FALSE(SetTraditionalDirectories(windows_));
}

// Skipping the window takes both the setting and a tree in which BOB has the only user folder.
// With that single user, changing users is not allowed either.
TEST_F(UsersTest, SkipSignOnUserWithTheOnlyFolderLogsOnWithoutTheWindow) {
  SharedLayoutWithUsers({"BOB"});
  SetUserSetting("SkipSignOnUser", "BOB");
  int windows = 0;
  windows_.ShowUserNameWindow_ = [&] { ++windows; };
  bool change = false;
  EXPECT_TRUE(Logon("", change));
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(app::CurrentUserName, "BOB");
  EXPECT_EQ(app::Paths.UserDataFolder, app::Paths.UsersRoot + "/BOB");
  EXPECT_FALSE(ChangeUserAllowed());
}

// A second user folder is enough to bring the window back although the setting still names BOB.
TEST_F(UsersTest, SkipSignOnUserWithTwoFoldersOpensTheWindow) {
  SharedLayoutWithUsers({"BOB", "CAROL"});
  SetUserSetting("SkipSignOnUser", "BOB");
  int depthInWindow = 0;
  windows_.ShowUserNameWindow_ = [&] {
    // Read while the window is open: the log-on counts itself as one modal dialog and must bring
    // the depth back to 0 afterwards.
    depthInWindow = app::ModalDialogDepth();
    // The window returns its result through these two globals, not through a return value.
    app::CandidateUserName = "CAROL";
    app::UserNameCancelled = false;
  };
  bool change = false;
  EXPECT_TRUE(Logon("", change));
  EXPECT_EQ(app::CurrentUserName, "CAROL");
  EXPECT_EQ(depthInWindow, 1);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  // Choosing the same user again changes nothing.
  change = true;
  // False here means that no change took place, not that the log-on failed: CAROL stays the
  // current user, and the candidate name is emptied.
  EXPECT_FALSE(Logon("CAROL", change));
  EXPECT_EQ(app::CurrentUserName, "CAROL");
  EXPECT_EQ(app::CandidateUserName, "");
}

TEST_F(UsersTest, UserFoldersAreFoundWithoutRegardToCase) {
  // Made with the case the user typed, logged on in capitals.
  SharedLayoutWithUsers({"ann"});
  EXPECT_TRUE(SelectUserFolders("ANN", noPrediction_));
  // The path must carry the spelling on disk, "ann", since a file system that tells case apart
  // would not find "/ANN".
  EXPECT_EQ(app::Paths.UserDocumentFolder, app::Paths.UsersRoot + "/ann");
}

// Word prediction lets the user's databases go while the folders are
// still the user's before, and only when the folders change.
TEST_F(UsersTest, AChangeOfUserFoldersUnloadsWordPredictionFirst) {
  SharedLayoutWithUsers({"ANN", "BOB"});
  ASSERT_TRUE(SelectUserFolders("ANN", noPrediction_));
  struct Prediction final : app::UserFolderPrediction {
    // Notes which folder was current at the moment of the call. Had the paths been switched first,
    // it would note BOB's folder instead of ANN's.
    void UnloadWordPrediction() override { foldersAtUnload.push_back(app::Paths.UserDocumentFolder); }
    std::vector<std::string> foldersAtUnload;
  } prediction;
  // An unknown user fails before anything is unloaded, so a refused change leaves word prediction
  // as it was.
  EXPECT_FALSE(SelectUserFolders("NOBODY", prediction));
  EXPECT_TRUE(prediction.foldersAtUnload.empty());
  EXPECT_TRUE(SelectUserFolders("BOB", prediction));
  EXPECT_EQ(prediction.foldersAtUnload, (std::vector<std::string>{app::Paths.UsersRoot + "/ANN"}));
  EXPECT_EQ(app::Paths.UserDocumentFolder, app::Paths.UsersRoot + "/BOB");
}

TEST_F(UsersTest, NamesNeverPointOutsideTheUsersFolder) {
  SharedLayoutWithUsers({"BOB"});
  // Names with a special meaning in a path, names with a slash, and the empty name. Looking up,
  // testing and adding must each refuse them, so that no name can lead out of UsersRoot.
  for (std::string name : {"..", ".", "a/b", "../BOB", ""}) {
    EXPECT_EQ(UserFolderPath(name), "") << name;
    EXPECT_FALSE(UserFolderExists(name)) << name;
    EXPECT_FALSE(AddNewUserFolder(name, false, windows_, prefs_)) << name;
  }
  EXPECT_FALSE(fs::exists(app::Paths.UsersRoot + "/b"));
  // A command-line user ".." names no user.
  app::CommandLine.UserName = "..";
  bool change = false;
  // In the shared layout a name without a user refuses the log-on, whereas in an account's own
  // tree the account logs on after the message.
  EXPECT_FALSE(Logon("", change));
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back(), "User name given on command line does not exist.");
}

// An account name may hold letters, digits, blanks and dots, but not dots and blanks alone. The
// hyphen and the accented letter are refused, and an empty name passes without a message.
TEST_F(UsersTest, NewAccountNames) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"Ann Smith", true}, {"J.R. 2", true}, {"", true},     {"ann-marie", false},
      {"..", false},       {". .", false},   {"a/b", false}, {"Zoë", false},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the single message counted below belongs to this name.
    shown_.clear();
    EXPECT_EQ(ValidateNewAccountName(c.name), c.ok) << c.name;
    if (!c.ok) {
      ASSERT_EQ(shown_.size(), 1u) << c.name;
      EXPECT_EQ(shown_[0], "Invalid characters entered, please try again.");
    }
  }
}

// The rules differ from those for a new account: a hyphen is accepted here, and an empty entry is
// refused with a message of its own.
TEST_F(UsersTest, NamesTypedInTheUserNameWindow) {
  struct Case {
    const char* entry;
    bool ok;
    const char* message;
  } cases[] = {
      {"ann-marie", true, nullptr},
      {"", false, "Please enter your user name"},
      {"who?", false, "Invalid characters entered, please try again"},
      {"a:b", false, "Invalid characters entered, please try again"},
      {"José", false, "Invalid characters entered, please try again"},
      {"..", false, "Invalid characters entered, please try again"},
  };
  for (const Case& c : cases) {
    shown_.clear();
    EXPECT_EQ(UserNameIsValid(c.entry), c.ok) << c.entry;
    if (c.message) {
      ASSERT_EQ(shown_.size(), 1u) << c.entry;
      EXPECT_EQ(shown_[0], c.message);
    }
  }
  // The first 25 characters are the letters a to x and the blank. The blank at the end is dropped
  // as well, so 24 characters remain.
  std::string entry = "abcdefghijklmnopqrstuvwx yz";  // 27 characters
  // The 6 accepts the offer; without it the box would get the fixture's default answer of 1.
  answers_ = {6};
  EXPECT_TRUE(UserNameIsValidEntry(entry));
  EXPECT_EQ(entry, "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(shown_.back(),
            "Maximum length of 25 characters exceeded.  OK to change user name to "
            "'abcdefghijklmnopqrstuvwx'?");
  EXPECT_EQ(prompts_.back(), "Press Enter to truncate the user name");
}

// The limit is 20 here, not the 25 of the user name window: from 26 letters A to T remain.
TEST_F(UsersTest, AddingALongNameOffersItsFirstTwentyCharacters) {
  SharedLayoutWithUsers({});
  std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // One answer for each question: first the shortening, then the adding. The second question must
  // already show the shortened name, and the caller's string is changed as well.
  answers_ = {6, 6};
  EXPECT_TRUE(AskIfAddNewUser(name));
  EXPECT_EQ(name, "ABCDEFGHIJKLMNOPQRST");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1], "User 'ABCDEFGHIJKLMNOPQRST' is not on file.  Add?");
  EXPECT_EQ(prompts_, (std::vector<std::string>{"Press Enter to truncate the user name",
                                                "Press Enter to add a new user"}));
}

// The question names the folder the user gets and this computer's
// account, not another system's ("the current windows user").
TEST_F(UsersTest, AddingAUserNamesItsFolderAndThisComputersAccount) {
  ASSERT_TRUE(Layout());
  ASSERT_FALSE(app::SharedFolderLayout);
  app::WindowsUserName = "ann";
  std::string name = "ERIC";
  answers_ = {6};
  EXPECT_TRUE(AskIfAddNewUser(name));
  ASSERT_FALSE(shown_.empty());
  // Lower case first, so that the word is found in any spelling.
  EXPECT_EQ(zt::text::LCase(shown_.back()).find("windows"), std::string::npos) << shown_.back();
  EXPECT_NE(shown_.back().find("\"" + app::Paths.UsersRoot + "\""), std::string::npos) << shown_.back();
  EXPECT_NE(shown_.back().find("account"), std::string::npos) << shown_.back();
}

TEST_F(UsersTest, NewUserFolderGetsTheTemplateFilesButNotItsFolders) {
  SharedLayoutWithUsers({});
  const std::string tmpl = roots_.Base() + "/template/";
  // The subfolder is there to show that only the template's files are copied.
  fs::create_directories(tmpl + "Sub");
  zt::testing::WriteFile(tmpl + "Welcome.znd", "hello");
  app::Paths.UserTemplateFolder = tmpl;
  std::string name = "DORA";
  // The counter is a global that other steps change too, so only the difference is checked.
  const int before = app::UserFolderCount;
  EXPECT_TRUE(AddNewUserFolder(name, false, windows_, prefs_));
  EXPECT_EQ(app::UserFolderCount, before + 1);
  EXPECT_EQ(zt::testing::ReadFile(app::Paths.UsersRoot + "/DORA/Welcome.znd"), "hello");
  EXPECT_FALSE(fs::exists(app::Paths.UsersRoot + "/DORA/Sub"));
}

// The folder "download" is left out although it is in lower case. "ann" is listed as the account
// itself without having a folder here, which is why two names stand against a folder count of 1.
TEST_F(UsersTest, UserListLeavesOutDownloadAndFiles) {
  ASSERT_TRUE(Layout());
  fs::create_directories(app::Paths.UsersRoot + "/ERIC");
  fs::create_directories(app::Paths.UsersRoot + "/download");
  zt::testing::WriteFile(app::Paths.UsersRoot + "/notes.txt", "");
  const std::vector<std::string> names = GetUserNameList(*users_);
  EXPECT_EQ(names, (std::vector<std::string>{"ann", "ERIC"}));
  EXPECT_EQ(app::UserFolderCount, 1);
}

TEST_F(UsersTest, NetworkLogOn) {
  SharedLayoutWithUsers({"BOB"});
  // The server refuses the command-line user.
  app::CommandLine.UserName = "BOB";
  // Connected to a server that refuses every log-on. BOB has a folder, but with a connection the
  // server's answer decides.
  struct Network final : app::testing::NullUserPorts {
    bool IsConnectedToServer() override { return true; }
    bool LogOnToServer(const std::string&) override { return false; }
    bool GetNetworkUserName(const std::string& previous) override { return pick(previous); }
    // Replaceable, so that the one network object can behave differently in each part of the test.
    std::function<bool(const std::string&)> pick = [](const std::string&) { return false; };
  } network;
  users_ = &network;
  bool change = false;
  EXPECT_FALSE(Logon("", change));
  // The network log-on window names a user without a folder: it is made.
  app::CommandLine.UserName.clear();
  network.pick = [](const std::string&) {
    // The network window sets the current user itself and reports success. Logon then has to make
    // the missing folder and select it.
    app::CurrentUserName = "NED";
    return true;
  };
  EXPECT_TRUE(Logon("", change));
  EXPECT_EQ(app::CurrentUserName, "NED");
  EXPECT_EQ(app::Paths.UserDocumentFolder, app::Paths.UsersRoot + "/NED");
  // A refused network log-on keeps a previous user.
  network.pick = [](const std::string&) { return false; };
  change = true;
  // With a previous user a refusal still counts as success and NED stays. In the first part there
  // was no one to go back to.
  EXPECT_TRUE(Logon("NED", change));
  EXPECT_EQ(app::CurrentUserName, "NED");
}

TEST_F(UsersTest, PatchCleanUp) {
  const std::string patches = app::Paths.ProgramFolder + "/Patches/";
  fs::create_directories(patches + "Completed Patches");
  // B and C also get a copy under "Completed Patches" and A does not, so only A is still waiting.
  // It comes first by name, which shows that it does not end the clean-up early.
  for (const char* f : {"A.exe", "B.exe", "C.exe"}) zt::testing::WriteFile(patches + f, "p");
  zt::testing::WriteFile(patches + "Completed Patches/B.exe", "p");
  zt::testing::WriteFile(patches + "Completed Patches/C.exe", "p");
  CleanUpPatches();
  // A patch without a completed copy stays and no longer keeps the others.
  EXPECT_TRUE(fs::exists(patches + "A.exe"));
  EXPECT_FALSE(fs::exists(patches + "B.exe"));
  EXPECT_FALSE(fs::exists(patches + "C.exe"));
}

}  // namespace
}  // namespace varModule
