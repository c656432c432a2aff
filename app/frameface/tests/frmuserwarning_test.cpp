// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/frameface/frmuserwarning.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"

namespace {

using RecordingSpeech = app::testing::SpeechRecorder;

// `roots` is declared first, so its folders exist before the other members are made and go after
// them.
class UserWarningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InitDefaultPaths();
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    // Just a section header, so no warning starts out switched off.
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n");
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = false;
    app::SpeakMessagesOn = true;
    app::SpeakButtonsOn = true;
  }
  // The switches and the name are globals: what a test leaves set would reach the next one run in
  // the same process.
  void TearDown() override {
    app::SpeakMessagesOn = false;
    app::SpeakButtonsOn = false;
    app::CurrentUserName.clear();
  }
  // False both for a key that was not written and for one stored as false.
  bool Stored(const std::string& key) {
    return prefs.GetBoolFromPrefFile(varModule::SettingsKey("User"), key, false);
  }
  zt::testing::ScopedRoots roots;
  RecordingSpeech speech;
  PrefFileModule::PrefFiles prefs;
  zt::forms::DialogScript script;
};

TEST_F(UserWarningTest, TickedBoxSwitchesTheWarningOff) {
  frmUserWarning w(speech, prefs);
  std::string caption;
  // Queued beforehand because DisplayWarning is modal: the script runs this while the window is
  // up. The tick has to come before OK, which closes it.
  script.OnModal([&](zt::forms::Form&) {
    caption = w.Caption();
    zt::forms::user::Press(w.chkDontShow);
    zt::forms::user::Press(w.cmdOK);
  });
  w.DisplayWarning("Notes are read in place.", "DefaultNoteOptionsWarningDisabled",
                   "Default Note Options");
  EXPECT_EQ(caption, "Default Note Options");
  EXPECT_TRUE(Stored("DefaultNoteOptionsWarningDisabled"));
  // Activate speaks the message, then the box has the focus and speaks its
  // state; the tick, the button's focus and its click follow.
  const std::vector<std::string> want = {"Notes are read in place.", "Show me this message again",
                                         "Don't show me this message again", "O K button",
                                         "Closing message"};
  EXPECT_EQ(speech.said, want);

  // Shown again: nothing appears (no modal action is queued).
  frmUserWarning again(speech, prefs);
  // This form shares `prefs` and `speech` with the first but none of its state, so it can learn of
  // the tick only from the stored setting.
  again.DisplayWarning("Notes are read in place.", "DefaultNoteOptionsWarningDisabled",
                       "Default Note Options");
  // One form from the first call, none from the second.
  EXPECT_EQ(script.ModalForms().size(), 1u);
}

TEST_F(UserWarningTest, EachCloseWithoutTickStoresNothing) {
  // OK, Escape (key 27) and the close box.
  const std::vector<std::function<void(frmUserWarning&)>> closes = {
      [](frmUserWarning& w) { zt::forms::user::Press(w.cmdOK); },
      [](frmUserWarning& w) { zt::forms::user::PressKey(w, 27); },
      [](frmUserWarning& w) { zt::forms::user::CloseBox(w); },
  };
  for (const auto& close : closes) {
    // A fresh form for each way of closing, but the same key and `prefs`: a setting stored in one
    // round would be seen in the next.
    frmUserWarning w(speech, prefs);
    script.OnModal([&](zt::forms::Form&) { close(w); });
    w.DisplayWarning("Check the notes.", "DocPropsNoteOptionsWarningDisabled",
                     "Document Properties");
    EXPECT_FALSE(w.Visible());
    EXPECT_FALSE(Stored("DocPropsNoteOptionsWarningDisabled"));
  }
}

}  // namespace
