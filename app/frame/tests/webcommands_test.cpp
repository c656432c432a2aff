// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/webcommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/framecommandbar.h"
#include "app/frame/tests/framefixture.h"
#include "app/frameface/framestate.h"
#include "outside/commandbar/tavrix.h"
#include "platform/forms/framewindow.h"

namespace mainframe {
namespace {

// Tests the Read the Web command, its visibility after the frame's load and the start of the
// browser link. A fake web port answers whether a program is attached and whether attaching
// succeeds, and its calls are found in the shared log. BrowserAddOnMode and
// WindowStateBeforeReadTheWeb are globals that steer or record the outcome, so the tests set them
// explicitly where they matter.
class WebCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.web = &web;
  }
  void Run() { frame->Dispatcher().HandleMenuItem("mnuReadTheWeb", "", 0, false); }
  bool Shown(const char* id) { return frame->CommandBar()->Bar().Tools(id)->Visible(); }
  // Keeps only the lines that begin with "fileModule.", because the other fakes may write to the
  // same log.
  std::vector<std::string> WebSteps() const {
    std::vector<std::string> steps;
    for (const std::string& line : fakes.log)
      if (line.rfind("fileModule.", 0) == 0) steps.push_back(line);
    return steps;
  }
  testing::FakeWeb web{fakes.log};
};

TEST_F(WebCommandTest, ReadTheWebSwitchesToTheAppBarOrStartsWebReadingAndKeepsTheWindowState) {
  // In savedState, -1 means that nothing was kept and 2 is the maximised state each row starts
  // from.
  struct Case {
    const char* what;
    int16_t appWindow;
    bool browserMode, attaches;
    std::vector<std::string> steps;
    int16_t savedState;
  } cases[] = {
      {"a program is attached already", 3, false, true, {"fileModule.SwitchToAppBar"}, -1},
      {"attached, in browser mode: nothing", 3, true, true, {}, -1},
      {"nothing attached: web reading begins", 0, false, true, {"fileModule.AttachToWebBrowser []"}, 2},
      {"web reading that does not begin keeps no state", 0, false, false,
       {"fileModule.AttachToWebBrowser []"}, -1},
  };
  ShowFrame();
  // The state kept is the one from before web reading minimised the frame.
  web.minimise = [this] { zt::forms::SetWindowState(*frame, zt::forms::WindowState::Minimized); };
  for (const Case& c : cases) {
    // Set anew for each row, since a row that begins web reading can leave the frame minimised.
    zt::forms::SetWindowState(*frame, zt::forms::WindowState::Maximized);
    fakes.log.clear();
    web.appWindow = c.appWindow;
    web.attaches = c.attaches;
    BrowserAddOnMode = c.browserMode;
    WindowStateBeforeReadTheWeb = -1;
    Run();
    EXPECT_EQ(WebSteps(), c.steps) << c.what;
    EXPECT_EQ(WindowStateBeforeReadTheWeb, c.savedState) << c.what;
  }
  EXPECT_TRUE(script.Messages().empty());
}

// Asked once the frame is painted: the accessibility bus is slow to start.
TEST_F(WebCommandTest, TheLoadHidesReadTheWebWhereItCannotWork) {
  auto painted = [] {
    // The question is asked only after painting, so the event queue has to be run several times
    // before the menu shows the answer.
    for (int i = 0; i < 20; ++i) zt::forms::Runtime::DoEvents();
  };
  web.possible = false;
  ShowFrame();
  painted();
  EXPECT_FALSE(Shown("mnuReadTheWeb"));
  EXPECT_FALSE(Shown("mnuReadTheWebSeparator"));
  // The frame is destroyed so that the next ShowFrame goes through a fresh load with the new
  // answer.
  frame.reset();
  web.possible = true;
  ShowFrame();
  painted();
  EXPECT_TRUE(Shown("mnuReadTheWeb"));
}

TEST_F(WebCommandTest, TheBrowserStartOpensTheLinkOnce) {
  // Must be set before ShowFrame, because the link is started during the load.
  app::CommandLine.BrowserStart = true;
  ShowFrame();
  EXPECT_EQ(std::count(fakes.log.begin(), fakes.log.end(), "browser link started"), 1);
  // A later start's hand-over while browser mode is on starts nothing more.
  BrowserAddOnMode = true;
  StartBrowserLink(frame->Neighbours());
  // The log was not cleared, so a count still at 1 proves that the second call started nothing.
  EXPECT_EQ(std::count(fakes.log.begin(), fakes.log.end(), "browser link started"), 1);
}

}  // namespace
}  // namespace mainframe
