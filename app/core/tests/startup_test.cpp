// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/startup.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/core/application.h"

#include "app/core/tests/fakewindows.h"

#include <algorithm>

#include "platform/testing/notices.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/core/apppaths.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/users.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace varModule {
namespace {

using zt::registry::RegistryControl;

// Pieces count from 1, and a number outside the line, such as 0 or one past the last, gives an
// empty text. Only a blank directly followed by a minus sign splits, so the blank in "My
// Essay.znd" stays inside its piece.
TEST(CommandLine, PiecesSplitAtBlankMinusAndKeepTheirCase) {
  struct Case {
    const char* line;
    int n;
    const char* piece;
  } cases[] = {
      {"-in /Home/Ann/My Essay.znd -x", 1, "-in /Home/Ann/My Essay.znd"},
      {"-in /Home/Ann/My Essay.znd -x", 2, "-x"},
      {"-in /Home/Ann/My Essay.znd -x", 3, ""},
      {"/Docs/Book -Final.znd", 1, "/Docs/Book"},
      {"/Docs/Book -Final.znd", 2, "-Final.znd"},
      {"-x", 1, "-x"},
      {"", 1, ""},
      {"a", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LexicalModule::CmdLinePiece(c.line, static_cast<int16_t>(c.n)), c.piece)
        << c.line << " #" << c.n;
  }
}

// The value starts after the first blank or colon, whichever comes first: in "-in /a:b" the blank
// wins and the colon belongs to the path. "-inbox" has neither and so no value. Blanks around the
// value are dropped, and the switch may be in capitals.
TEST(CommandLine, SwitchValues) {
  struct Case {
    const char* piece;
    const char* value;
  } cases[] = {
      {"-in:/Home/A.znd", "/Home/A.znd"},
      {"-in /Home/A.znd", "/Home/A.znd"},
      {"-IN   /Home/A.znd ", "/Home/A.znd"},
      {"-inbox", ""},
      {"-in /a:b", "/a:b"},
      {"-user:Ann", "Ann"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSwitchValue(c.piece), c.value) << c.piece;
}

// In the last three columns -1 means that the line gave no override, while 0 and 1 switch
// despeckle and deskew off and on. Some switches match by their beginning: "-dpi" sets
// DeleteAfterOpen and "-deskewed" sets deskew. "-despeckle" must not be taken for "-d", nor
// "-inbox" for "-in".
TEST(CommandLine, TableOfSwitches) {
  struct Case {
    const char* line;
    std::string in, out, stat, user;
    bool install, exitAfter, del;
    int orientation, despeckle, deskew;
  } cases[] = {
      // A path keeps its capitals: the file system tells them apart.
      {"/Home/Ann/Essay.ZND", "/Home/Ann/Essay.ZND", "", "", "", false, false, false, -1, -1, -1},
      {"-in /a/In.znd -out /a/Out.znd -x", "/a/In.znd", "/a/Out.znd", "", "", false, true, false,
       -1, -1, -1},
      {"-user ann", "", "", "", "ANN", false, false, false, -1, -1, -1},
      {"-user", "", "", "", "", false, false, false, -1, -1, -1},
      {"-install", "", "", "", "", true, true, false, -1, -1, -1},
      {"-inbox", "", "", "", "", false, false, false, -1, -1, -1},
      {"-deskewed -dpi", "", "", "", "", false, false, true, -1, -1, 1},
      {"-nodeskew -despeckle", "", "", "", "", false, false, false, -1, 1, 0},
      {"-nodespeckle -rotate0", "", "", "", "", false, false, false, 1, 0, -1},
      {"-autorotate -verbose", "", "", "", "", false, false, false, 5, -1, -1},
      {"-stat /tmp/Stats.txt", "", "", "/tmp/Stats.txt", "", false, false, false, -1, -1, -1},
      // The part after a blank and a minus sign is a switch of its own.
      {"/Docs/Book -Final.znd", "/Docs/Book", "", "", "", false, false, false, -1, -1, -1},
      {"-in /a/First.znd -in /a/Second.znd", "/a/Second.znd", "", "", "", false, false, false, -1,
       -1, -1},
  };
  for (const Case& c : cases) {
    app::CommandLineText = c.line;
    // The parser reads one global and fills another. Nothing is reset between rows, so each row
    // also checks that the values of the row before are gone.
    ParseCommandLine();
    const auto& o = app::CommandLine;
    EXPECT_EQ(o.InFile, c.in) << c.line;
    EXPECT_EQ(o.OutFile, c.out) << c.line;
    EXPECT_EQ(o.StatFile, c.stat) << c.line;
    EXPECT_EQ(o.UserName, c.user) << c.line;
    EXPECT_EQ(o.InstallRun, c.install) << c.line;
    EXPECT_EQ(o.ExitAfterCommands, c.exitAfter) << c.line;
    EXPECT_EQ(o.DeleteAfterOpen, c.del) << c.line;
    EXPECT_EQ(o.PageOrientationOverride, c.orientation) << c.line;
    EXPECT_EQ(o.DespeckleOverride, c.despeckle) << c.line;
    EXPECT_EQ(o.DeskewOverride, c.deskew) << c.line;
  }
  // Two-page and browser starts are only ever set.
  app::CommandLineText = "-2page -firefox";
  ParseCommandLine();
  app::CommandLineText = "-x";
  // The second line names neither switch, yet both flags stay set.
  ParseCommandLine();
  EXPECT_TRUE(app::CommandLine.TwoPageStart);
  EXPECT_TRUE(app::CommandLine.BrowserStart);
  // Since parsing leaves those two flags standing, only this reset keeps them out of later tests.
  app::CommandLine = {};
}

// Here the system has already separated the arguments, so a blank inside one is part of the name
// and nothing is split again. "-in" and "-user" take the following argument as their value, and a
// user name is turned into capitals, as on a single line.
TEST(CommandLine, SeparateArgumentsAreTakenOneByOne) {
  struct Case {
    std::vector<std::string> args;
    const char* in;
    const char* user;
    bool exitAfter, del;
    // Empty by default, so that rows with a single file can leave it out.
    std::vector<std::string> more = {};
  };
  const Case cases[] = {
      // A file name with " -x" or " -d" in it is a file name, not a switch.
      {{"/Docs/Notes -x final.znd"}, "/Docs/Notes -x final.znd", "", false, false},
      {{"-in", "/Docs/Old -d copy.znd"}, "/Docs/Old -d copy.znd", "", false, false},
      {{"-x", "/Docs/A.znd"}, "/Docs/A.znd", "", true, false},
      {{"-d", "/Docs/A.znd", "-user", "ann"}, "/Docs/A.znd", "ANN", false, true},
      {{"-user:bob"}, "", "BOB", false, false},
      {{" leading blank.znd"}, " leading blank.znd", "", false, false},
      // Several files: the first, then the others in their order.
      {{"/Docs/A.znd", "B.txt", "-d", "/Docs/C.pdf"}, "/Docs/A.znd", "", false, true, {"B.txt", "/Docs/C.pdf"}},
      // A run with a command-line operation takes the first alone.
      {{"/Docs/A.znd", "/Docs/B.znd", "-x"}, "/Docs/A.znd", "", true, false},
  };
  for (const Case& c : cases) {
    ParseCommandLineArguments(c.args);
    const auto& o = app::CommandLine;
    EXPECT_EQ(o.InFile, c.in) << c.args[0];
    EXPECT_EQ(o.UserName, c.user) << c.args[0];
    EXPECT_EQ(o.ExitAfterCommands, c.exitAfter) << c.args[0];
    EXPECT_EQ(o.DeleteAfterOpen, c.del) << c.args[0];
    EXPECT_EQ(o.MoreFiles, c.more) << c.args[0];
  }
  app::CommandLine = {};
  EXPECT_NE(CommandLineHelp().find("-user NAME"), std::string::npos);
}

TEST(Version, TextsFromTheBuildText) {
  app::VersionNumberText = "1.00";
  app::MajorVersionText = "1";
  BuildVersionStrings();
  EXPECT_EQ(app::VersionDisplayText, "Version 1.00, Internal Release");
  // The expected text takes two characters from position 5, two from position 8, then the four at
  // the start, parted by slashes, and after a comma the eight from position 11. A change in the
  // layout of BuildText would break these offsets.
  EXPECT_EQ(app::BuildDetailsText, app::BuildText.substr(5, 2) + "/" + app::BuildText.substr(8, 2) +
                                       "/" + app::BuildText.substr(0, 4) + ", " +
                                       app::BuildText.substr(11, 8));
}

class StartupTest : public ::testing::Test {
 protected:
  // Every test begins like a fresh process: no instance lock, no user, no command line and a
  // registry reset. A lock left from an earlier start would otherwise make Main hand over instead
  // of running.
  void SetUp() override {
    // The program's data: its folder of master settings is what marks it.
    std::filesystem::create_directories(std::string(std::getenv("ZT_PROGRAM_DATA_DIR")) +
                                        "/Settings");
    RegistryControl::Reset();
    app::ReleaseInstanceLock();
    windows_ = {};
    app::CommandLine = {};
    app::CurrentUserName.clear();
  }
  void TearDown() override {
    app::ReleaseInstanceLock();
    // The hooks capture local variables of the test body by reference. Those are gone by now, so
    // the hooks are dropped before anything could call them.
    windows_ = {};
    app::CommandLine = {};
    RegistryControl::Reset();
  }
  // A start of the program over this test's windows, without a server.
  int Main(const std::string& line) { return varModule::Main(line, windows_, noServer_, noPrediction_, prefs_); }
  app::testing::FakeStartupWindows windows_;
  app::testing::NullUserPorts noServer_;
  app::testing::NullUserFolderPrediction noPrediction_;
  PrefFileModule::PrefFiles prefs_;
  zt::testing::ScopedRoots roots_;
};

// Plays the later instance in a forked child while this process holds the lock. The child can pass
// back only its exit status, so it checks its own outcome and title, and the parent checks what
// arrived in the registry.
TEST_F(StartupTest, SecondProcessHandsItsFileAndTheBrowserStartToTheRunningOne) {
  ASSERT_TRUE(app::AcquireInstanceLock());  // this process is the running instance
  for (const char* line : {"-in /Docs/My Essay.ZND -firefox", "Notes.txt"}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child starts with a copy of the parent's memory, so it resets the registry before it
      // acts as a process of its own.
      RegistryControl::Reset();
      const int rc = Main(line);
      // _exit ends the child at once, without the fixture's clean-up or the rest of the test run,
      // which belong to the parent.
      _exit(rc == 0 && app::Outcome == app::StartupOutcome::kHandedOver &&
                    app::AppTitle == "Duplicate Instance Zandrel Tessaly"
                ? 0
                : 1);
    }
    int status = 0;
    // Waiting for each child before the next fork fixes the order in which the two requests are
    // queued.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
  }
  RegistryControl::Reset();
  // Both requests queue up, in the order they came, each once.
  const auto requests = TakeHandOverRequests();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].file, "/Docs/My Essay.ZND");
  EXPECT_EQ(requests[0].commandLine, "-firefox");
  // A relative name is completed by the sender with its own working directory, which the child
  // shares with this process. The running instance could not tell later where "Notes.txt" was
  // meant to be.
  EXPECT_EQ(requests[1].file, std::string(cwd) + "/Notes.txt");
  EXPECT_EQ(requests[1].commandLine, "");
  // Taking the requests empties the queue, so a second call finds none.
  EXPECT_TRUE(TakeHandOverRequests().empty());
}

// Unlike the test before, all children run at the same time and the parent reads while they write.
// No request may be lost or delivered twice.
TEST_F(StartupTest, RequestsOfManyLaterInstancesAllArriveOnce) {
  ASSERT_TRUE(app::AcquireInstanceLock());
  constexpr int kInstances = 6;
  std::vector<pid_t> children;
  for (int i = 0; i < kInstances; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RegistryControl::Reset();
      Main("/Docs/" + std::to_string(i) + ".znd");
      _exit(app::Outcome == app::StartupOutcome::kHandedOver ? 0 : 1);
    }
    children.push_back(child);
  }
  // The running instance polls while they arrive.
  std::vector<std::string> got;
  // The limit on polls ends the loop even if a request never arrives; the comparison at the end
  // then fails instead of the test hanging.
  for (int polls = 0; got.size() < kInstances && polls < 2000; ++polls) {
    // The requests come from other processes, so the registry is reset before each look.
    RegistryControl::Reset();
    for (const auto& r : TakeHandOverRequests()) got.push_back(r.file);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryControl::Reset();
  // One more look after all children have ended picks up a request that came after the last poll,
  // and would also show a duplicate.
  for (const auto& r : TakeHandOverRequests()) got.push_back(r.file);
  // The children finish in no fixed order, so the names are sorted before comparing. With single
  // digits the text order is the same as the order of i.
  std::sort(got.begin(), got.end());
  std::vector<std::string> expected;
  for (int i = 0; i < kInstances; ++i) expected.push_back("/Docs/" + std::to_string(i) + ".znd");
  EXPECT_EQ(got, expected);
}

// The child checks only that it handed over. The capitals in ".ZND" are checked here, after the
// path has gone through the registry.
TEST_F(StartupTest, HandedOverPathKeepsItsCase) {
  ASSERT_TRUE(app::AcquireInstanceLock());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RegistryControl::Reset();
    Main("-in /Docs/My Essay.ZND");
    _exit(app::Outcome == app::StartupOutcome::kHandedOver ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  RegistryControl::Reset();
  const auto requests = TakeHandOverRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, "/Docs/My Essay.ZND");
}

// Lets two processes race for the lock. The pipe go holds both back until the parent releases them
// together, result brings back one message from each, and done keeps both alive until the parent
// has read both messages.
TEST_F(StartupTest, OfTwoStartedAtOnceExactlyOneRunsAndTheOtherHandsOver) {
  int go[2], result[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(result), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      // A read sees the end of a pipe only when every copy of its write end is closed, so the
      // child must give up its own copy or it would wait for itself.
      close(go[1]);
      char c;
      (void)!read(go[0], &c, 1);
      RegistryControl::Reset();
      Main(i == 0 ? "/Docs/A.znd" : "/Docs/B.znd");
      const char outcome = app::Outcome == app::StartupOutcome::kRunning      ? 'R'
                           : app::Outcome == app::StartupOutcome::kHandedOver ? 'H'
                                                                              : '?';
      // Two bytes, such as "AR" or "BH": which child, and how it started. A pipe does not mix
      // writes this small, so both children can share it.
      const char msg[2] = {static_cast<char>('A' + i), outcome};
      (void)!write(result[1], msg, 2);
      // The running one stays up until both have told how they started.
      close(done[1]);
      (void)!read(done[0], &c, 1);
      _exit(0);
    }
  }
  close(go[0]);
  // Closing the last write end is the starting signal: both children's reads return at once.
  close(go[1]);
  std::string runner, handed;
  for (int i = 0; i < 2; ++i) {
    char msg[2];
    // A child blocks until it is released, so these reads wait for the two messages in whichever
    // order they come.
    ASSERT_EQ(read(result[0], msg, 2), 2);
    (msg[1] == 'R' ? runner : handed) += msg[0];
  }
  close(done[0]);
  close(done[1]);  // both read the end of the pipe and end
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  // Two runners would mean that both got the lock, and none that both gave up.
  ASSERT_EQ(runner.size(), 1u) << runner << "/" << handed;
  ASSERT_EQ(handed.size(), 1u);
  RegistryControl::Reset();
  const auto requests = TakeHandOverRequests();
  ASSERT_EQ(requests.size(), 1u);
  // The queued file must be the loser's: if child B handed over, "/Docs/B.znd" is expected. It is
  // not known beforehand which one that is.
  EXPECT_EQ(requests[0].file, "/Docs/" + handed + ".znd");
}

// Each hook adds a letter, so "SFu" says splash, frame, splash unloaded, each once and in this
// order.
TEST_F(StartupTest, NormalStartShowsSplashThenFrame) {
  std::string order;
  windows_.ShowSplash_ = [&] { order += "S"; };
  windows_.ShowMainFrame_ = [&] { order += "F"; };
  windows_.UnloadSplash_ = [&] { order += "u"; };
  EXPECT_EQ(Main("/Docs/A.znd"), 0);
  EXPECT_EQ(app::Outcome, app::StartupOutcome::kRunning);
  EXPECT_EQ(order, "SFu");
  EXPECT_FALSE(app::SharedFolderLayout);
  // Without -user the program's user is the account's own name.
  EXPECT_EQ(app::CurrentUserName, app::WindowsUserName);
  EXPECT_TRUE(std::filesystem::is_directory(app::Paths.UsersRoot));
}

// The switch counts only when it is the entire line. Then the frame is left out, the splash still
// comes and goes, and the line is emptied.
TEST_F(StartupTest, WholeLineIeStartsWithoutTheFrame) {
  std::string order;
  windows_.ShowSplash_ = [&] { order += "S"; };
  windows_.ShowMainFrame_ = [&] { order += "F"; };
  windows_.UnloadSplash_ = [&] { order += "u"; };
  EXPECT_EQ(Main("-IE"), 0);
  EXPECT_EQ(order, "Su");
  EXPECT_EQ(app::CommandLineText, "");
  // The first start leaves this process holding the lock, so it is released to let the second
  // begin like a new process.
  app::ReleaseInstanceLock();
  order.clear();
  Main("-ie /Docs/A.znd");  // not the whole line: a normal start
  EXPECT_EQ(order, "SFu");
}

TEST_F(StartupTest, InstallRunLoadsTheFrameHiddenAndRemovesItsPreferenceFile) {
  std::string order;
  windows_.LoadMainFrame_ = [&] {
    order += "L";
    // Writes a setting while the install run is under way, so that there is something for the run
    // to clear away before the last check.
    prefs_.SaveToPrefFile("SOFTWARE\\ZNDL\\Zandrel Tessaly\\User", "LogEvents", "False");
  };
  windows_.DoNextCommandLineOperation_ = [&] { order += "C"; };
  windows_.ShowMainFrame_ = [&] { order += "F"; };
  EXPECT_EQ(Main("-install"), 0);
  EXPECT_EQ(app::Outcome, app::StartupOutcome::kInstallRun);
  // No F: the frame is loaded and the command-line operation runs, but the frame is never shown.
  EXPECT_EQ(order, "LC");
  EXPECT_EQ(app::CurrentUserName, "ZNDL INSTALL");
  EXPECT_FALSE(std::filesystem::exists(PrefFileModule::PrefFilePathForUser("ZNDL INSTALL", false)));
}

TEST_F(StartupTest, CancelledFolderChoiceEndsTheStart) {
  // Both document trees exist and differ: the user is asked.
  const std::string docs = roots_.Base() + "/documents";
  std::filesystem::create_directories(docs + "/Zandrel Tessaly");
  std::filesystem::create_directories(roots_.Base() + "/shared docs");
  // This complete first start comes before the changed setting, so the start under test finds the
  // defaults in place and only the documents location differs.
  Main("");  // writes the defaults
  app::ReleaseInstanceLock();
  RegistryControl& reg = RegistryControl::Instance();
  reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\User")
      .SetValue("MyDocumentsLocation", roots_.Base() + "/shared docs");
  int asked = 0;
  windows_.ShowWhichDir_ = [&](const std::string&, const std::string&, bool&) {
    ++asked;
    // Returning false stands for a cancelled window. Main then gives 1 and must stop before the
    // frame.
    return false;
  };
  bool framed = false;
  windows_.ShowMainFrame_ = [&] { framed = true; };
  EXPECT_EQ(Main(""), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(app::Outcome, app::StartupOutcome::kFolderRefused);
  EXPECT_FALSE(framed);
}

TEST_F(StartupTest, EastAsianLocaleWritesTheSignsInLetters) {
  const char* saved = std::getenv("LC_ALL");
  // A copy, because setenv may invalidate the text getenv returned. After this, saved only tells
  // whether the variable was set at all, which decides between restoring and removing it.
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  Main("");
  EXPECT_TRUE(app::EastAsianLocale);
  EXPECT_EQ(app::RegisteredSign + app::CopyrightSign + app::TrademarkSign, "(R)(c)(TM)");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  app::ReleaseInstanceLock();
  // The locale is looked at on every start, so the second one must turn the flag and the signs
  // back.
  Main("");
  EXPECT_FALSE(app::EastAsianLocale);
  EXPECT_EQ(app::CopyrightSign, "\xC2\xA9");
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST_F(StartupTest, MissingProgramDataEndsTheStartNamingWhereItLooked) {
  // Takes away the folder SetUp made as the mark of the program's data; the next test's SetUp
  // makes it again.
  std::filesystem::remove_all(std::string(std::getenv("ZT_PROGRAM_DATA_DIR")) + "/Settings");
  zt::testing::RecordedNotices notices;
  EXPECT_EQ(Main(""), 1);
  EXPECT_EQ(app::Outcome, app::StartupOutcome::kNoProgramData);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find(std::getenv("ZT_PROGRAM_DATA_DIR")), std::string::npos);
}

TEST_F(StartupTest, UnknownCommandLineUserEndsTheStart) {
  zt::testing::RecordedNotices notices;
  RegistryControl& reg = RegistryControl::Instance();
  // With this setting on, an unknown name on the command line refuses the log-on, and Main returns
  // 1 after a single notice.
  reg.CreateKey(reg.MachineRoot(), "SOFTWARE\\ZNDL\\Zandrel Tessaly\\User")
      .SetValue("ZNDLUserUnderneathWinUser", "True");
  EXPECT_EQ(Main("-user nobody"), 1);
  EXPECT_EQ(app::Outcome, app::StartupOutcome::kLogonRefused);
  EXPECT_EQ(notices.texts, std::vector<std::string>{"User name given on command line does not exist."});
}

}  // namespace
}  // namespace varModule
