// Zandrel Tessaly - GPL-3.0-or-later
#include "router/routersettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"
#include "router/router.h"
#include "router/settingsdialog.h"
#include "router/tests/routertestsupport.h"

namespace router {
namespace {

// PATH holding only a folder of the test's own programs.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& dir) {
    const char* old = std::getenv("PATH");
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    old_ = old ? old : "";
    ::setenv("PATH", dir.c_str(), 1);
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later tests
  // in the process get their PATH back.
  ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// Writes each scope separately and checks that deleting the user's command leaves the machine's in
// place.
TEST(RouterSettings, ValuesOfBothScopesAndNumbers) {
  zt::testing::ScopedRoots roots;
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kUser), "");
  ASSERT_TRUE(RouterSettings::SetRouterCommand(Scope::kMachine, "/usr/bin/a %s"));
  ASSERT_TRUE(RouterSettings::SetRouterCommand(Scope::kUser, "\"/opt/b c/d\" %s -d"));
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "/usr/bin/a %s");
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kUser), "\"/opt/b c/d\" %s -d");
  ASSERT_TRUE(RouterSettings::DeleteRouterCommand(Scope::kUser));
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kUser), "");
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), "/usr/bin/a %s");

  ASSERT_TRUE(RouterSettings::SetColorReduction(Scope::kUser, 1));
  EXPECT_EQ(RouterSettings::ColorReduction(Scope::kUser), 1);
  // Unset is distinct from 0 here, which Read relies on when it lets a user's value override the
  // machine's.
  EXPECT_FALSE(RouterSettings::ColorReduction(Scope::kMachine).has_value());
  ASSERT_TRUE(RouterSettings::SetHandler(Scope::kUser, "/usr/bin/router -r"));
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), "/usr/bin/router -r");
  ASSERT_TRUE(RouterSettings::RemoveHandler(Scope::kUser));
  EXPECT_EQ(RouterSettings::Handler(Scope::kUser), "");

  EXPECT_EQ(ParseInt32("6"), 6);
  EXPECT_EQ(ParseInt32("-1"), -1);
  // 4294967295 is 2^32 - 1, which fits 32 unsigned bits and reads back as the signed value with
  // the same bits, -1. The last number below needs more than 32 bits and gives no value.
  EXPECT_EQ(ParseInt32("4294967295"), -1);
  EXPECT_FALSE(ParseInt32("").has_value());
  EXPECT_FALSE(ParseInt32("12x").has_value());
  EXPECT_FALSE(ParseInt32("99999999999").has_value());
}

TEST(RouterSettings, TheDialogsModelReadsSelectsAndSaves) {
  zt::testing::ScopedRoots roots;
  // The router looks beside itself first, so its folder is pointed at an empty one; otherwise a
  // program in the real build tree could be found before the one on PATH.
  testing::ScopedProgramDir alone(zt::testing::MakeTempDir("router"));
  const std::string bin = zt::testing::MakeTempDir("bin");
  testing::WriteProgram(bin + "/zandrel-tessaly");
  ScopedPath path(bin);

  // A command without %s is stored as it is, shows no selection and counts
  // as unset for installing.
  RouterSettings::SetRouterCommand(Scope::kMachine, bin + "/zandrel-tessaly -d");
  RouterSettingsModel m = RouterSettingsModel::Read();
  EXPECT_EQ(m.command, "");
  EXPECT_EQ(m.selected, -1);
  // One known program is on the test's PATH, so it gets index 0 however many are known.
  ASSERT_EQ(m.installed.size(), 1u);
  EXPECT_EQ(m.installed[0].displayName, "Zandrel Tessaly");
  // The stored command lacks %s, so Read left m.command empty and InstallDefaultCommand goes on to
  // overwrite the machine's value. With a usable command it would return true and write nothing.
  ASSERT_TRUE(RouterSettingsModel::InstallDefaultCommand(m));
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), bin + "/zandrel-tessaly %s -d");

  // The user's command and reduction count over the machine's; the
  // installed program it names is selected.
  RouterSettings::SetColorReduction(Scope::kMachine, 0);
  // Saves 1 for the user against the machine's 0, so the reduction read back shows which scope
  // won.
  ASSERT_TRUE(RouterSettingsModel::Save(m.CommandFor(0), 1));
  m = RouterSettingsModel::Read();
  EXPECT_EQ(m.command, bin + "/zandrel-tessaly %s -d");
  EXPECT_EQ(m.selected, 0);
  EXPECT_EQ(m.colorReduction, 1);
  // No selection saves no command: the user's value goes.
  ASSERT_TRUE(RouterSettingsModel::Save(m.CommandFor(-1), 0));
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kUser), "");
  // The reduction is still written when the command is removed: an absent value would not compare
  // equal to 0.
  EXPECT_EQ(RouterSettings::ColorReduction(Scope::kUser), 0);
}

// A command of a program the list does not hold, chosen by browsing: the
// dialog shows no application and OK saves none, never the first one listed.
TEST(RouterSettings, TheDialogShowsNoApplicationForACommandOfAnotherProgram) {
  // The forms runtime is started before the dialog creates its controls.
  zt::forms::Runtime::Start();
  zt::testing::ScopedRoots roots;
  testing::ScopedProgramDir alone(zt::testing::MakeTempDir("router"));
  const std::string bin = zt::testing::MakeTempDir("bin");
  testing::WriteProgram(bin + "/zandrel-tessaly");
  testing::WriteProgram(bin + "/viewer");
  ScopedPath path(bin);
  RouterSettings::SetRouterCommand(Scope::kMachine, bin + "/zandrel-tessaly %s -d");
  RouterSettings::SetRouterCommand(Scope::kUser, bin + "/viewer %s");

  testing::FakeDesktop desktop;
  // ShowSettingsDialog returns at once without a screen, and the script below would never run.
  desktop.screen = true;
  zt::forms::DialogScript script;
  // Neither -1 nor a valid row of a one-item list, so the later check fails if the script did not
  // run.
  int shownIndex = 99;
  // Must be registered before ShowSettingsDialog, which is modal: the script acts while the form
  // is up, and pressing OK saves and unloads it, which lets the call return.
  script.OnModal([&](zt::forms::Form& form) {
    auto* apps = dynamic_cast<zt::forms::ComboBox*>(form.FindControl("cboApplication"));
    auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdOK"));
    ASSERT_TRUE(apps && ok);
    // The viewer is on PATH too but is not a known application, so the list holds just the other
    // program.
    ASSERT_EQ(apps->ListCount(), 1);
    shownIndex = apps->ListIndex();
    zt::forms::user::Press(*ok);
  });
  ShowSettingsDialog(desktop);
  EXPECT_EQ(shownIndex, -1);
  // No selection saves no command: the machine's one counts again.
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kUser), "");
  // Save writes to the user's scope alone, so the machine's command is untouched.
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), bin + "/zandrel-tessaly %s -d");
}

// With nothing on PATH, the program can be found only through the router's own folder: from
// build/router the lookup reaches build/app.
TEST(RouterSettings, RunFromTheBuildTreeTheProgramBuiltBesideIsInstalled) {
  zt::testing::ScopedRoots roots;
  ScopedPath path(zt::testing::MakeTempDir("empty-bin"));
  const std::string build = zt::testing::MakeTempDir("build");
  std::filesystem::create_directories(build + "/router");
  std::filesystem::create_directories(build + "/app");
  testing::WriteProgram(build + "/app/zandrel-tessaly");
  testing::ScopedProgramDir router(build + "/router");
  ASSERT_EQ(ApplicationPath(KnownApplications()[1]), build + "/app/zandrel-tessaly");
  // The first known program was not written to the build tree, so Read skips it and the second one
  // becomes installed entry 0, the one InstallDefaultCommand uses.
  EXPECT_EQ(ApplicationPath(KnownApplications()[0]), "");
  const RouterSettingsModel m = RouterSettingsModel::Read();
  ASSERT_TRUE(RouterSettingsModel::InstallDefaultCommand(m));
  EXPECT_EQ(RouterSettings::RouterCommand(Scope::kMachine), build + "/app/zandrel-tessaly %s -d");
  {
    // A router in a folder of another name is not in a build tree.
    testing::ScopedProgramDir other(build + "/bin");
    // The program still exists in build/app; only the name of the router's folder has changed,
    // from router to bin.
    EXPECT_EQ(ApplicationPath(KnownApplications()[1]), "");
  }
}

// Both places to look, the router's folder and PATH, are empty. The fresh roots hold no command
// either, so InstallDefaultCommand passes its first check and returns false because the list is
// empty.
TEST(RouterSettings, NothingToInstallWhenNoProgramOfTheMakerIsThere) {
  zt::testing::ScopedRoots roots;
  testing::ScopedProgramDir alone(zt::testing::MakeTempDir("router"));
  ScopedPath path(zt::testing::MakeTempDir("empty-bin"));
  const RouterSettingsModel m = RouterSettingsModel::Read();
  EXPECT_TRUE(m.installed.empty());
  EXPECT_FALSE(RouterSettingsModel::InstallDefaultCommand(m));
}

}  // namespace
}  // namespace router
