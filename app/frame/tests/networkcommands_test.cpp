// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/networkcommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// Runs a shown main frame against a fake network and judges it by the lines left in the call log
// and by the window's caption. The base set-up comes first, then the fake is attached, and each
// test shows the frame only afterwards, because the first activation already asks the network for
// waiting requests. Tests that look at a single command clear the log before running it.
class NetworkFrameTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.network = &network;
  }
  bool Ran(const std::string& line) const { return std::count(ran.begin(), ran.end(), line) > 0; }
  testing::FakeNetwork network{fakes.log};
};

TEST_F(NetworkFrameTest, TheMailCommandsMailTheActiveDocument) {
  ShowFrame();
  struct Case {
    const char* id;
    int16_t doc;
    const char* mailed;  // null: nothing
  } cases[] = {
      {"mnuMailRecipText", 2, "frmMAPI.SendMail text"},
      {"mnuMailRecipAttach", 2, "frmMAPI.SendMail attached"},
      {"mnuMailRecipText", 0, nullptr},
      {"mnuMailRecipAttach", 0, nullptr},
  };
  for (const Case& c : cases) {
    docs.activeDoc = c.doc;
    ran.clear();
    frame->Dispatcher().HandleMenuItem(c.id, "", 0, false);
    std::vector<std::string> mailed;
    // Running a command logs other calls as well, so only the mail form's lines are kept for the
    // exact comparison.
    for (const std::string& line : ran)
      if (line.rfind("frmMAPI.", 0) == 0) mailed.push_back(line);
    EXPECT_EQ(mailed, c.mailed ? std::vector<std::string>{c.mailed} : std::vector<std::string>{})
        << c.id << " " << c.doc;
    // Reading is stopped even in the cases with no active document, where nothing is mailed.
    EXPECT_TRUE(Ran("Reading.StopReadingIfActive")) << c.id;
  }
}

TEST_F(NetworkFrameTest, TheFirstActivationFetchesWhatTheServerLeftAndTheUnloadLogsOff) {
  frmMDI& f = ShowFrame();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "NetworkModule.GetServerRequests"), 1);
  // Showing the frame was the first activation. This second one must leave the count at 1.
  f.OnActivate();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "NetworkModule.GetServerRequests"), 1);
  EXPECT_FALSE(Ran("NetworkModule.LogOffOfServer"));
  f.Unload();
  EXPECT_TRUE(Ran("NetworkModule.LogOffOfServer"));
}

TEST_F(NetworkFrameTest, TheServerDecidesWhetherTheCaptionNamesTheUser) {
  // The user's name leaves the caption only when the server is connected and its account list is
  // off. Without a connection the list setting has no effect, so the first case keeps the name.
  struct Case {
    bool connected, showAccountList;
    const char* caption;
  } cases[] = {
      {false, false, "Zandrel Tessaly (ANN)"},
      {true, true, "Zandrel Tessaly (ANN)"},
      {true, false, "Zandrel Tessaly"},
  };
  frmMDI& f = ShowFrame();
  for (const Case& c : cases) {
    network.connected = c.connected;
    network.showAccountList = c.showAccountList;
    f.SetMDICaption();
    EXPECT_EQ(f.Caption(), c.caption) << c.connected << c.showAccountList;
  }
}

}  // namespace
}  // namespace mainframe
