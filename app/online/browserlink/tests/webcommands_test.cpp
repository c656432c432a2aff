// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/webcommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/online/browserlink/tests/nullwebcommands.h"

namespace browserlink {
namespace {

// Runs the Read the Web command against recording fakes and checks which web calls it makes and
// which window state it hands back for keeping. The fixture registers the command on a fake web
// side and a fake main window. Each test sets the fakes' fields, runs the command and compares the
// shared log and the kept state.
constexpr int16_t kMaximized = 2, kMinimized = 1;

class RecordingWeb final : public testing::NullFrameWeb {
 public:
  explicit RecordingWeb(std::vector<std::string>& log) : log_(log) {}
  int16_t ActiveApplicationDocumentTag() override { return appWindow; }
  void SwitchToAppBar() override { log_.push_back("fileModule.SwitchToAppBar"); }
  bool AttachToWebBrowser(const std::string& link) override {
    log_.push_back("fileModule.AttachToWebBrowser [" + link + "]");
    // The hook runs inside the call, before the result is returned, so a command that read the
    // window state only after attaching would see 1 instead of 2.
    if (attaches && minimise) minimise();  // as a window for the page is made
    return attaches;
  }
  int16_t appWindow = 0;
  bool attaches = true;
  std::function<void()> minimise;

 private:
  std::vector<std::string>& log_;
};

class MainWindow final : public testing::NullWebCommandFrame {
 public:
  int16_t WindowState() override { return state; }
  bool BrowserAddOnMode() override { return browserMode; }
  void KeepWindowStateBeforeReadTheWeb(int16_t s) override { kept = s; }
  // -1 is neither of the two states used here, so it shows that the command never asked for a
  // state to be kept.
  int16_t state = kMaximized, kept = -1;
  bool browserMode = false;
};

class WebCommandsTest : public app::testing::CommandTest {
 protected:
  // The command holds references to web and window; both members are fully built before this
  // constructor body runs.
  WebCommandsTest() { AddWebCommands(commands, web, window); }

  RecordingWeb web{log};
  MainWindow window;
};

TEST_F(WebCommandsTest, ReadTheWebSwitchesToTheAppBarOrStartsWebReadingAndKeepsTheWindowState) {
  const struct Case {
    const char* what;
    int16_t appWindow;
    bool browserMode, attaches;
    std::vector<std::string> steps;
    int16_t kept;
  } cases[] = {
      {"a program is attached already", 3, false, true, {"fileModule.SwitchToAppBar"}, -1},
      {"attached, in browser mode: nothing", 3, true, true, {}, -1},
      {"nothing attached: web reading begins",
       0,
       false,
       true,
       {"fileModule.AttachToWebBrowser []"},
       kMaximized},
      {"web reading that does not begin keeps no state",
       0,
       false,
       false,
       {"fileModule.AttachToWebBrowser []"},
       -1},
  };
  // The state kept is the one from before web reading minimised the frame.
  web.minimise = [this] { window.state = kMinimized; };
  for (const Case& c : cases) {
    // All cases share one fixture, so the log, the window state and the kept value are put back
    // first; otherwise the kept 2 of the third case would fail the fourth, which expects -1.
    Clear();
    window.state = kMaximized;
    window.kept = -1;
    window.browserMode = c.browserMode;
    web.appWindow = c.appWindow;
    web.attaches = c.attaches;
    Run(app::CommandId::mnuReadTheWeb);
    EXPECT_EQ(log, c.steps) << c.what;
    EXPECT_EQ(window.kept, c.kept) << c.what;
  }
  EXPECT_EQ(FilledNames(), std::vector<std::string>{"mnuReadTheWeb"});
}

// A web address in the call is the page web reading begins with.
TEST_F(WebCommandsTest, ReadTheWebOpensTheAddressItIsGiven) {
  Run(app::CommandId::mnuReadTheWeb, {"mnuReadTheWeb", "", 0, 0, "https://example.org/a"});
  EXPECT_EQ(log, std::vector<std::string>{"fileModule.AttachToWebBrowser [https://example.org/a]"});
  // No minimise hook is set here, so the window stays at its initial 2 and that value is kept.
  EXPECT_EQ(window.kept, kMaximized);
}

}  // namespace
}  // namespace browserlink
