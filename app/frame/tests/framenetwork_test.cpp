// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/apppaths.h"
#include "app/core/registrysettings.h"
#include "app/core/tests/nullcore.h"
#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// What the frame asks of the classroom network client: the first
// activation, the unload and the caption.
class NetworkFrameTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // Set before ShowFrame, which builds the frame from these neighbours. One fake serves as both
    // network and mail and writes to fakes.log, the list the tests read as ran.
    fakes.neighbours.network = &network;
    fakes.neighbours.mail = &network;
  }
  // Matches whole log lines exactly, so a line with an argument after the name does not count.
  bool Ran(const std::string& line) const { return std::count(ran.begin(), ran.end(), line) > 0; }
  testing::FakeNetwork network{fakes.log};
};

TEST_F(NetworkFrameTest, TheFirstActivationFetchesWhatTheServerLeftAndTheUnloadLogsOff) {
  frmMDI& f = ShowFrame();
  // ShowFrame has already shown the frame and run its events, so the first activation is over
  // here.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "NetworkModule.GetServerRequests"), 1);
  // A repeated activation must leave the count at 1, not raise it to 2.
  f.OnActivate();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "NetworkModule.GetServerRequests"), 1);
  EXPECT_FALSE(Ran("NetworkModule.LogOffOfServer"));
  f.Unload();
  EXPECT_TRUE(Ran("NetworkModule.LogOffOfServer"));
}

TEST_F(NetworkFrameTest, ANewUserGetsWhatTheServerLeftForThem) {
  frmMDI& f = ShowFrame();
  app::testing::NullStartupWindows windows;
  fakes.neighbours.startup = &windows;
  fakes.users.connected = true;
  docs.closeAllCloses = true;
  fakes.users.networkName = "BOB";
  // Drops the request logged by the first activation, which would otherwise satisfy the check
  // below without any change of user.
  ran.clear();
  f.Dispatcher().HandleMenuItem("mnuChangeUser", "", 0, false);
  EXPECT_EQ(app::CurrentUserName, "BOB");
  EXPECT_TRUE(Ran("NetworkModule.GetServerRequests"));
  // The frame outlives this local window object until TearDown, so the pointer is cleared first.
  fakes.neighbours.startup = nullptr;
}

TEST_F(NetworkFrameTest, TheServerDecidesWhetherTheCaptionNamesTheUser) {
  struct Case {
    bool connected, showAccountList, suppressed;
    const char* caption;
  } cases[] = {
      {false, false, false, "Zandrel Tessaly (ANN)"},
      {true, true, false, "Zandrel Tessaly (ANN)"},
      {true, false, false, "Zandrel Tessaly"},
      // This machine's wish counts only off the network.
      {false, true, true, "Zandrel Tessaly"},
      {true, true, true, "Zandrel Tessaly (ANN)"},
  };
  frmMDI& f = ShowFrame();
  for (const Case& c : cases) {
    network.connected = c.connected;
    network.showAccountList = c.showAccountList;
    varModule::SaveRegistrySetting(varModule::SettingsKey("User"), "SuppressUserNameList",
                                   c.suppressed ? "True" : "False");
    f.SetMDICaption();
    // The three flags print as digits on failure: 110 is connected, list shown, not suppressed.
    EXPECT_EQ(f.Caption(), c.caption) << c.connected << c.showAccountList << c.suppressed;
  }
}

}  // namespace
}  // namespace mainframe
