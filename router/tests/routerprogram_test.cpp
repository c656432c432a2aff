// Zandrel Tessaly - GPL-3.0-or-later
#include "router/routerprogram.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/shell/process.h"
#include "platform/testing/testroots.h"
#include "router/routermessages.h"
#include "router/routersettings.h"
#include "router/tests/routertestsupport.h"
#include "platform/testing/treepaths.h"

namespace router {
namespace {

using Args = std::vector<std::string>;

// Tests the router's command line in two ways: by calling RunRouter with a FakeDesktop that
// collects the messages, and by running install-queue.sh with bash, which has the router of the
// build folder write and remove its entries. Both leave their results in the settings, which the
// tests read back through RouterSettings. ScopedRoots therefore has to stand before the first
// entry is written, and removal is tested after an install in the same test, so that there is
// something to remove.
TEST(RouterProgram, UsageAndCommandLineProblems) {
  zt::testing::ScopedRoots roots;
  testing::FakeDesktop desktop;
  desktop.screen = true;
  EXPECT_EQ(RunRouter({}, desktop), 0);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0], std::string("ZNDL Virtual Printer: ") + messages::kUsage);
  // The comparison above uses the router's own constant and would hold whatever that says; this
  // one pins the wording and the line ends.
  EXPECT_NE(desktop.messages[0].find("Usage: Router [-i | -u | -r | -c] [-cmd <command line>] "
                                     "[-to <time>]\r\n"),
            std::string::npos);

  desktop.messages.clear();
  // Switches may begin with a slash and be in capitals. One stray argument passes without a word,
  // so only "second" is reported, and then the -cmd that ends the line without its value.
  EXPECT_EQ(RunRouter({"/U", "first", "second", "-cmd"}, desktop), 0);
  EXPECT_EQ(desktop.messages,
            (std::vector<std::string>{"ZNDL Virtual Printer: Argument \"second\" ignored.",
                                      "ZNDL Virtual Printer: Switch /cmd did not have its "
                                      "required argument."}));
}

TEST(RouterProgram, InstallUninstallAndTheMachineCommand) {
  zt::testing::ScopedRoots roots;
  testing::ScopedProgramDir alone(zt::testing::MakeTempDir("router"));
  testing::FakeDesktop desktop;
  desktop.screen = true;
  // -cmd stores the command exactly as given, before anything else.
  EXPECT_EQ(RunRouter({"-cmd", "/opt/thing -x", "-u"}, desktop), 0);
  // Stored although it has no %s, and still there after the -u of the same call.
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "/opt/thing -x");
  // -i writes the backend's handler entry: this program and -r.
  EXPECT_EQ(RunRouter({"-I"}, desktop), 0);
  // Without root the entry to look at is the user's; the machine's is checked only for root
  // further down.
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), HandlerCommandLine());
  EXPECT_NE(HandlerCommandLine().find(" -r"), std::string::npos);
  EXPECT_EQ(RunRouter({"-u"}, desktop), 0);
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), "");
  // A command of the administrator's own stays.
  ASSERT_TRUE(RouterSettings::SetRouterCommand(Scope::kMachine, "/opt/thing %s -x"));
  // Differs from the case above in having a %s, so the command is complete; it still names a
  // program that -i did not write, and stays.
  EXPECT_EQ(RunRouter({"-u"}, desktop), 0);
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "/opt/thing %s -x");
}

// The administrator's -cmd alone is taken quietly: no usage text follows
// the command it stored.
TEST(RouterProgram, ACommandTakenAloneShowsNoUsage) {
  zt::testing::ScopedRoots roots;
  testing::ScopedProgramDir alone(zt::testing::MakeTempDir("router"));
  testing::FakeDesktop desktop;
  desktop.screen = true;
  EXPECT_EQ(RunRouter({"-cmd", "/opt/viewer %s"}, desktop), 0);
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "/opt/viewer %s");
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front();
}

TEST(RouterProgram, UninstallRemovesWhatInstallWroteFromBothFiles) {
  zt::testing::ScopedRoots roots;
  testing::ScopedProgramDir alone(zt::testing::MakeTempDir("router"));
  testing::FakeDesktop desktop;
  const std::string bin = zt::testing::MakeTempDir("bin");
  testing::WriteProgram(bin + "/zandrel-tessaly");
  const char* oldPath = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer that getenv returned. A PATH that was
  // not set comes back as an empty one.
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", bin.c_str(), 1);
  EXPECT_EQ(RunRouter({"-i"}, desktop), 0);
  ::setenv("PATH", savedPath.c_str(), 1);
  // PATH held nothing but bin during -i, so the program found there is the one placed above, and
  // it is stored with its full path.
  const std::string command = bin + "/zandrel-tessaly %s -d";
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), command);
  // The user's own choice of the same program, as the dialog saves it.
  ASSERT_TRUE(RouterSettings::SetRouterCommand(Scope::kUser, command));
  if (::geteuid() == 0) EXPECT_EQ(RouterSettings::Handler(Scope::kMachine), HandlerCommandLine());

  // Removed even when the program has gone first.
  std::remove((bin + "/zandrel-tessaly").c_str());
  // The program file is gone by now, so -u has to know the entries by their text and cannot depend
  // on finding the program.
  EXPECT_EQ(RunRouter({"-u"}, desktop), 0);
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), "");
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kUser), "");
  if (::geteuid() == 0) {
    EXPECT_EQ(RouterSettings::Handler(Scope::kMachine), "");
    EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "");
  }
}

// install-queue.sh run with the CUPS programs it calls stood in for by
// scripts that write down what they were asked: no print system of this
// machine is touched (scripts/check-virtual-printer runs it against a real
// CUPS server of its own).
class InstallQueueTest : public ::testing::Test {
 protected:
  InstallQueueTest() : dir_(zt::testing::MakeTempDir("install-queue")) {
    std::filesystem::create_directories(dir_ + "/bin");
    std::filesystem::create_directories(dir_ + "/serverbin/backend");
    std::filesystem::create_directories(dir_ + "/serverroot");
    // The policy named authenticated is there for the script to find; a test below expects the
    // queue to use it.
    zt::testing::WriteFile(dir_ + "/serverroot/cupsd.conf",
                           "<Policy default>\n</Policy>\n<Policy authenticated>\n</Policy>\n");
    // Makes the script believe it runs as root, whichever account runs the tests.
    Fake("id", "echo 0");
    // Adds each call's arguments as a line to a log, and copies the file given after -P, so that
    // the PPD can still be read after the script has ended.
    Fake(
        "lpadmin",
        "echo \"$*\" >>\"$FAKE_LOG/lpadmin\"\n"
        "while [ $# -gt 0 ]; do [ \"$1\" = -P ] && cp \"$2\" \"$FAKE_LOG/queue.ppd\"; shift; done");
    // The empty loop leaves the last argument, the target, in a; "${@: -2:1}" is the one before
    // it, the source. Options for mode or owner are dropped, so no rights are needed. The blank
    // before -2 matters, as :- would mean a default value.
    Fake("install", "for a; do :; done; cp \"${@: -2:1}\" \"$a\"");
    testing::WriteProgram(dir_ + "/bin/zandrel-tessaly");
  }
  void Fake(const std::string& name, const std::string& body) {
    const std::string path = dir_ + "/bin/" + name;
    zt::testing::WriteFile(path, "#!/bin/bash\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  zt::shell::ProcessResult Run(const std::vector<std::string>& args,
                               std::vector<std::string> environment) {
    zt::shell::ProcessOptions o;
    o.args = {"bash", zt::testing::SourcePath("router/install-queue.sh")};
    o.args.insert(o.args.end(), args.begin(), args.end());
    environment.insert(
        environment.end(),
        {"PATH=" + dir_ + "/bin:/usr/bin:/bin", "FAKE_LOG=" + dir_,
         "CUPS_SERVERBIN=" + dir_ + "/serverbin", "CUPS_SERVERROOT=" + dir_ + "/serverroot"});
    o.environment = std::move(environment);
    return zt::shell::RunProcess(o);
  }
  // The build folder the tests run from.
  static std::string Build() {
    // The router lies in build/router, so two steps up from the program is the build folder
    // itself.
    return std::filesystem::path(zt::testing::BuildPath("router/zandrel-tessaly-router")).parent_path().parent_path().string();
  }

  // Declared before dir_, so the roots are in place when the constructor makes its temporary
  // folder.
  zt::testing::ScopedRoots roots_;
  std::string dir_;
};

TEST_F(InstallQueueTest, TheQueueIsNotSharedAndHasTheLocalesPaper) {
  const std::string papersize = dir_ + "/papersize";
  zt::testing::WriteFile(papersize, "# the machine's paper\na4\n");
  // Shows the order of precedence: LC_ALL, LC_PAPER, then LANG. A locale without a country, such
  // as C, leaves it to PAPERSIZE, then to the file in PAPERCONF, and at last to Letter. In the
  // first case en_GB in LC_PAPER beats en_US in LANG and gives A4.
  const struct {
    std::vector<std::string> environment;
    const char* paper;
  } cases[] = {
      {{"LC_ALL", "LC_PAPER=en_GB.UTF-8", "LANG=en_US.UTF-8"}, "A4"},
      {{"LC_ALL", "LC_PAPER", "LANG=en_US.UTF-8"}, "Letter"},
      {{"LC_ALL=de_DE@euro", "LANG=en_US.UTF-8"}, "A4"},
      {{"LC_ALL", "LC_PAPER", "LANG=C.UTF-8", "PAPERSIZE", "PAPERCONF=" + papersize}, "A4"},
      {{"LC_ALL", "LC_PAPER", "LANG=C", "PAPERSIZE=letter", "PAPERCONF=" + papersize}, "Letter"},
      {{"LC_ALL", "LC_PAPER", "LANG", "PAPERSIZE", "PAPERCONF=" + dir_ + "/none"}, "Letter"},
  };
  for (const auto& c : cases) {
    std::remove((dir_ + "/lpadmin").c_str());
    const zt::shell::ProcessResult r = Run({Build()}, c.environment);
    ASSERT_TRUE(r.Succeeded()) << r.output << r.error;
    const std::string ppd = zt::testing::ReadFile(dir_ + "/queue.ppd");
    // The paper stands in four defaults of the PPD, which have to agree. The leading line break
    // makes each match only at the start of a line.
    for (const char* key : {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"})
      EXPECT_NE(ppd.find(std::string("\n*Default") + key + ": " + c.paper + "\n"),
                std::string::npos)
          << c.paper << " " << key << "\n"
          << ::testing::PrintToString(c.environment);
    const std::string lpadmin = zt::testing::ReadFile(dir_ + "/lpadmin");
    // The log holds the arguments joined by blanks, so the printer's description shows up without
    // its quotes.
    EXPECT_NE(lpadmin.find("-p ZNDL_Virtual_Printer -D ZNDL Virtual Printer -v zndl:/"),
              std::string::npos)
        << lpadmin;
    EXPECT_NE(lpadmin.find("-o printer-is-shared=false"), std::string::npos) << lpadmin;
    EXPECT_NE(lpadmin.find("-o printer-op-policy=authenticated"), std::string::npos) << lpadmin;
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/serverbin/backend/zndl"));
}

TEST_F(InstallQueueTest, RemovingTakesTheRoutersEntriesFromBothFiles) {
  zt::shell::ProcessResult r = Run({Build()}, {});
  ASSERT_TRUE(r.Succeeded()) << r.output << r.error;
  EXPECT_FALSE(RouterSettings::Handler(Scope::kUser).empty());
  EXPECT_FALSE(RouterSettings::RouterCommand(Scope::kMachine).empty());
  const bool root = ::geteuid() == 0;
  if (root) EXPECT_FALSE(RouterSettings::Handler(Scope::kMachine).empty());
  r = Run({"--remove", Build()}, {});
  ASSERT_TRUE(r.Succeeded()) << r.output << r.error;
  // The log still holds the install's lines as well; -x is the call that deletes the queue.
  EXPECT_NE(zt::testing::ReadFile(dir_ + "/lpadmin").find("-x ZNDL_Virtual_Printer"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/serverbin/backend/zndl"));
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), "");
  if (root) {
    EXPECT_EQ(RouterSettings::Handler(Scope::kMachine), "");
    EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "");
  }
  // Without the router the entries cannot go, and the script says so.
  r = Run({"--remove", dir_ + "/no-build"}, {});
  // Not being able to remove the entries is reported but does not make the removal fail.
  EXPECT_TRUE(r.Succeeded());
  EXPECT_NE(r.output.find("entries in virtualprinter.ini stay"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace router
