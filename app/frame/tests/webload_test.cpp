// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/webload.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/framecommandbar.h"
#include "app/frame/handoverpoll.h"
#include "app/frame/tests/framefixture.h"
#include "app/frameface/framestate.h"
#include "outside/commandbar/tavrix.h"
#include "platform/ipc/handover.h"

namespace mainframe {
namespace {

// Read the Web at the frame's load and the browser add-on's start.
class WebLoadTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.web = &web;
  }
  bool Shown(const char* id) { return frame->CommandBar()->Bar().Tools(id)->Visible(); }
  testing::FakeWeb web{fakes.log};
};

// Asked once the frame is painted: the accessibility bus is slow to start.
TEST_F(WebLoadTest, TheLoadHidesReadTheWebWhereItCannotWork) {
  auto painted = [] {
    for (int i = 0; i < 20; ++i) zt::forms::Runtime::DoEvents();
  };
  web.possible = false;
  ShowFrame();
  painted();
  EXPECT_FALSE(Shown("mnuReadTheWeb"));
  EXPECT_FALSE(Shown("mnuReadTheWebSeparator"));
  frame.reset();
  web.possible = true;
  ShowFrame();
  painted();
  EXPECT_TRUE(Shown("mnuReadTheWeb"));
}

TEST_F(WebLoadTest, TheBrowserStartOpensTheLinkOnce) {
  app::CommandLine.BrowserStart = true;
  ShowFrame();
  EXPECT_EQ(std::count(fakes.log.begin(), fakes.log.end(), "browser link started"), 1);
  // A later start's hand-over while browser mode is on starts nothing more.
  BrowserAddOnMode = true;
  StartBrowserLink(frame->Ports());
  EXPECT_EQ(std::count(fakes.log.begin(), fakes.log.end(), "browser link started"), 1);
}

// A browser link that cannot start is logged under its load step.
TEST_F(WebLoadTest, ABrowserLinkThatCannotStartIsLoggedUnderItsStep) {
  app::CommandLine.BrowserStart = true;
  web.startFails = true;
  ShowFrame();
  EXPECT_EQ(Count("MDIForm.Load step: 500"), 1);
}

// The hand-over's word is taken in any capitals.
TEST_F(WebLoadTest, AHandedOverBrowserStartIsTakenInAnyCapitals) {
  ShowFrame();
  for (const char* word : {"-FireFox", "-FIREFOX"}) {
    BrowserAddOnMode = false;
    fakes.log.clear();
    zt::ipc::WriteHandOverRequest({.file = "", .commandLine = word});
    PollHandOvers(*frame);
    EXPECT_EQ(std::count(fakes.log.begin(), fakes.log.end(), "browser link started"), 1) << word;
  }
}

}  // namespace
}  // namespace mainframe
