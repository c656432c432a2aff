// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/registrysettings.h"
#include "app/core/tests/nullspeech.h"
#include "app/modes/featurelocks.h"
#include "app/modes/frmlockfeatures.h"
#include "app/modes/frmtesttakingpassword.h"
#include "app/modes/tests/modesfixture.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/notices.h"

namespace {

using zt::forms::Form;
namespace user = zt::forms::user;

// Compared word for word with the recorded notices, so a change to the dialog's wording has to be
// made here as well.
constexpr const char* kMismatch =
    "Confirmation doesn't match password, please re-enter the password.";
constexpr const char* kVerify =
    "Please verify the password you entered by typing it again at the 'Confirm' prompt.";

// Drives the window through its globals: the create flag goes in before it opens, and the accepted
// flag and text are read once it has closed.
class PasswordDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this, a true left by an earlier test could pass for the result of a cancelled
    // dialog.
    app::PasswordDialogAccepted = false;
    app::ClearPasswordDialogText();
  }
  void TearDown() override {
    app::PasswordDialogCreateMode = false;
    app::ClearPasswordDialogText();
  }
  // Shows the window modally with the action, as its caller does.
  void Run(bool create, std::function<void(frmTestTakingPassword&)> action) {
    // Set before the window is built, so the mode is in place for its construction as well as its
    // showing.
    app::PasswordDialogCreateMode = create;
    frmTestTakingPassword w(host);
    // Queued before Show, because the modal call is what runs it. The action therefore finishes
    // inside Show, while the window and the captured references are still alive.
    script.OnModal([&](Form&) { action(w); });
    w.Show(true);
  }
  modes_test::NullModeProgramPorts host;
  zt::forms::DialogScript script;
  zt::testing::RecordedNotices notices;
};

TEST_F(PasswordDialogTest, EnterModeTakesThePasswordOnEnter) {
  Run(false, [](frmTestTakingPassword& w) {
    EXPECT_EQ(w.Caption(), "Enter Password");
    EXPECT_FALSE(w.txtConfirm.Visible());
    EXPECT_EQ(w.Height(), 2040);
    EXPECT_EQ(w.cmdOK.Top(), 960);
    user::Type(w.txtPassword, "Abc1");
    EXPECT_EQ(w.txtPassword.Text().find("Abc1"), std::string::npos);  // only masks show
    user::PressKey(w, 13);
  });
  // The window was local to Run and is gone by now, so the result has to live outside it.
  EXPECT_TRUE(app::PasswordDialogAccepted);
  EXPECT_EQ(app::PasswordDialogText, "Abc1");
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(PasswordDialogTest, CreateModeNeedsAMatchingConfirmation) {
  Run(true, [](frmTestTakingPassword& w) {
    EXPECT_EQ(w.Caption(), "Create Password");
    EXPECT_EQ(w.Width(), 3975);
    user::Type(w.txtPassword, "Secret");
    user::Press(w.cmdOK);  // not confirmed yet: stays open
    EXPECT_TRUE(w.Visible());
    user::Focus(w.txtConfirm);
    user::Type(w.txtConfirm, "secret");  // letter case counts
    user::PressKey(w, 13);
    EXPECT_TRUE(w.PasswordText().empty());  // both boxes start over
    EXPECT_TRUE(w.ConfirmText().empty());
    user::Type(w.txtPassword, "Secret");
    // Enter in the password box moves on without a message, whereas pressing OK above brought
    // kVerify.
    user::PressKey(w, 13);  // on to Confirm
    EXPECT_TRUE(w.txtConfirm.HasFocus());
    user::Type(w.txtConfirm, "Secret");
    user::PressKey(w, 13);
  });
  EXPECT_TRUE(app::PasswordDialogAccepted);
  EXPECT_EQ(app::PasswordDialogText, "Secret");
  // The exact list also proves that the second, matching attempt raised nothing.
  EXPECT_EQ(notices.texts, (std::vector<std::string>{kVerify, kMismatch}));
}

// A box takes the keyboard focus from Confirm: the focus leaving it asks
// nothing more while the box is up (a second box stood over the main
// window, behind which the dialogs vanished).
TEST_F(PasswordDialogTest, AMismatchIsToldOnceThoughItsBoxTakesTheFocus) {
  // Null until the modal action has the window, so a notice raised before that is simply answered.
  frmTestTakingPassword* shown = nullptr;
  notices.answer = [&](const zt::Notice&) {
    // Runs while the mismatch is still being reported, so Confirm loses the focus in the middle of
    // its own check. A check that ran again here would record kMismatch twice.
    if (shown) user::Focus(shown->cmdOK);  // where a box's focus takes it from
    return zt::mb::kAnswerOk;
  };
  Run(true, [&](frmTestTakingPassword& w) {
    shown = &w;
    user::Type(w.txtPassword, "Exam");
    user::Focus(w.txtConfirm);
    user::Type(w.txtConfirm, "Exim");
    user::PressKey(w, 13);
    user::Press(w.cmdCancel);
  });
  EXPECT_EQ(notices.texts, (std::vector<std::string>{kMismatch}));
}

TEST_F(PasswordDialogTest, EditingAndLimits) {
  Run(false, [](frmTestTakingPassword& w) {
    // Twelve characters are typed and ten are kept, so both "k" and "l" are dropped.
    user::Type(w.txtPassword, "abcdefghijkl");  // the eleventh character does not go in
    EXPECT_EQ(w.PasswordText(), "abcdefghij");
    user::PressKey(w, 8);  // backspace
    EXPECT_EQ(w.PasswordText(), "abcdefghi");
    user::Press(w.cmdCancel);
  });
  EXPECT_FALSE(app::PasswordDialogAccepted);
  // Nine characters stood in the box at Cancel, yet none of them reach the global.
  EXPECT_EQ(app::PasswordDialogText, "");
}

TEST_F(PasswordDialogTest, CancelAfterAMismatchShowsItFirst) {
  Run(true, [](frmTestTakingPassword& w) {
    user::Type(w.txtPassword, "one");
    user::Focus(w.txtConfirm);
    user::Type(w.txtConfirm, "two");
    // Confirm still holds "two" against "one" at this point. The mismatch is reported, but it does
    // not turn the cancel into an acceptance.
    user::Press(w.cmdCancel);
  });
  EXPECT_FALSE(app::PasswordDialogAccepted);
  EXPECT_EQ(notices.texts, (std::vector<std::string>{kMismatch}));
}

TEST_F(PasswordDialogTest, EmptyPasswordCanBeCreated) {
  Run(true, [](frmTestTakingPassword& w) {
    // Confirm has to be visited even for an empty password, since create mode does not accept OK
    // before the confirmation is done.
    user::Focus(w.txtConfirm);
    user::Focus(w.cmdOK);  // leaving Confirm: "" matches ""
    user::Press(w.cmdOK);
  });
  // The flag is what tells an empty password from a cancel, because the text is "" in both cases.
  EXPECT_TRUE(app::PasswordDialogAccepted);
  EXPECT_EQ(app::PasswordDialogText, "");
}

}  // namespace

namespace {

using modes_test::ModesTest;

class LockFeaturesTest : public ModesTest {
 protected:
  LockFeaturesTest() {
    // Members are built before this body runs and destroyed after the destructor's body, so both
    // resets happen while roots is in place. Stored locks thus cannot pass from one test to the
    // next.
    zt::registry::RegistryControl::Reset();
    app::LockFeaturesLastCategory = 1;
  }
  ~LockFeaturesTest() override { zt::registry::RegistryControl::Reset(); }
  // Reads the registry rather than app::FeatureLocks, so a test can tell a stored change from one
  // made only in memory.
  std::string Stored(const std::string& name) {
    return varModule::GetRegistrySetting(varModule::SettingsKey("TestTaking"), name, "", true);
  }
  // Shows the window modally; then each action answers the next modal
  // window (the password window it opens).
  void Run(std::vector<std::function<void(Form&)>> actions) {
    frmLockFeatures w(modes, speech);
    // Actions are used up in the order the windows open: the first belongs to the lock window, and
    // later ones run nested inside it, while its own user call is still waiting. Their order must
    // match, as the casts in them are unchecked.
    for (auto& a : actions) script.OnModal(a);
    w.Show(true);
  }
  app::testing::SpeechRecorder speech;
  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
  zt::testing::RecordedNotices notices;
};

TEST_F(LockFeaturesTest, ApplyChangesTheSettingsAndTheCommandsAtOnce) {
  facts.doc = 1;
  // Turns the commands on first, so that finding them off later can only be the lock's doing.
  modes.SetStateForDocument(1, false);
  ASSERT_TRUE(On("mnuGetDefinition"));
  Run({[&](Form& f) {
    auto& w = static_cast<frmLockFeatures&>(f);
    EXPECT_EQ(w.Caption(), "Lock Features: Reading");
    EXPECT_FALSE(w.cmdOptionsApply.Enabled());
    w.ShowTab(6);
    EXPECT_EQ(w.Caption(), "Lock Features: Reference");
    // Tabs count from 1 and panes from 0, so tab 6 is panes[5].
    EXPECT_TRUE(w.panes[5]->Visible());
    EXPECT_FALSE(w.panes[0]->Visible());
    // Entry 0 locks the feature and entry 1 allows it.
    user::Choose(w.Combo("comboDictionaryEnabled"), 0);
    EXPECT_TRUE(w.cmdOptionsApply.Enabled());
    EXPECT_TRUE(app::FeatureLocks.DictionaryEnabled);  // nothing before Apply
    user::Press(w.cmdOptionsApply);
    EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
    EXPECT_FALSE(w.cmdOptionsApply.Enabled());
    // Cancel does not undo what Apply has already done, as the stored "False" below shows.
    user::Press(w.cmdOptionsCancel);
  }});
  EXPECT_EQ(Stored("DictionaryEnabled"), "False");
  EXPECT_FALSE(On("mnuGetDefinition"));
  EXPECT_FALSE(On("mnuSelectDict"));
  EXPECT_FALSE(ButtonOn(10));
  EXPECT_TRUE(On("mnuGetSynonyms"));
  EXPECT_EQ(app::LockFeaturesLastCategory, 6);
  // Allowed again, the commands come back.
  Run({[&](Form& f) {
    auto& w = static_cast<frmLockFeatures&>(f);
    EXPECT_EQ(w.Caption(), "Lock Features: Reference");  // the last category shown
    user::Choose(w.Combo("comboDictionaryEnabled"), 1);
    // OK applies a pending choice by itself, with no Apply before it.
    user::Press(w.cmdOptionsOK);
  }});
  EXPECT_EQ(Stored("DictionaryEnabled"), "True");
  EXPECT_TRUE(On("mnuGetDefinition"));
}

TEST_F(LockFeaturesTest, WithProtectionAWrongPasswordPutsTheChoiceBack) {
  ASSERT_TRUE(varModule::StoreLockPassword(host, "Teacher"));
  app::FeatureLocks.PasswordInUse = true;
  Run({[&](Form& f) {
         auto& w = static_cast<frmLockFeatures&>(f);
         EXPECT_EQ(w.chkTestTakingPassword.Value(), 1);
         // Opens the password window and returns after it closes. The first try, "wrong", brings
         // the notice and sets the list back to 1; the second, "TEACHER", lets 0 stand.
         user::Choose(w.Combo("comboReadingEnabled"), 0);
         EXPECT_EQ(w.Combo("comboReadingEnabled").ListIndex(), 1);  // put back
         EXPECT_FALSE(w.cmdOptionsApply.Enabled());
         user::Choose(w.Combo("comboReadingEnabled"), 0);  // again, with the password
         EXPECT_EQ(w.Combo("comboReadingEnabled").ListIndex(), 0);
         user::Press(w.cmdOptionsOK);
       },
       [](Form& f) {
         auto& p = static_cast<frmTestTakingPassword&>(f);
         EXPECT_EQ(p.Caption(), "Enter Password");
         user::Type(p.txtPassword, "wrong");
         user::Press(p.cmdOK);
       },
       [](Form& f) {
         auto& p = static_cast<frmTestTakingPassword&>(f);
         user::Type(p.txtPassword, "TEACHER");  // letter case is ignored
         user::Press(p.cmdOK);
       }});
  EXPECT_EQ(notices.texts, (std::vector<std::string>{"Invalid password entered!"}));
  EXPECT_FALSE(app::FeatureLocks.ReadingEnabled);
  EXPECT_EQ(Stored("ReadingEnabled"), "False");
  // The typed password must not linger in the global once it has been checked.
  EXPECT_TRUE(app::PasswordDialogText.empty());
}

TEST_F(LockFeaturesTest, TurningProtectionOnStoresTheNewPassword) {
  Run({[&](Form& f) {
         auto& w = static_cast<frmLockFeatures&>(f);
         // Ticking the box opens the password window in create mode, and the tick stays because a
         // password was confirmed there.
         user::Press(w.chkTestTakingPassword);
         EXPECT_EQ(w.chkTestTakingPassword.Value(), 1);
         user::Press(w.cmdOptionsOK);
       },
       [](Form& f) {
         auto& p = static_cast<frmTestTakingPassword&>(f);
         EXPECT_EQ(p.Caption(), "Create Password");
         user::Type(p.txtPassword, "Exam");
         user::PressKey(p, 13);
         user::Type(p.txtConfirm, "Exam");
         user::PressKey(p, 13);
       }});
  EXPECT_TRUE(app::FeatureLocks.PasswordInUse);
  EXPECT_EQ(Stored("PasswordInUse"), "True");
  // Typed as "Exam" and verified as "exam": letter case counts between the two boxes, but not when
  // the password is checked later.
  EXPECT_TRUE(varModule::VerifyLockPassword("exam"));
  EXPECT_EQ(Stored("PasswordHash"), app::FeatureLocks.LockPasswordHash);
}

TEST_F(LockFeaturesTest, DocumentLocksCloseTheWindowToChanges) {
  // Both fields are "1" and so lock nothing; having loaded document locks is enough to close the
  // window to changes. The literal is split because "\xB0" directly followed by "1" would be read
  // as one longer hex escape.
  fileModule::ApplyDocLockFeatures(host, "1" + std::string("\xC2\xB0") + "1");
  Run({[&](Form& f) {
    auto& w = static_cast<frmLockFeatures&>(f);
    w.Activate();
    EXPECT_FALSE(w.Combo("comboReadingEnabled").Enabled());
    EXPECT_FALSE(w.chkTestTakingPassword.Enabled());
    EXPECT_FALSE(w.cmdOptionsOK.Enabled());
    w.ShowTab(7);
    EXPECT_FALSE(w.Combo("comboEncryption").Enabled());
    EXPECT_TRUE(w.cmdOptionsCancel.Enabled());
    user::Press(w.cmdOptionsCancel);
  }});
  // An ASSERT, since texts[1] must exist before it is read. The first notice comes from applying
  // the document's locks, the second from the window.
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_EQ(notices.texts[1],
            "Feature Locks were loaded from a document.  You cannot change any \"Lock Features\" "
            "settings.");
}

}  // namespace
