// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmwhichdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"

namespace {

// Checks the window that asks which of two folders to use: Ask returns whether the user answered,
// and its output argument says whether the second folder was chosen. Each case carries an action
// that the dialog script runs while the window is modal, and the captions are copied out at the
// same time for checking afterwards.
TEST(WhichDirTest, TheChoiceOfFolderOrCancelIsTheAnswer) {
  struct Case {
    const char* what;
    std::function<void(frmWhichDir&)> act;
    bool answered;
    bool shared;
  };
  const Case cases[] = {
      {"OK keeps the first", [](frmWhichDir& w) { zt::forms::user::Press(w.cmdOK); }, true, false},
      {"second, then OK",
       [](frmWhichDir& w) {
         zt::forms::user::Press(w.optFolder2);
         zt::forms::user::Press(w.cmdOK);
       },
       true, true},
      {"Cancel", [](frmWhichDir& w) {
         // The second folder is picked before Cancel to show that a selection alone does not set
         // shared; it takes OK as well.
         zt::forms::user::Press(w.optFolder2);
         zt::forms::user::Press(w.cmdCancel);
       }, false, false},
      {"closed otherwise", [](frmWhichDir&) {}, false, false},
  };
  for (const Case& c : cases) {
    // A new script for each case, so no queued handler carries over to the next window.
    zt::forms::DialogScript script;
    frmWhichDir window("/home/ann/Documents/Zandrel Tessaly", "/srv/zndl/Zandrel Tessaly");
    std::string first, second, caption;
    script.OnModal([&](zt::forms::Form&) {
      caption = window.Caption();
      first = window.optFolder1.Caption();
      second = window.optFolder2.Caption();
      c.act(window);
    });
    bool shared = false;
    EXPECT_EQ(window.Ask(shared), c.answered) << c.what;
    EXPECT_EQ(shared, c.shared) << c.what;
    EXPECT_EQ(caption, "Zandrel Tessaly");
    EXPECT_EQ(first, "/home/ann/Documents/Zandrel Tessaly");
    EXPECT_EQ(second, "/srv/zndl/Zandrel Tessaly");
  }
}

}  // namespace
