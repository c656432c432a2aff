// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/atspiintegration.h"

#include <unistd.h>

#include <algorithm>

#include "app/online/browserlink/tests/browserlinkfixture.h"
#include "outside/atspi/accessibilitybus.h"
#include "platform/shell/child.h"
#include "platform/testing/treepaths.h"

namespace browserlink::testing {
namespace {

TEST(LentTextTest, PositionsBetweenTheProgramAndTheWindow) {
  // Program: "ab\ncd\n\ne" ; window: "ab\r\ncd\r\n\r\ne".
  const LentText t("ab\ncd\n\ne");
  EXPECT_EQ(t.WindowText(), "ab\r\ncd\r\n\r\ne");
  struct Case {
    int32_t program, window;
  } both[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 11}};
  for (const Case& c : both) {
    EXPECT_EQ(t.ToWindow(c.program), c.window) << c.program;
    EXPECT_EQ(t.ToProgram(c.window), c.program) << c.window;
  }
  EXPECT_EQ(t.ToProgram(3), 3);  // between CR and LF: after the break
  const LentText u("\xC3\xA9t\xC3\xA9\nx");  // characters, not bytes
  EXPECT_EQ(u.ToWindow(4), 5);
  EXPECT_EQ(u.ToProgram(5), 4);
}

// A GTK window lends its text on the desktop the test runs on (skipped
// without an accessibility bus; tests/with-desktop.sh makes one).
class AtspiIntegrationTest : public BrowserLinkTest {
 protected:
  void SetUp() override {
    BrowserLinkTest::SetUp();
    integration = std::make_unique<AtspiIntegration>(&loop);
    integration->Advise(form.get());
    std::string why;
    if (!integration->Available(&why)) GTEST_SKIP() << "no accessibility bus: " << why;
    title_ = "Lent " + std::to_string(::getpid());
    ASSERT_TRUE(lender_.Start({.args = {"/usr/bin/python3", zt::testing::SourcePath("outside/atspi/tests/lender.py"), title_, kText}}))
        << lender_.Error();
    for (int i = 0; i < 1500 && !app; ++i) {
      loop.AdvanceTime(AtspiIntegration::kPumpMs);
      app = integration->AttachToWindow(title_);
      if (!app) ::poll(nullptr, 0, 10);
    }
    ASSERT_TRUE(app) << "the lender's window did not appear on the bus";
  }
  void TearDown() override {
    app.reset();
    lender_.Terminate();
    integration.reset();
    BrowserLinkTest::TearDown();
  }
  // Real time passes for the other program; the loop's clock with it.
  bool Pumped(const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      loop.AdvanceTime(AtspiIntegration::kPumpMs);
      if (done()) return true;
      ::poll(nullptr, 0, 10);
    }
    return false;
  }

  static constexpr const char* kText = "First line of text.\nSecond line here.";
  std::unique_ptr<AtspiIntegration> integration;
  std::shared_ptr<AttachedApp> app;
  std::string title_;
  zt::shell::Child lender_;
};

TEST_F(AtspiIntegrationTest, TheProgramsTextFillsAWindowAndItsSelectionFollows) {
  form->Documents().CreateAppIntegrationDocument(app, app->AppID());
  EXPECT_EQ(f.windows.W(1)->text, "First line of text.\r\nSecond line here.");
  AppSelection& sel = *f.windows.Selection(1);
  // The word "Second" (window characters 22 to 27) is selected in the program.
  sel.BrowserHighlight(22, 6, 12, false);
  // What the program shows, seen from the bus.
  auto bus = zt::atspi::Bus::Open();
  ASSERT_TRUE(bus);
  auto lent = bus->FindDocument(title_);
  ASSERT_TRUE(lent);
  EXPECT_EQ(lent->Selection(), std::make_pair(20, 26));
  EXPECT_EQ(lent->Text(20, 26), "Second");

  // The user selects in the program: the window follows, not the moves
  // the program made itself.
  loop.AdvanceTime(AtspiIntegration::kOwnMoveMs);
  lent->Select(6, 10);
  EXPECT_TRUE(Pumped([&] { return f.windows.W(1)->selStart == 6 && f.windows.W(1)->selLength == 4; }));

  // The program ends: the integration hears of it and the window goes.
  lender_.Terminate();
  EXPECT_TRUE(Pumped([&] { return !f.windows.IsOpen(1); }));
}

}  // namespace
}  // namespace browserlink::testing
