// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// What the frame asks of the classroom network client: the first
// activation, the unload and the caption.
class NetworkFrameTest : public testing::FrameFixture {
 protected:
  // The base set-up runs first, and the ports must be in place before ShowFrame, since MakeFrame
  // hands the neighbours to the frame's constructor. One fake serves both network and mail.
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.network = &network;
    fakes.neighbours.mail = &network;
  }
  bool Ran(const std::string& line) const { return std::count(ran.begin(), ran.end(), line) > 0; }
  // Writes to the same log that ran refers to. TearDown destroys the frame before this member
  // goes.
  testing::FakeNetwork network{fakes.log};
};

TEST_F(NetworkFrameTest, TheFirstActivationFetchesWhatTheServerLeftAndTheUnloadLogsOff) {
  frmMDI& f = ShowFrame();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "NetworkModule.GetServerRequests"), 1);
  // ShowFrame already caused the first activation, so this second one must leave the count at 1.
  f.OnActivate();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "NetworkModule.GetServerRequests"), 1);
  EXPECT_FALSE(Ran("NetworkModule.LogOffOfServer"));
  f.Unload();
  EXPECT_TRUE(Ran("NetworkModule.LogOffOfServer"));
}

TEST_F(NetworkFrameTest, TheServerDecidesWhetherTheCaptionNamesTheUser) {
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
    // The flags change while the same frame stays up, so SetMDICaption has to ask anew at each
    // call.
    network.connected = c.connected;
    network.showAccountList = c.showAccountList;
    f.SetMDICaption();
    EXPECT_EQ(f.Caption(), c.caption) << c.connected << c.showAccountList;
  }
}

}  // namespace
}  // namespace mainframe
