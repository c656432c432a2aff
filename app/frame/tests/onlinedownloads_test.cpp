// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/commanddispatch.h"
#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// What the frame asks of the online books: File Open's offer of the files
// last downloaded, the close's question while a download runs and the
// update installed once the program has gone.
class OnlineDownloadsTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.online = &fakes.online;
    ShowFrame();
    ran.clear();
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
};

TEST_F(OnlineDownloadsTest, FileOpenOffersTheDownloads) {
  // Taken, the offer stands in for the open dialog.
  ran.clear();
  fakes.online.offerTaken = true;
  Run("mnuOpen");
  EXPECT_EQ(ran, std::vector<std::string>{"Online.OfferDownloadedFiles"});
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(OnlineDownloadsTest, ClosingDuringADownloadAsksAndOnlyYesEndsIt) {
  fakes.online.fetching = true;
  script.AnswerMessage(2);
  EXPECT_FALSE(frame->Close());
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(script.Messages()[0].text.find("A download is in progress."), std::string::npos);
  EXPECT_TRUE(fakes.online.fetching);
  EXPECT_FALSE(app::ProgramClosing);

  script.AnswerMessage(6);
  frame->Close();
  EXPECT_FALSE(fakes.online.fetching);
  EXPECT_NE(std::find(ran.begin(), ran.end(), "Online.CancelAllFetches"), ran.end());
}

// The program's end hands a downloaded update to the patch installer.
TEST_F(OnlineDownloadsTest, TheProgramsEndHandsTheDownloadedUpdateOn) {
  ASSERT_TRUE(frame->Close());
  EXPECT_NE(std::find(ran.begin(), ran.end(), "Online.InstallPendingPatch"), ran.end());
}

}  // namespace
}  // namespace mainframe
