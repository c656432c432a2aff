// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/usersettings.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/shell/launch.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"
#include "platform/testing/treepaths.h"

namespace {

// Checks how help topics become viewer commands, how failed launches are told to the user, and how
// companion messages travel through an event loop. SetUp points the process-wide app::HelpPaths at
// a temporary folder with two pages, and a test then swaps in another folder or viewer where it
// needs one. What the user would be shown collects in notices, and what the program reports
// collects in reports.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = zt::testing::MakeTempDir("help");
    std::filesystem::create_directories(folder + "/dboxes/tools_menu");
    zt::testing::WriteFile(folder + "/dboxes/tools_menu/db_usage_log.htm", "<html></html>");
    zt::testing::WriteFile(folder + "/my topic.htm", "<html></html>");
    app::HelpPaths.HelpFolder = folder;
    app::HelpPaths.HelpProgram = "xdg-open";
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  void TearDown() override {
    // The reporter captures this fixture, so it must be gone before the fixture is; HelpPaths
    // would otherwise carry the temporary folder into the next test.
    zt::SetReporter(nullptr);
    app::HelpPaths = {};
  }
  std::string folder;
  std::vector<std::string> reports;
  zt::testing::RecordedNotices notices;
};

TEST_F(HelpTest, ATopicIsItsPageInsideTheHelpFolderGivenAsOneArgument) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(HelpModule::HelpCommand("dboxes/tools_menu/db_usage_log"),
            (Args{"xdg-open", folder + "/dboxes/tools_menu/db_usage_log.htm"}));
  // The blank stays inside the second argument: the path is neither split nor quoted.
  EXPECT_EQ(HelpModule::HelpCommand("my topic"), (Args{"xdg-open", folder + "/my topic.htm"}));
  // Each of these gives no command for its own reason: "dboxes/../../x" starts inside the folder
  // but climbs out of it, "/etc/passwd" is absolute, and "missing" lies inside but has no page.
  for (const char* outside : {"../help/my topic", "/etc/passwd", "dboxes/../../x", "", "missing"})
    EXPECT_FALSE(HelpModule::HelpCommand(outside)) << outside;
}

TEST_F(HelpTest, TheHelpProgramIsStartedWithTheRecordedArguments) {
  const std::string script = folder + "/viewer.sh";
  const std::string out = folder + "/args.txt";
  // The script writes one line per argument, so a path split at its blank would come out as two
  // lines and fail the comparison.
  zt::testing::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                     out + "'\n");
  ::chmod(script.c_str(), 0755);
  app::HelpPaths.HelpProgram = script;
  HelpModule::ShowHelpTopic("my topic");
  // Bounded: each wait returns when a child ends, and the viewer ends at once.
  const std::string want = folder + "/my topic.htm\n";
  std::string got;
  for (;;) {
    // The file may be absent or half written at first, so it is read again after each child that
    // ends. With no child left, waitpid gives -1 and the loop stops even on wrong output, which
    // the comparison below then shows.
    got = zt::files::ReadFile(out).value_or("");
    if (got == want || ::waitpid(-1, nullptr, 0) < 0) break;
  }
  // The viewer may still be ending after writing its output: wait for it, so
  // that no child of this test is left running into the next.
  while (::waitpid(-1, nullptr, 0) > 0) {
  }
  EXPECT_EQ(got, want);
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(HelpTest, AMissingPageOrViewerIsToldAndNothingStarts) {
  HelpModule::ShowHelpTopic("dboxes/edit_menu/db_find");
  app::HelpPaths.HelpProgram = folder + "/no-such-viewer";
  HelpModule::ShowHelpContents();
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_EQ(notices.texts[0],
            "There was an error launching the help viewer! Topic: dboxes/edit_menu/db_find");
  EXPECT_EQ(notices.texts[1], "There was an error launching the help viewer! Topic: 141_maintopics");
  EXPECT_EQ(zt::shell::ReapStartedPrograms(), 0u);  // nothing was started
}

// A desktop whose opener has no browser: xdg-open would start and fail
// unseen, so the user is told at once. Debian's sensible-browser is there
// without any browser: it only hands on to one.
TEST_F(HelpTest, NoBrowserOnTheDesktopIsTold) {
  for (const std::vector<std::string>& programs :
       {std::vector<std::string>{"xdg-open", "xdg-mime"},
        std::vector<std::string>{"xdg-open", "xdg-mime", "sensible-browser"}}) {
    const std::string bin = zt::testing::MakeTempDir("bin");
    for (const std::string& name : programs) {
      const std::string path = bin + "/" + name;
      // The xdg-mime stub succeeds but prints nothing, so it names no default browser. With PATH
      // cut down to this folder, a browser installed on the test machine cannot be found by name.
      zt::testing::WriteFile(path, std::string("#!/bin/sh\n") + (name == "xdg-mime" ? "exit 0\n" : "exit 3\n"));
      ::chmod(path.c_str(), 0755);
    }
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* oldBrowser = std::getenv("BROWSER");
    // Copied because changing the environment may invalidate the pointer from getenv; afterwards
    // oldBrowser serves just to tell an unset variable from an empty one.
    const std::string keptBrowser = oldBrowser ? oldBrowser : "";
    ::setenv("PATH", bin.c_str(), 1);
    ::unsetenv("BROWSER");
    notices.texts.clear();
    HelpModule::ShowHelpTopic("my topic");
    ::setenv("PATH", oldPath.c_str(), 1);
    if (oldBrowser) ::setenv("BROWSER", keptBrowser.c_str(), 1);
    // A failed ASSERT leaves the test at once, so the environment is put back before it.
    ASSERT_EQ(notices.texts.size(), 1u) << programs.back();
    EXPECT_EQ(notices.texts[0], "There was an error launching the help viewer! Topic: my topic");
    EXPECT_EQ(zt::shell::ReapStartedPrograms(), 0u);
  }
}

TEST_F(HelpTest, EveryTopicOfTheShippedTopicsPageHasItsPage) {
  app::HelpPaths.HelpFolder = zt::testing::SourcePath("data/help");
  ASSERT_TRUE(HelpModule::HelpCommand(HelpModule::kMainTopics));
  const std::string shipped(zt::testing::SourcePath("data/help"));
  std::ifstream in(shipped + "/141_maintopics.htm");
  std::stringstream all;
  all << in.rdbuf();
  const std::string page = all.str();
  int links = 0;
  for (std::size_t at = page.find("href=\""); at != std::string::npos;
       at = page.find("href=\"", at + 1)) {
    // Six is the length of href=" so start is the first character of the target: "a/b.htm" is cut
    // to the topic "a/b".
    const std::size_t start = at + 6, end = page.find('"', start);
    const std::string target = page.substr(start, end - start);
    if (target.size() < 4 || target.substr(target.size() - 4) != ".htm") continue;
    ++links;
    EXPECT_TRUE(HelpModule::HelpCommand(target.substr(0, target.size() - 4))) << target;
  }
  // Without this the test would pass on a page in which no link was found.
  EXPECT_GT(links, 60);
}

struct Companion : app::HelpCompanion {
  std::vector<std::vector<int64_t>> got;
  // Widening to 64 bits lets the unsigned message number and the signed values share one vector
  // unchanged.
  void Receive(uint32_t m, int32_t a, int32_t b) override { got.push_back({m, a, b}); }
};

TEST_F(HelpTest, CompanionMessagesArePostedAndChangeNothingWithoutACompanion) {
  zt::EventLoop loop;
  zt::testing::ScopedUiLoop ui(&loop);
  varModule::PostHelpCompanionSettings();
  EXPECT_EQ(loop.RunPending(), 0);
  auto c = std::make_shared<Companion>();
  varModule::PostHelpCompanionSettings(c);
  varModule::PostHelpCompanionLocks(0, c);  // nothing switched off: nothing sent
  varModule::PostHelpCompanionLocks(static_cast<int16_t>(-32768), c);
  varModule::PostHelpCompanionExit(c);
  EXPECT_TRUE(c->got.empty());  // posted, not sent
  loop.RunPending();
  const std::vector<std::vector<int64_t>> expected = {{1040, 0, 0}, {1042, -32768, 0}, {1041, 0, 0}};
  EXPECT_EQ(c->got, expected);
  // One gone before the delivery is not reached.
  varModule::PostHelpCompanionExit(c);
  // The message is still queued and counts as run, but its receiver is gone, and that is not
  // reported as an error.
  c.reset();
  EXPECT_EQ(loop.RunPending(), 1);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
