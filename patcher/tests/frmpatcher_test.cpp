// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/frmpatcher.h"

#include <gtest/gtest.h>

#include "patcher/dirutils.h"
#include "patcher/patchscript.h"
#include "patcher/tests/installation.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/testing/uiloop.h"

namespace {

using patcher::testing::Installation;
using patcher::testing::ScriptFiles;

// The order of the members matters: loop_ keeps to clock_ and ui_ to loop_, so each must be built
// after the one it uses and destroyed before it. Time moves only when a test advances it.
class FrmPatcherTest : public ::testing::Test {
 protected:
  FrmPatcherTest() : loop_(&clock_), ui_(&loop_) {}

  zt::ManualClock clock_;
  zt::EventLoop loop_;
  zt::testing::ScopedUiLoop ui_;
  Installation inst_;
  modDirUtils::PatchLog log_;
};

TEST_F(FrmPatcherTest, TheWindowReportsEachStepAndOkEndsOnceTheScriptIsDone) {
  inst_.MakeArchive(inst_.patches + "ztessalypatch10.04.exe", ScriptFiles("new"));
  frmPatcher form("", log_);
  int quit = -1;
  // Replacing Quit lets the test read the exit code. The starting value -1 differs from both codes
  // expected in these tests, 0 and 1.
  form.Quit = [&](int code) { quit = code; };
  EXPECT_EQ(form.Caption(), "ZNDL Patcher");
  const int tpp = zt::forms::Runtime::TwipsPerPixelX();
  // Sizes are in twips and may be rounded to whole pixels, hence a tolerance of one pixel. At 15
  // twips per pixel, 10725 is exactly 715 pixels.
  EXPECT_NEAR(form.Width(), 10725, tpp);
  EXPECT_NEAR(form.Height(), 3360, tpp);
  EXPECT_EQ(form.Text1.Left(), 600);
  EXPECT_NEAR(form.Command1.Top(), 2640, tpp);
  EXPECT_EQ(form.Command1.Caption(), "OK");
  EXPECT_TRUE(form.Command1.Default());

  form.Show();  // the first activation starts the script
  EXPECT_FALSE(form.Command1.Enabled());
  zt::forms::user::CloseBox(form);
  EXPECT_TRUE(form.Loaded());  // not while the script runs
  // The script pauses before it finishes, and these 1000 milliseconds carry it past the pause.
  loop_.AdvanceTime(1000);
  ASSERT_TRUE(form.Script().Finished());
  EXPECT_EQ(form.Script().Outcome(), patcher::ScriptOutcome::kInstalled);
  // Every shown line follows a line end, so the box starts with an empty
  // line.
  EXPECT_EQ(form.Text1.Text().rfind("\r\nInstalling Patch 10.04\r\nCopying Zandrel Tessaly.exe\r\n", 0),
            0u);
  EXPECT_TRUE(form.Command1.Enabled());
  EXPECT_TRUE(zt::forms::user::Press(form.Command1));
  EXPECT_EQ(quit, 0);
  EXPECT_FALSE(form.Loaded());
}

TEST_F(FrmPatcherTest, ARefusedPatchIsToldInABox) {
  // Must exist before the form is shown, as it collects the message boxes that would otherwise
  // wait for a user.
  zt::forms::DialogScript dialogs;
  frmPatcher form(inst_.base + "/no patch here", log_);
  int quit = -1;
  form.Quit = [&](int code) { quit = code; };
  form.Show();
  // No time is advanced here: a refused patch finishes the script during Show, without the pause.
  ASSERT_TRUE(form.Script().Finished());
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].caption, "ZNDL Patcher");
  EXPECT_NE(dialogs.Messages()[0].text.find("cannot be found"), std::string::npos);
  EXPECT_TRUE(zt::forms::user::Press(form.Command1));
  // A refused patch ends with 1, an installed one with 0.
  EXPECT_EQ(quit, 1);
}

}  // namespace
