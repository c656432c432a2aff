// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/users.h"
#include "app/frame/frmusername.h"
#include "platform/core/text.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"

namespace {

using zt::forms::Form;
namespace user = zt::forms::user;

// Program users ANN and BERT exist; what the window asked is recorded.
class UserNameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::CurrentUserName.clear();
    // A marker value: if it is still there after the window closes, no name was accepted.
    app::CandidateUserName = "BEFORE";
    app::UserNameCancelled = false;
  }
  void TearDown() override { app::CurrentUserName.clear(); }

  // The user procedures over the test's users, recorded.
  struct Fakes final : frmUserName::Procedures {
    // Keeps only a reference to the fixture, so addAnswer and addWorks are read when a procedure
    // is called and a test may change them between windows.
    explicit Fakes(UserNameWindowTest& t) : t(t) {}
    // Deliberately not in alphabetical order, so that a list showing ANN before BERT proves the
    // window sorted it.
    std::vector<std::string> GetUserNameList() override { return {"BERT", "ANN"}; }
    bool UserNameIsValid(std::string& entry) override {
      // Recorded before any trimming: "  ann " is logged as "valid   ann ", with the blanks as
      // typed.
      t.calls.push_back("valid " + entry);
      return !zt::text::Trim(entry).empty();
    }
    // Case is ignored but blanks are not: "ann" finds ANN, while "  ann " would not. The window
    // has to trim the entry before it asks.
    bool UserFolderExists(const std::string& name) override { return t.users.count(zt::text::UCase(name)) > 0; }
    bool AskIfAddNewUser(std::string& name) override {
      t.calls.push_back("ask " + name);
      return t.addAnswer;
    }
    bool AddNewUserFolder(std::string& name, bool withPrefFile) override {
      // The suffix records the withPrefFile flag, so the expected calls also check that a new user
      // gets a preference file.
      t.calls.push_back("add " + name + (withPrefFile ? " +prefs" : ""));
      return t.addWorks;
    }
    UserNameWindowTest& t;
  };

  std::set<std::string> users = {"ANN", "BERT"};
  std::vector<std::string> calls;
  bool addAnswer = false;
  // Matters only when addAnswer is true, because a refused question ends the attempt before any
  // folder is added.
  bool addWorks = true;
  zt::forms::DialogScript script;
  Fakes fakes{*this};
};

TEST_F(UserNameWindowTest, LayoutCaptionAndFirstFocus) {
  frmUserName w(fakes);
  bool focused = false;
  std::vector<std::string> items;
  script.OnModal([&](Form&) {
    // Lets pending events run first, so the focus is read after the window has settled.
    zt::forms::Runtime::DoEvents();
    focused = w.txtUserName.HasFocus();
    for (int i = 0; i < w.txtUserName.ListCount(); ++i) items.push_back(w.txtUserName.List(i));
    EXPECT_TRUE(w.Topmost());
    // 27 is the Esc key. It ends the modal session and also gives the cancelled result checked
    // below.
    user::PressKey(w, 27);
  });
  w.Show(true);
  EXPECT_EQ(w.Caption(), "Welcome to Zandrel Tessaly");
  // The tolerance is one pixel expressed in twips, since a size held in whole pixels can differ
  // that much from the design size.
  EXPECT_NEAR(w.Width(), 5160, zt::forms::Runtime::TwipsPerPixelX());
  EXPECT_NEAR(w.Height(), 4875, zt::forms::Runtime::TwipsPerPixelY());
  EXPECT_EQ(w.cmdUserNameOK.Caption(), "&OK");
  EXPECT_TRUE(w.cmdUserNameOK.Default());
  EXPECT_TRUE(w.cmdUserNameCancel.Cancel());
  EXPECT_DOUBLE_EQ(w.txtUserName.GetFont().size, 14.25);
  EXPECT_EQ(w.lblUserName.Caption(), "User Name:");
  EXPECT_TRUE(focused);
  EXPECT_EQ(items, (std::vector<std::string>{"ANN", "BERT"}));  // sorted
  EXPECT_TRUE(app::UserNameCancelled);  // Esc is Cancel
  EXPECT_EQ(app::CandidateUserName, "BEFORE");
}

TEST_F(UserNameWindowTest, ChangeOfUserNamesTheCurrentOne) {
  // Set before the window is built; a name that is not empty selects the "Change user name"
  // caption instead of the welcome.
  app::CurrentUserName = "ANN";
  frmUserName w(fakes);
  script.OnModal([&](Form&) { user::Press(w.cmdUserNameCancel); });
  w.Show(true);
  EXPECT_EQ(w.Caption(), "Change user name (from ANN)");
}

// How each answer ends: accepted (name in capitals), open again, or
// cancelled.
TEST_F(UserNameWindowTest, OkPaths) {
  // staysOpen is the state straight after OK, cancelled the state once the window is gone. A
  // refused new name and a blank entry leave the window open, whereas a folder that cannot be
  // added closes it as cancelled.
  const struct {
    const char* typed;
    bool addAnswer, addWorks;
    bool staysOpen, cancelled;
    const char* candidate;
    std::vector<std::string> calls;
  } cases[] = {
      {"  ann ", false, true, false, false, "ANN", {"valid   ann "}},
      {"Cleo", true, true, false, false, "CLEO", {"valid Cleo", "ask Cleo", "add Cleo +prefs"}},
      {"Cleo", true, false, false, true, "BEFORE",
       {"valid Cleo", "ask Cleo", "add Cleo +prefs"}},
      {"Cleo", false, true, true, true, "BEFORE", {"valid Cleo", "ask Cleo"}},
      {"   ", false, true, true, true, "BEFORE", {"valid    "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The loop shares one fixture, so the record, the answers and the marker are set afresh for
    // each case.
    calls.clear();
    addAnswer = c.addAnswer;
    addWorks = c.addWorks;
    app::CandidateUserName = "BEFORE";
    frmUserName w(fakes);
    bool openAfterOk = false, enabledAfterOk = false;
    std::size_t selLength = 0;
    script.OnModal([&](Form&) {
      user::Type(w.txtUserName, c.typed);
      user::Press(w.cmdUserNameOK);
      // Read inside the handler, directly after OK, because by the time Show returns the window is
      // closed in every case.
      openAfterOk = w.Visible();
      enabledAfterOk = w.cmdUserNameOK.Enabled() && w.cmdUserNameCancel.Enabled() &&
                       w.txtUserName.Enabled();
      selLength = w.txtUserName.SelLength();
      // A window still open is ended with Cancel, which is why the cases with staysOpen also
      // expect cancelled and the "BEFORE" marker.
      if (openAfterOk) user::Press(w.cmdUserNameCancel);
    });
    w.Show(true);
    EXPECT_EQ(openAfterOk, c.staysOpen);
    if (c.staysOpen) {
      EXPECT_TRUE(enabledAfterOk);
      // The whole entry is selected for retyping: 4 characters for "Cleo", 3 for the blank entry.
      EXPECT_EQ(selLength, zt::text::Length(c.typed));
    }
    EXPECT_EQ(app::UserNameCancelled, c.cancelled);
    EXPECT_EQ(app::CandidateUserName, c.candidate);
    EXPECT_EQ(calls, c.calls);
  }
}

// Enter in the entry presses OK, Esc presses Cancel: the combo box must
// not keep the keys to itself.
TEST_F(UserNameWindowTest, EnterAndEscFromTheEntry) {
  for (const int key : {13, 27}) {
    app::CandidateUserName = "BEFORE";
    frmUserName w(fakes);
    script.OnModal([&](Form&) {
      // A valid existing name is typed for both keys, so the key alone decides the outcome: 13
      // (Enter) yields "BERT", 27 (Esc) keeps "BEFORE".
      user::Type(w.txtUserName, "bert");
      user::PressKey(w, key);
    });
    w.Show(true);
    EXPECT_EQ(app::UserNameCancelled, key == 27);
    EXPECT_EQ(app::CandidateUserName, key == 13 ? "BERT" : "BEFORE");
  }
}

TEST_F(UserNameWindowTest, ClosingByTheWindowManagerIsACancel) {
  frmUserName w(fakes);
  script.OnModal([&](Form&) {
    // OK would accept this name, so the unchanged marker shows that the close box discards it.
    user::Type(w.txtUserName, "ann");
    user::CloseBox(w);
  });
  w.Show(true);
  EXPECT_TRUE(app::UserNameCancelled);
  EXPECT_EQ(app::CandidateUserName, "BEFORE");
}

}  // namespace
