// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/appselection.h"

#include <algorithm>

#include "app/online/browserlink/tests/browserlinkfixture.h"

namespace browserlink::testing {
namespace {

// Drives a window's AppSelection and checks where the selection goes. The window is attached
// either to a fake application, whose calls land in the shared f.log, or to a connected add-on
// peer, which receives command bytes. Positions passed in are one-based while the window's
// selStart is zero-based, so 10 becomes 9. AttachedWindow has to run before the application tests
// take their mark in the log.
class AppSelectionTest : public BrowserLinkTest {
 protected:
  // A window attached to application 5; its mirror.
  AppSelection& AttachedWindow(std::shared_ptr<FakeApp>* app = nullptr) {
    auto a = std::make_shared<FakeApp>(f.log, 5, "Lender");
    form->Documents().CreateAppIntegrationDocument(a, 5);
    if (app) *app = a;
    return *f.windows.Selection(1);
  }
};

TEST_F(AppSelectionTest, AnEmptySelectionInAnApplicationBlinksAsACaret) {
  AppSelection& sel = AttachedWindow();
  const std::size_t from = f.log.size();
  sel.SetAppSelection(10, 0, false);
  EXPECT_EQ(f.windows.W(1)->selStart, 9);
  EXPECT_TRUE(sel.CaretBlinking());
  // Blinking runs on the hand-moved clock, so three periods give exactly three changes after the
  // first highlight.
  loop.AdvanceTime(AppSelection::kCaretBlinkMs * 3);
  // Highlighted in the selection colour (pure red), off, on, off.
  EXPECT_EQ(LogFrom(from),
            "app highlight 10,0 255 | select 1 9,0 | app unhighlight 10,0 | app highlight 10,0 255 | "
            "app unhighlight 10,0");
  // A span stops the blinking; a reset removes the highlight.
  sel.SetAppSelection(3, 4, false);
  EXPECT_FALSE(sel.CaretBlinking());
  EXPECT_EQ(f.windows.W(1)->selLength, 4);
  sel.ResetAppSelection();
  EXPECT_FALSE(sel.bContainsAppSelection);
  EXPECT_EQ(f.log.back(), "app unhighlight 3,4");
}

TEST_F(AppSelectionTest, TheAddOnGetsOnlyWhatItCannotShowItself) {
  Listen();
  Peer peer = Connect();
  AppSelection& sel = *f.windows.Selection(1);
  EXPECT_TRUE(sel.BrowserDoc());
  sel.SetAppSelection(10, 5, false);  // the add-on shows its own selection
  EXPECT_EQ(f.windows.W(1)->selStart, 9);
  EXPECT_EQ(f.windows.W(1)->selLength, 5);
  sel.BrowserUnHighlight(10, 0, false);  // nothing for an empty span
  sel.SetAppSelection(7, 0, true);       // the caret, echoed
  EXPECT_FALSE(sel.CaretBlinking());
  EXPECT_TRUE(Receives(peer, "uAhB6,0,#000000;"));
  // Receives only searches what has arrived; the exact comparison also proves that the span 10,5
  // and the empty unhighlight sent nothing. The caret at 7 goes out as 6.
  EXPECT_EQ(Received(peer), "uAhB6,0,#000000;");
}

TEST_F(AppSelectionTest, ReplacingScrollsTheApplicationFirstAndSelectsEvenWhenThatFails) {
  std::shared_ptr<FakeApp> app;
  AppSelection& sel = AttachedWindow(&app);
  sel.ReplaceAppSelection(4, 2);
  EXPECT_TRUE(std::find(f.log.begin(), f.log.end(), "app scroll 4,2 2") != f.log.end());
  app->scrollFails = true;
  sel.ReplaceAppSelection(8, 3);
  EXPECT_TRUE(std::find(reports.begin(), reports.end(), "ReplaceAppSelection") != reports.end());
  // Position 8 still became selStart 7, so the failed scroll did not cut the call short.
  EXPECT_EQ(f.windows.W(1)->selStart, 7);
  EXPECT_EQ(f.windows.W(1)->selLength, 3);
}

TEST_F(AppSelectionTest, ANegativeLengthIsReportedAndStillSent) {
  std::shared_ptr<FakeApp> app;
  AppSelection& sel = AttachedWindow(&app);
  sel.BrowserHighlight(2, -1, 10, false);
  EXPECT_TRUE(std::find(reports.begin(), reports.end(), "BrowserHighlight: length < 0") != reports.end());
  // Colour number 10 reaches the application as 65280, which is 0x00FF00, pure green.
  EXPECT_EQ(f.log.back(), "app highlight 2,-1 65280");
}

}  // namespace
}  // namespace browserlink::testing
