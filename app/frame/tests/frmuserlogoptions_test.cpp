// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmuserlogoptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/tests/nullcore.h"
#include "app/core/usagelog.h"
#include "app/frameface/messagebox.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"

namespace {

// Runs the usage log options window in scripted modal sessions and compares the app globals and
// the user's preference file before and after. SetUp points the settings folders below the test's
// own root and gives the log settings known values, since both live in globals that outlast a
// test. Each test queues its handler and message answers first, then calls Show(true), which runs
// the handler against the open window. The results are read after Show returns, with Saved
// fetching what was written to the file.
class UserLogOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InitDefaultPaths();
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = false;
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.UserDataFolder = app::Paths.SettingsFolder;
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    // The master file has the section but no keys, so a value that Saved finds did not come from
    // the set-up.
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n");
    zt::prefs::PreferenceFile::ForgetCache();
    app::LogEvents = false;
    // A positive count means the limit is on: the window then opens with "5" in an enabled days
    // box.
    app::LogMaxDays = 5;
  }
  void TearDown() override {
    app::LogEvents = false;
    app::CurrentUserName.clear();
  }
  std::string Saved(const char* name) {
    return prefs.GetFromPrefFile(varModule::SettingsKey("User"), name);
  }
  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
  app::testing::NullUsageLogPorts reports;
  app::Dialogs dialogs;
  PrefFileModule::PrefFiles prefs;
};

TEST_F(UserLogOptionsTest, ShowsTheSettingsAndOkAppliesTheChanges) {
  app::LogMaxDays = -7;  // no limit, 7 kept for when it is switched on again
  frmUserLogOptions w{reports, dialogs, prefs};
  script.OnModal([&](zt::forms::Form&) {
    EXPECT_EQ(w.Caption(), "Usage");
    EXPECT_EQ(w.checkEnableLog.Value(), 0);
    EXPECT_EQ(w.checkLimitSize.Value(), 0);
    EXPECT_EQ(w.textLogDays.Text(), "7");
    EXPECT_FALSE(w.textLogDays.Enabled());
    // The days box is disabled while the limit is off, so the limit has to be ticked before the
    // new count goes in. From -7 the path is "7" greyed, tick, "12", OK, and a stored 12 whose
    // positive sign says the limit is on.
    zt::forms::user::Press(w.checkLimitSize);
    EXPECT_TRUE(w.textLogDays.Enabled());
    EXPECT_TRUE(w.lblDays.Enabled());
    w.textLogDays.SetText("12");
    zt::forms::user::Press(w.checkEnableLog);
    zt::forms::user::Press(w.cmdOk);
  });
  w.Show(true);
  EXPECT_TRUE(app::LogEvents);
  EXPECT_EQ(app::LogMaxDays, 12);
  EXPECT_EQ(Saved("LogEvents"), "True");
  EXPECT_EQ(Saved("LogMaxDays"), "12");
}

TEST_F(UserLogOptionsTest, CancelChangesNothingAndDeleteAsksFirst) {
  const std::string log = UserLog::LogPath();
  zt::testing::WriteFile(log, "old log\n");
  frmUserLogOptions w{reports, dialogs, prefs};
  // Answers are used in the order queued, one for each press of the delete button below.
  script.AnswerMessage(7);  // No: the log stays
  script.AnswerMessage(6);  // Yes: it goes
  script.OnModal([&](zt::forms::Form&) {
    EXPECT_EQ(w.textLogDays.Text(), "5");
    EXPECT_TRUE(w.textLogDays.Enabled());
    zt::forms::user::Press(w.cmdDeleteLog);
    EXPECT_EQ(zt::files::ReadFile(log).value_or(""), "old log\n");
    zt::forms::user::Press(w.cmdDeleteLog);
    // A missing file reads as "" here, so this holds whether the log was removed or started afresh
    // without the old text.
    EXPECT_EQ(zt::files::ReadFile(log).value_or("").find("old log"), std::string::npos);
    // Ticked so that Cancel has a change to drop; LogEvents was false from SetUp.
    zt::forms::user::Press(w.checkEnableLog);
    zt::forms::user::Press(w.cmdCancel);
  });
  w.Show(true);
  ASSERT_EQ(script.Messages().size(), 2u);
  // The expected text goes through the same wrapping as the message, so the test does not depend
  // on where the lines break.
  EXPECT_EQ(script.Messages()[0].text,
            varModule::WrapMessageText("Are you sure you want to delete the log?"));
  EXPECT_EQ(script.Messages()[0].ownerName, "frmUserLogOptions");
  EXPECT_FALSE(app::LogEvents);
  // Empty rather than "False": Cancel leaves the key unwritten.
  EXPECT_EQ(Saved("LogEvents"), "");
}

}  // namespace
