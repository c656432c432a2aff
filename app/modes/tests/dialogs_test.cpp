// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modes/frmtesttakingpassword.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/notices.h"

namespace {

using zt::forms::Form;
namespace user = zt::forms::user;

constexpr const char* kMismatch =
    "Confirmation doesn't match password, please re-enter the password.";
constexpr const char* kVerify =
    "Please verify the password you entered by typing it again at the 'Confirm' prompt.";

class PasswordDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::PasswordDialogAccepted = false;
    app::ClearPasswordDialogText();
  }
  void TearDown() override {
    app::PasswordDialogCreateMode = false;
    app::ClearPasswordDialogText();
  }
  // Shows the window modally with the action, as its caller does.
  void Run(bool create, std::function<void(frmTestTakingPassword&)> action) {
    app::PasswordDialogCreateMode = create;
    frmTestTakingPassword w;
    script.OnModal([&](Form&) { action(w); });
    w.Show(true);
  }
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
    user::PressKey(w, 13);  // on to Confirm
    EXPECT_TRUE(w.txtConfirm.HasFocus());
    user::Type(w.txtConfirm, "Secret");
    user::PressKey(w, 13);
  });
  EXPECT_TRUE(app::PasswordDialogAccepted);
  EXPECT_EQ(app::PasswordDialogText, "Secret");
  EXPECT_EQ(notices.texts, (std::vector<std::string>{kVerify, kMismatch}));
}

TEST_F(PasswordDialogTest, EditingAndLimits) {
  Run(false, [](frmTestTakingPassword& w) {
    user::Type(w.txtPassword, "abcdefghijkl");  // the eleventh character does not go in
    EXPECT_EQ(w.PasswordText(), "abcdefghij");
    user::PressKey(w, 8);  // backspace
    EXPECT_EQ(w.PasswordText(), "abcdefghi");
    user::Press(w.cmdCancel);
  });
  EXPECT_FALSE(app::PasswordDialogAccepted);
  EXPECT_EQ(app::PasswordDialogText, "");
}

TEST_F(PasswordDialogTest, CancelAfterAMismatchShowsItFirst) {
  Run(true, [](frmTestTakingPassword& w) {
    user::Type(w.txtPassword, "one");
    user::Focus(w.txtConfirm);
    user::Type(w.txtConfirm, "two");
    user::Press(w.cmdCancel);
  });
  EXPECT_FALSE(app::PasswordDialogAccepted);
  EXPECT_EQ(notices.texts, (std::vector<std::string>{kMismatch}));
}

TEST_F(PasswordDialogTest, EmptyPasswordCanBeCreated) {
  Run(true, [](frmTestTakingPassword& w) {
    user::Focus(w.txtConfirm);
    user::Focus(w.cmdOK);  // leaving Confirm: "" matches ""
    user::Press(w.cmdOK);
  });
  EXPECT_TRUE(app::PasswordDialogAccepted);
  EXPECT_EQ(app::PasswordDialogText, "");
}

}  // namespace
